// The Bluetooth core over the binding and the simulated radio: scan filter, connection
// reports and the service cache, requests and their reports.
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace mivra::test {
namespace {

class CoreTest : public DeviceTest {
protected:
    CoreTest() {
        // Flattens each report to source|key|value|state, so a whole sequence can be compared as
        // text, order included; a member the report lacks reads undefined. The list and the
        // virtual time are kept from the report that ends a scan.
        core().signal.add([this](const std::string& source, const Value& r) {
            heard.push_back(source + "|" + r.get("key").toString() + "|" + r.get("value").toString() + "|" +
                            r.get("state").toString());
            if (r.get("key").asText() == "DEVICE_SCAN" && r.get("value").asText() == "STOPPED") {
                stoppedList = r.get("aryBLeDevices");
                stoppedAt = loop.elapsed();
            }
        });
    }
    // An all-zero address stands for a channel with no paired device. The tests set kanal to 1 or
    // 2 to say how many devices the scan looks for.
    void pair(const std::string& a, const std::string& b, int kanal) {
        auto& so = MySharedObject::getInstance();
        so.setAddress(a);
        so.setAddress_B(b);
        so.setKanal(kanal);
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < stoppedList.size(); ++i) out.push_back(stoppedList.at(i).get("SystemID").asText());
        return out;
    }
    std::vector<std::string> heard;
    Value stoppedList;
    double stoppedAt = -1;
};

TEST_F(CoreTest, ScanWithoutPairedDeviceListsEveryMivraForTheFullPeriod) {
    pair("00:00:00:00:00:00", "00:00:00:00:00:00", 1);
    addDevice(kB);
    auto other = std::make_shared<sim::SimDevice>("11:22:33:44:55:66", "mivra");  // other letter case
    radio->addPeripheral(other);
    const double start = loop.elapsed();
    core().startscan();
    // The scan period ends somewhere between 9000 and 12000 ms, so this advance lets it run out by
    // itself. With nothing paired, the name is the filter, and "mivra" fails it because letter
    // case counts.
    advance(12000);
    EXPECT_EQ(listed(), (std::vector<std::string>{kA, kB}));
    EXPECT_GE(stoppedAt - start, 9000);
    // Parsed, then renamed in place: the other members stay as they came.
    const Value first = stoppedList.at(0);
    EXPECT_EQ(first.keys(), (std::vector<std::string>{"SystemID", "Name", "rssi"}));
    EXPECT_EQ(first.get("Name").asText(), "Mivra");
    EXPECT_EQ(first.get("rssi").asInt(), -60);
}

TEST_F(CoreTest, ScanForOnePairedDeviceStopsWhenItIsSeen) {
    addDevice(kB);
    // Both devices are in range but B alone is paired, so A is left out of the list and the scan
    // ends at the first sighting of B, well before its period.
    pair(kB, "00:00:00:00:00:00", 1);
    const double start = loop.elapsed();
    core().startscan();
    advance(12000);
    EXPECT_EQ(listed(), (std::vector<std::string>{kB}));
    EXPECT_LT(stoppedAt - start, 1000);
    // A stored address in other letter case does not match.
    pair("c4:7f:51:0a:23:9e", "00:00:00:00:00:00", 1);
    core().startscan();
    advance(12000);
    EXPECT_TRUE(listed().empty());
}

TEST_F(CoreTest, ScanForTwoDevicesRunsItsPeriodWhenOneIsMissing) {
    // B was never added to the radio. One match out of two does not end the scan, and A is still
    // reported when the period runs out.
    pair(kA, kB, 2);
    const double start = loop.elapsed();
    core().startscan();
    advance(12000);
    EXPECT_EQ(listed(), (std::vector<std::string>{kA}));
    EXPECT_GE(stoppedAt - start, 9000);
    // A and B stored as the same address: one sighting counts twice and stops the scan.
    pair(kA, kA, 2);
    const double again = loop.elapsed();
    core().startscan();
    advance(12000);
    EXPECT_EQ(listed(), (std::vector<std::string>{kA, kA}));
    EXPECT_LT(stoppedAt - again, 1000);
}

TEST_F(CoreTest, ListHandedOutIsNotChangedByTheNextScan) {
    pair("00:00:00:00:00:00", "00:00:00:00:00:00", 1);
    core().startscan();
    advance(12000);
    // Copying a Value that holds a list can share that list, so the core has to start each scan
    // with a new one; emptying the old list in place would also empty kept.
    const Value kept = stoppedList;
    ASSERT_EQ(kept.size(), 1u);
    radio->removePeripheral(kA);
    core().startscan();
    advance(12000);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(stoppedList.size(), 0u);
}

TEST_F(CoreTest, CachedServicesReportServiceHandlerBeforeGatt) {
    ASSERT_TRUE(core().Connect(kA));
    advance(500);
    EXPECT_TRUE(core().hasServices(kA));
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::SERVICEOK);
    // Disconnecting leaves the cached services alone. The second connection can therefore report
    // SERVICEHANDLER ahead of GATT without a new discovery, which listeners must be ready for.
    core().Disconnect(kA);
    advance(500);
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::DISCONNECTED);
    heard.clear();
    core().Connect(kA);
    advance(500);
    const std::vector<std::string> expected = {std::string(kA) + "|CONNECTREQUEST|TRUE|undefined",
                                               std::string(kA) + "|SERVICEHANDLER|undefined|CONNECTED",
                                               std::string(kA) + "|GATT|undefined|CONNECTED"};
    EXPECT_EQ(heard, expected);
    // A new scan forgets the cache.
    core().startscan();
    EXPECT_FALSE(core().hasServices(kA));
}

TEST_F(CoreTest, RequestsWithAnEmptyAddress) {
    core().Connect(kA);
    advance(500);
    heard.clear();
    EXPECT_FALSE(core().Connect(""));
    // Returns false and reports nothing, like Connect with an empty address, but has the side
    // effect checked below.
    EXPECT_FALSE(core().Close(""));
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(core().hasServices(kA));  // Close empties the cache even so
}

TEST_F(CoreTest, InitializeAgainReportsAtOnce) {
    ASSERT_TRUE(core().ready());
    heard.clear();
    // With the core ready the report is dispatched inside the call, so it is already in heard
    // without advancing the clock.
    core().Initialize();
    EXPECT_EQ(heard, (std::vector<std::string>{"bluetoothCore|BLUETOOTH_INIT|TRUE|undefined"}));
    EXPECT_TRUE(radio->debugMode());
    // The debug switch is a setting: off is handed on at the next Initialize.
    core().extensionDebug = false;
    core().Initialize();
    advance(10);
    EXPECT_FALSE(radio->debugMode());
}

// A binding whose extension context cannot be made: the instance error reaches only the
// error channel (and the trace), never the report channel; a later Initialize tries again.
TEST_F(CoreTest, FailedInitializeReachesOnlyTheErrorChannel) {
    // The fixture has initialised the core already. Both the instance and the extension context
    // must go, or Initialize would find a working context and never meet the failure.
    bluetoothCore::resetInstance();
    ZAVUde::forgetContext();
    bool failToMake = true;
    failingBluetoothExtension(failToMake);
    std::vector<std::string> reports, errors, trace;
    // The listeners are added after the reset because the fixture's own listener belonged to the
    // dropped instance.
    core().signal.add([&reports](const std::string&, const Value& r) { reports.push_back(r.toJson()); });
    core().signalErrors.add([&errors](const std::string& source, const Value& r) {
        errors.push_back(source + "|" + r.get("error").toString());
    });
    UserTrace::getInstance().setConsole(true);
    UserTrace::getInstance().setConsoleSink([&trace](const std::string& l) { trace.push_back(l); });
    core().Initialize();
    advance(10);
    // The sink refers to the local vector trace, so it is detached before the test returns; the
    // core's second start below runs without it.
    UserTrace::getInstance().setConsoleSink(nullptr);
    UserTrace::getInstance().setConsole(false);
    EXPECT_EQ(errors, (std::vector<std::string>{"bluetoothCore|NOT_INITIALIZED"}));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(core().ready());
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.find("InitErrorHandler") != std::string::npos; }));
    // Flipping the flag changes the next attempt, since it is consulted again when the context is
    // made. One failure must not leave the core unable to start.
    failToMake = false;
    core().Initialize();
    advance(10);
    EXPECT_TRUE(core().ready());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("BLUETOOTH_INIT"), std::string::npos);
}

TEST_F(CoreTest, RefusedWriteIsReported) {
    core().Connect(kA);
    advance(500);
    radio->faults(kA).refuseWrite = true;
    heard.clear();
    // A refusal shows up twice, as the false return value and as a report sent during the call, so
    // no time is advanced before the check.
    EXPECT_FALSE(core().Write(kA, "1,2,3"));
    EXPECT_EQ(heard, (std::vector<std::string>{std::string(kA) + "|WRITE|FALSE|undefined"}));
}

TEST_F(CoreTest, FirmwareAndNotificationsReachTheDevice) {
    core().Connect(kA);
    advance(500);
    heard.clear();
    // enableReadNotify() only builds the JSON request; nothing is switched on until
    // CharacteristicReadNotify() receives it. The firmware text then arrives by itself, after the
    // two confirmations.
    core().CharacteristicReadNotify(core().enableReadNotify(kA, true));
    advance(500);
    const std::vector<std::string> expected = {
        std::string(kA) + "|CHARACTERISTICREADNOTIFYHANDLER|GATT_CONNECTED|undefined",
        std::string(kA) + "|READFIRMWAREBT|TRUE|undefined",
        std::string(kA) + "|FIRMWARE|" + sim::SimDevice::kDefaultFirmware + "|undefined"};
    EXPECT_EQ(heard, expected);
    // The request is compared as text, so the order of its members and the word FALSE in place of
    // a JSON boolean are part of what is fixed here.
    EXPECT_EQ(core().enableReadNotify(kA, false),
              std::string(R"({"serviceUuid":"bb60","characteristicUuid":"bb61","value":"FALSE","address":")") + kA +
                  "\"}");
}

}  // namespace
}  // namespace mivra::test
