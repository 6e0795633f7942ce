// The engine's catalogue over the loaded catalogue store, and an upload from it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalogue/programme.h"
#include "catalogue/server_link.h"
#include "device_fixture.h"
#include "runtime/storage.h"

namespace mivra::test {
namespace {

// Loads the shipped programme file into the app's storage and reads it back through the catalogue
// singleton, so the test works on real programme data. The file must be written before
// startReadXMLFile is called, and runDue() then handles the work that is due on the loop.
class ProgrammeCatalogueTest : public DeviceTest {
protected:
    ProgrammeCatalogueTest() {
        Programme::resetInstance();
        setServerLinkFactory({});
        std::ifstream in(sourceDir() + "/assets/progs.xml", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files::writeAtomically(Paths::inApp("progs.xml"), text.str());
        Programme::getInstance().startReadXMLFile(Programme::NO_DEVICE);
        runDue();
    }
    // The hub goes first because its engines take the app's catalogue, which the next line resets.
    ~ProgrammeCatalogueTest() override {
        hub.reset();
        Programme::resetInstance();
    }
};

TEST_F(ProgrammeCatalogueTest, StepsOfTheChannelsCurrentProgramme) {
    Programme& p = Programme::getInstance();
    const int seq = p.getIndexByName("vital_seq_mc");
    ASSERT_GE(seq, 0);
    const CatalogueSequence expected = p.getSequenceByIndex(seq);
    ASSERT_EQ(expected.steps.size(), 24u);
    // Each channel has its own current programme number: this one serves channel 1 and the _B one
    // channel 2. With 0 in the second, stepsForChannel(2) answers with no steps.
    p.aktuelleProgrammNr = seq;
    p.aktuelleProgrammNr_B = 0;
    auto cat = programmeCatalogue();
    const StepSequence a = cat->stepsForChannel(1);
    ASSERT_EQ(a.steps.size(), 24u);
    EXPECT_EQ(a.gesamtCrc, expected.gesamtCrc);
    EXPECT_EQ(a.steps[3].I, expected.steps[3].I);
    EXPECT_EQ(a.steps[3].D, expected.steps[3].D);
    EXPECT_TRUE(cat->stepsForChannel(2).steps.empty());

    // The app's engine uploads the programme's steps from the store.
    hub = std::make_unique<sim::SimDeviceHub>();  // engines take the app's catalogue
    connectAll({kA});
    startGeneratorAfterUpload();
    hub->writeParameterAndSend({kA}, {parameterRow(seq, 0, 24)});
    advance(3000);
    EXPECT_EQ(hub->count(device::STEPPINGENDE, "24"), 1);
    EXPECT_EQ(hub->count(device::STARTGENERATOR), 1);
    ASSERT_EQ(devA->protocol().steps().size(), 24u);
    // Index 23 is the last of the 24 steps, so a match here shows that the upload ran to its end.
    EXPECT_EQ(devA->protocol().steps()[23].d, expected.steps[23].D);
    // The comparison is on the low 16 bits of the checksum: a catalogue value of 0x12345 would be
    // expected as 0x2345.
    EXPECT_EQ(devA->protocol().lastGesamtCrc(), expected.gesamtCrc & 0xFFFF);
}

}  // namespace
}  // namespace mivra::test
