// What the hub makes of a finished scan: a table of stored devices and scan lists, the
// messages, the device mode written and the devices connected; and a scan on the radio.
#include "hub_fixture.h"

namespace mivra::test {
namespace {

// The zero address stands for "no device stored": rows that store it in A and rows that leave A
// absent reach the same first-start status.
inline constexpr const char* k00 = "00:00:00:00:00:00";

// One record of a scan list; scanEnds files id under kSystemID and name under kName.
struct Seen {
    const char* id;
    const char* name;
};

// The fields down to list are the situation before the scan ends, those from status on are what
// must hold afterwards. messages leaves out the opening SCANSTARTED and the PENDING lines, because
// the loop adds the one and filters the other.
struct ScanRow {
    const char* name;
    const char* storedA;  // "" leaves it absent
    const char* storedB;
    int kanal;
    int modus;            // stored before the scan
    const char* hubA;     // the hub's A address before the scan
    std::vector<Seen> list;
    const char* status;   // Stati.blueToothStatus after (an engine's connect writes its own word)
    std::vector<std::string> messages;
    int modusAfter;
    bool swapAfter;
    std::vector<std::string> connected;  // registered afterwards, in order
};

const std::string kStopped = "ServiceSym|SCANSTATEHANDLER|SCANSTOPPED";
const std::string kOneFound = "ForMain|blueToothStatus|Ein Device gefunden!";
// Expected where a start changes the number of devices from the stored mode, 2 to 1 with A found
// and 1 to 2 with both found. The swapped start with B alone also goes from 2 to 1 but expects no
// refresh.
const std::string kRefresh = "ForMain|GUI|aktualisieren";

class ScanTest : public HubTest {
protected:
    // Plays a whole scan by hand, without the radio: one start message, then one stop message that
    // carries the list in the order given.
    void scanEnds(const std::vector<Seen>& list) {
        Value records = Value::list();
        for (const auto& s : list)
            records.push(Value::record({{bluetoothCore::kSystemID, Value(s.id)}, {bluetoothCore::kName, Value(s.name)}}));
        // The start has to come first, since a stop that meets no running scan is dropped together
        // with its records.
        core().signal.dispatch(bluetoothCore::kSource, Value::record({{"key", Value(bluetoothCore::DEVICE_SCAN)},
                                                                      {"value", Value(bluetoothCore::SCAN_STARTED)}}));
        core().signal.dispatch(bluetoothCore::kSource, Value::record({{"key", Value(bluetoothCore::DEVICE_SCAN)},
                                                                      {"value", Value(bluetoothCore::SCAN_STOPPED)},
                                                                      {bluetoothCore::kScanRecords, records}}));
    }
};

// Each row sets the stored state, ends one scan and compares status, messages, mode, swap and
// connections.
TEST_F(ScanTest, EvaluationTable) {
    // Where devices are connected, modusAfter equals their number; the other rows keep the stored
    // 1. The swap ends true when A is stored but not found in a list of our devices, and in the
    // empty list row, where the value set before the scan is left alone. An address that differs
    // only in letter case counts as not found.
    const ScanRow rows[] = {
        {"first start, one channel, two devices", "", "", 1, 1, "", {{kA, "Mivra"}, {kB, "Mivra"}},
         "ONE00DEVICEFOUND", {kStopped, "ServiceSym|blueToothStatus|ONE00DEVICEFOUND", kOneFound}, 1, false, {}},
        {"first start, two channels", k00, "", 2, 1, "", {{kA, "Mivra"}, {kB, "Mivra"}},
         "ONE00DEVICEFOUND", {kStopped, "ServiceSym|blueToothStatus|ONE00DEVICEFOUND"}, 1, false, {}},
        {"first start, no channel", k00, "", 0, 1, "", {{kA, "Mivra"}},
         "SOMEDEVICEFOUND", {kStopped, "ServiceSym|blueToothStatus|SOMEDEVICEFOUND"}, 1, false, {}},
        {"stored A found, was two devices", kA, "", 1, 2, "", {{kA, "Mivra"}},
         "CONNECT", {kStopped, kRefresh, "ForMain|DEVICESTATUS|Connect Request OK!", kOneFound}, 1, false, {kA}},
        {"stored A missing, stored B found", kA, kB, 2, 2, "", {{kB, "Mivra"}},
         "CONNECT", {kStopped, "ForMain|DEVICESTATUS|Connect Request OK!", kOneFound}, 1, true, {kB}},
        {"both stored found, was one device", kA, kB, 2, 1, "", {{kB, "Mivra"}, {kA, "Mivra"}},
         "CONNECT", {kStopped, kRefresh, "ForMain|DEVICESTATUS|Connect Request OK!",
                            "ForMain|DEVICESTATUS|Connect Request OK!"}, 2, false, {kA, kB}},
        {"hub A left from an earlier device", k00, "", 1, 1, kC, {{kA, "Mivra"}},
         "NEWDEVICEFOUND", {kStopped, "ServiceSym|blueToothStatus|NEWDEVICEFOUND", kOneFound}, 1, false, {}},
        {"address differs in letter case", "c4:7f:51:0a:23:9e", "", 1, 1, "", {{kA, "Mivra"}},
         "SOMEDEVICEFOUND", {kStopped, "ServiceSym|blueToothStatus|SOMEDEVICEFOUND"}, 1, true, {}},
        {"only ZKP42 devices", kA, "", 1, 1, "", {{kA, "ZKP42"}},
         "CONNECT", {kStopped, "ForMain|DEVICESTATUS|Connect Request OK!", kOneFound}, 1, false, {kA}},
        {"empty list", kA, "", 1, 1, "", {},
         "LISTELEER", {kStopped, "ServiceSym|blueToothStatus|LISTELEER"}, 1, true, {}},
        {"no device of ours", kA, "", 1, 1, "", {{kA, "Other"}},
         "NODEVICEFOUND", {kStopped, "ServiceSym|blueToothStatus|NODEVICEFOUND"}, 1, false, {}},
    };
    initialize();
    for (const auto& r : rows) {
        // Hub and shared object start afresh for each row, so a device registered by one row
        // cannot appear in the next. The catalogue and the listener are attached again after the
        // reset.
        service_sym_handler::resetInstance();
        MySharedObject::getInstance().clear();
        hub().setCatalogue(catalogue);
        hub().signal.add([this](const std::string& c, const Value& m) { heard.push_back({c, m}); });
        // Emptied once the listener is attached, so the comparison below starts with this row's
        // own messages.
        heard.clear();
        // An empty text skips the call, which keeps "never stored" apart from the stored zero
        // address.
        if (*r.storedA) settings().setAddress(r.storedA);
        if (*r.storedB) settings().setAddress_B(r.storedB);
        settings().setKanal(r.kanal);
        settings().setModus(r.modus);
        settings().setRunmode(r.modus);
        settings().setKanalswap(true);  // every evaluation of a list sets it anew
        // With kC left here, a first contact with one channel gives NEWDEVICEFOUND; with an empty
        // text it gives ONE00DEVICEFOUND or SOMEDEVICEFOUND.
        hub().macAdress_str = r.hubA;
        scanEnds(r.list);
        EXPECT_EQ(Stati::getInstance().blueToothStatus(), r.status) << r.name;
        std::vector<std::string> seen;
        for (const auto& t : texts())
            if (t.find("PENDING") == std::string::npos) seen.push_back(t);
        // scanEnds causes this message in every row, so the table lists only what follows it.
        std::vector<std::string> expected{"ServiceSym|SCANSTATEHANDLER|SCANSTARTED"};
        expected.insert(expected.end(), r.messages.begin(), r.messages.end());
        EXPECT_EQ(seen, expected) << r.name;
        EXPECT_EQ(settings().modus(), r.modusAfter) << r.name;
        // The run mode has to follow the device mode: in the row with both stored devices found,
        // both go from 1 to 2.
        EXPECT_EQ(settings().runmode(), r.modusAfter) << r.name;
        EXPECT_EQ(settings().kanalswap(), r.swapAfter) << r.name;
        EXPECT_EQ(hub().registeredAddresses(), r.connected) << r.name;
        // The status is wrapped in std::string because comparing two const char pointers would
        // compare addresses, not text. An empty list or one without our devices leaves the first
        // scan open, so firstScanDone stays false.
        const bool evaluated = r.status != std::string("LISTELEER") && r.status != std::string("NODEVICEFOUND");
        EXPECT_EQ(hub().firstScanDone(), evaluated) << r.name;
        // The hub keeps the whole list, foreign devices included: the "Other" row still counts 1.
        EXPECT_EQ(hub().AryBLeDevices.size(), r.list.size()) << r.name;
    }
}

// Two scans on one hub: the first fills an empty A address, the second must leave a filled one
// alone.
TEST_F(ScanTest, HubAddressesAreFilledOnlyWhileEmpty) {
    initialize();
    settings().setAddress(k00);
    settings().setKanal(1);
    // The device found is kA, yet the hub takes over the stored zero address, because a first
    // contact does not adopt the found device.
    scanEnds({{kA, "Mivra"}});
    EXPECT_EQ(hub().macAdress_str, k00);  // first contact
    // The swapped start takes the stored B address only into an empty A.
    settings().setAddress(kA);
    settings().setAddress_B(kB);
    // A holds a third address, neither stored nor in the list, so any overwriting by the swapped
    // start would show.
    hub().macAdress_str = kC;
    scanEnds({{kB, "Mivra"}});
    EXPECT_EQ(hub().macAdress_str, kC);
    EXPECT_EQ(hub().registeredAddresses(), (std::vector<std::string>{kB}));
    // B is connected alone here and carries channel number 1.
    EXPECT_EQ(hub().ArrayDevices(kB)->DeviceInfo.kanal, 1);
    EXPECT_EQ(hub().ArrayDevices(kB)->devicetype(), "Mivra");
}

TEST_F(ScanTest, AbsentStoredAddressesReadAsNoDevice) {
    initialize();
    // Replaces the settings record with one that has no address keys at all, which is a different
    // case from a stored zero address.
    settings().setSavedValue(Value::record({{"kanal", Value(1)}, {"modus", Value(1)}, {"runmode", Value(1)}}));
    // Guards the premise: if the settings filled in a default address, the rest would test the
    // wrong case.
    ASSERT_FALSE(settings().address());
    scanEnds({{kA, "Mivra"}});
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::ONE00DEVICEFOUND);
    // The missing address arrives in the hub as the zero address.
    EXPECT_EQ(hub().macAdress_str, k00);
    // Device A stored, B absent, two devices: a start connects A alone.
    settings().setAddress(kA);
    // Mode 2 asks for two devices, but with B absent the start below must connect A alone and
    // still complete.
    settings().setModus(2);
    ASSERT_FALSE(settings().address_B());
    // The first scan is done by now, so this start connects the stored device without needing a
    // new list.
    hub().BLeStartScan();
    EXPECT_EQ(hub().macAdress_B_str, k00);
    EXPECT_EQ(hub().registeredAddresses(), (std::vector<std::string>{kA}));
}

// The stop carries an empty list, which would give LISTELEER after a running scan; here not even a
// message may leave.
TEST_F(ScanTest, StopWithoutARunningScanIsDropped) {
    initialize();
    core().signal.dispatch(bluetoothCore::kSource, Value::record({{"key", Value(bluetoothCore::DEVICE_SCAN)},
                                                                  {"value", Value(bluetoothCore::SCAN_STOPPED)},
                                                                  {bluetoothCore::kScanRecords, Value::list()}}));
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(hub().blnScanActive());
}

// On the radio: the first scan of a stored device finds it, stops early and connects it; a
// later scan start connects without scanning.
TEST_F(ScanTest, StoredDeviceIsFoundOnTheRadioAndConnected) {
    // Stored before initialize, because readiness starts the scan at once and the scan looks for
    // this address.
    store(kA, "", 1, 1);
    settings().setKanal(1);
    hub().setOS(H::kAndroid);
    initialize();  // readiness starts the scan
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::STARTSCANADR_XX);
    // 300 ms are enough to find the device and end the scan; the connection itself gets the next
    // 3000 ms.
    advance(300);
    EXPECT_TRUE(hub().firstScanDone());
    EXPECT_EQ(hub().macAdress_str, kA);
    advance(3000);
    ASSERT_TRUE(hub().ArrayDevices(kA));
    EXPECT_TRUE(hub().ArrayDevices(kA)->DeviceInfo.connected);
    EXPECT_EQ(texts(H::kServiceSym)[0], "ServiceSym|SCANSTATEHANDLER|SCANSTARTED");
    // Exactly one report to ForMain: a second would mean that the device was connected twice.
    EXPECT_EQ(count(H::kForMain, H::CHARACTERISTICREADNOTIFYHANDLER, H::GATT_CONNECTED), 1);

    // Counted before the second start, so that the unchanged number proves no further scan reached
    // the radio.
    const int scans = radioCalls("startscan");
    hub().BLeStartScan();
    EXPECT_EQ(radioCalls("startscan"), scans);
    EXPECT_EQ(hub().macAdress_B_str, "");
}

}  // namespace
}  // namespace mivra::test
