// The scripted run behind the tool's "run" and the benchmark: on the virtual clock the
// upload takes exactly round trips x latency, with one device or two.
#include <gtest/gtest.h>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "sim/sim_device.h"
#include "sim/sim_device_scenario.h"
#include "support/fixtures.h"

namespace mivra::test {
namespace {

class ScenarioTest : public VirtualClockTest {
protected:
    ScenarioTest() {
        Stati::resetInstance();
        MySharedObject::resetInstance();
    }
};

TEST_F(ScenarioTest, UploadTakesRoundTripsTimesLatency) {
    struct Row {
        int devices;
        int steps;
        double latency;
        int roundTrips;
    };
    for (const Row r : {Row{1, 0, 40, 2}, Row{1, 24, 40, 26}, Row{2, 20, 25, 22}}) {
        sim::DeviceScenario s(r.devices, r.latency, true);
        std::vector<std::string> lines;
        s.print = [&lines](const std::string& l) { lines.push_back(l); };
        ASSERT_TRUE(s.connect());
        const sim::UploadTiming t = s.upload(sim::syntheticProgramme(300, 5, r.steps));
        EXPECT_TRUE(t.started);
        EXPECT_EQ(t.roundTrips, r.roundTrips) << r.steps;
        EXPECT_DOUBLE_EQ(t.uploadMs, r.roundTrips * r.latency) << r.steps;
        EXPECT_DOUBLE_EQ(t.idealMs, t.uploadMs);
        const auto rest = s.readValues();
        ASSERT_EQ(rest.size(), static_cast<std::size_t>(r.devices));
        EXPECT_GT(rest[0], 0);
        EXPECT_TRUE(s.stop());
        // Every frame and answer was printed.
        int sent = 0;
        for (const auto& l : lines) sent += l.find(" > ") != std::string::npos;
        EXPECT_GE(sent, r.devices * (3 + r.roundTrips + 2));
    }
}

TEST_F(ScenarioTest, CatalogueProgrammeWithItsSteps) {
    std::string error;
    EXPECT_FALSE(sim::readCatalogueProgramme(sourceDir() + "/assets/progs.xml", 999, &error));
    EXPECT_NE(error.find("no programme 999"), std::string::npos);
    const auto p = sim::readCatalogueProgramme(sourceDir() + "/assets/progs.xml", 4, &error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->name, "TIEFENRUHE");
    EXPECT_EQ(p->steps.steps.size(), 8u);
    EXPECT_EQ(p->steps.gesamtCrc, 64790);
    EXPECT_EQ(p->row[0], 5);
    EXPECT_EQ(p->row[4], 25);   // amplitude
    EXPECT_EQ(p->row[8], 10);   // 1 Hz in tenths
    EXPECT_EQ(p->row[9], 20);   // minutes
    EXPECT_EQ(p->row[10], 4);   // the programme number
    EXPECT_EQ(p->row[11], 8);   // the step count
    EXPECT_EQ(p->ref, "NA");
    // A two-device programme names the reference programme that device B runs.
    const auto duo = sim::readCatalogueProgramme(sourceDir() + "/assets/progs.xml", "RUECKEN_DUO", &error);
    ASSERT_TRUE(duo) << error;
    EXPECT_EQ(duo->ref, "RUECKEN_DUO_B");
    const auto ref = sim::readCatalogueProgramme(sourceDir() + "/assets/progs.xml", duo->ref, &error);
    ASSERT_TRUE(ref) << error;
    EXPECT_EQ(ref->row[10], duo->row[10] + 1);
    sim::DeviceScenario s(2, 20, true);
    ASSERT_TRUE(s.connect());
    EXPECT_TRUE(s.upload(*duo, &*ref).started);
    EXPECT_EQ(s.simDevice(1).protocol().programmeNumber(), ref->number);
    EXPECT_EQ(s.simDevice(0).protocol().programmeNumber(), duo->number);
}

}  // namespace
}  // namespace mivra::test
