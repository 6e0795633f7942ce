/*
 * Drives a simulated Bluetooth radio through its text commands and checks the statuses it raises.
 * For a request to a device the return value tells only whether it was accepted; the outcome
 * arrives later through the event loop as a code and a level, which the fixture collects in heard.
 * The tests therefore issue a command, move the virtual clock and then read that list, clearing it
 * between steps. Those that need a ready link first connect, discover the services and switch
 * notifications on, in that order. Latencies, faults and hooks on the peripheral steer how a
 * request ends.
 */
#include "platform/sim_radio.h"

#include <gtest/gtest.h>

#include "platform/crc16.h"
#include "platform/crypto_backend.h"
#include "support/fixtures.h"

namespace mivra::platform {
namespace {

const std::string kAddr = "c0:ff:ee:00:00:01";  // as a peripheral may give it
const std::string kAddrUp = "C0:FF:EE:00:00:01";  // as the radio reports it

// One status as the radio raised it. The level is either a plain word such as "STARTED" or a JSON
// record, depending on the code.
struct Status {
    std::string code;
    std::string level;
    // A level that does not parse as JSON gives an empty Value, so a test then fails on the field
    // it compares instead of on a missing optional.
    Value record() const { return Value::fromJson(level).value_or(Value()); }
};

class SimRadioTest : public test::VirtualClockTest {
public:
    // The radio already exists here, since its default member initialiser runs before the
    // constructor body. The handler must be set before a test issues commands, or their statuses
    // would not reach heard.
    SimRadioTest() {
        radio->setStatusHandler(this, [this](const std::string& c, const std::string& l) { heard.push_back({c, l}); });
        device = std::make_shared<BasicPeripheral>(kAddr);
        radio->addPeripheral(device);
    }

    Value call(const std::string& word, Value arg = Value()) { return radio->command(word, arg); }

    // Runs the clock far enough for every pending result (but short of a scan's end).
    void settle() { advance(1000); }

    // Returns copies in order of arrival, so an index into the result counts only statuses of this
    // code.
    std::vector<Status> take(const std::string& code) const {
        std::vector<Status> out;
        for (const auto& s : heard)
            if (s.code == code) out.push_back(s);
        return out;
    }

    // Leaves a connected, discovered link with notifications on and an empty heard, so a test can
    // count its own statuses from index 0. The clock runs after each request because the next one
    // needs its result. A failed ASSERT leaves only this helper; the calling test goes on.
    void connectFully() {
        ASSERT_TRUE(call("connect", Value(kAddr)).asBool());
        settle();
        ASSERT_TRUE(call("services", Value(kAddrUp)).asBool());
        settle();
        call("CharacteristicReadNotify", Value(notifyJson(true)));
        settle();
        heard.clear();
    }

    // The switch travels as the text "TRUE" or "FALSE", not as a JSON boolean.
    static std::string notifyJson(bool on) {
        return Value::record({{"serviceUuid", Value("bb60")},
                              {"characteristicUuid", Value("bb61")},
                              {"value", Value(on ? "TRUE" : "FALSE")},
                              {"address", Value(kAddrUp)}})
            .toJson();
    }
    // Sends the bytes as decimal numbers with commas between them: the bytes 05 00 AB become
    // "5,0,171".
    static std::string writeJson(const Bytes& frame) {
        std::string dez;
        for (std::size_t i = 0; i < frame.size(); ++i) dez += (i ? "," : "") + std::to_string(frame[i]);
        return Value::record({{"serviceUuid", Value("bb60")},
                              {"characteristicUuid", Value("bb61")},
                              {"address", Value(kAddrUp)},
                              {"type", Value("DEZ")},
                              {"value", Value(dez)}})
            .toJson();
    }
    // The CRC is put in last because it has to match the bytes set before it; a later change to
    // the frame makes it invalid, which the write test uses on purpose.
    static Bytes frameWithCrc(std::uint8_t code) {
        Bytes f(20, 0);
        f[0] = code;
        f[5] = 0xAB;
        crc16::putFrameCrc(f);
        return f;
    }

    // Held by shared_ptr so that a test can let the radio go while a request is still pending.
    std::shared_ptr<SimRadio> radio = std::make_shared<SimRadio>();
    std::shared_ptr<BasicPeripheral> device;
    std::vector<Status> heard;
};

TEST_F(SimRadioTest, ScanReportsStartedEachDeviceAndExactlyOneStopped) {
    auto other = std::make_shared<BasicPeripheral>("11:22:33:44:55:66", "Other");
    other->setRssi(-80);
    radio->addPeripheral(other);
    auto silent = std::make_shared<BasicPeripheral>("11:22:33:44:55:77");
    radio->addPeripheral(silent);
    // This device is known to the radio but not on the air, so the scan below finds two of the
    // three.
    radio->faults("11:22:33:44:55:77").advertising = false;

    call("startscan", Value(""));
    EXPECT_TRUE(heard.empty()) << "statuses come through the loop, never inside the call";
    EXPECT_TRUE(call("isScanning").asBool());
    // One millisecond past the period, so that the end of the scan is certainly among the
    // statuses.
    advance(SimRadio::kDefaultScanPeriodMs + 1);

    ASSERT_EQ(take("DEVICE_SCAN").size(), 2u);
    EXPECT_EQ(heard.front().code, "DEVICE_SCAN");
    EXPECT_EQ(heard.front().level, "STARTED");
    EXPECT_EQ(heard.back().level, "STOPPED");
    const auto found = take("BLUETOOTH_LE_DEVICES");
    ASSERT_EQ(found.size(), 2u);
    // The device added second is seen first here, so sightings do not follow the order of adding.
    EXPECT_EQ(found[0].level, R"({"address":"11:22:33:44:55:66","name":"Other","rssi":-80})");
    EXPECT_EQ(found[1].record().get("address").asText(), kAddrUp);
    // No name was given to this peripheral, so it reports the default one.
    EXPECT_EQ(found[1].record().get("name").asText(), "Mivra");
    EXPECT_FALSE(call("isScanning").asBool());

    // stopscan ends a scan early; a second stopscan and the period's end add nothing.
    heard.clear();
    call("setScanperiod", Value(9000));
    EXPECT_EQ(call("getScanperiod").asNumber(), 9000);
    call("startscan", Value(""));
    advance(100);  // before the sightings
    call("stopscan");
    call("stopscan");
    // Far beyond the 9000 ms period, so a second "STOPPED" from the period's own end would show up
    // in the count.
    advance(20000);
    ASSERT_EQ(take("DEVICE_SCAN").size(), 2u);
    EXPECT_EQ(take("DEVICE_SCAN")[1].level, "STOPPED");
    EXPECT_TRUE(take("BLUETOOTH_LE_DEVICES").empty()) << "sightings of a stopped scan lapse";

    // A second start while scanning keeps the scan but sees every device again; a device that
    // comes on the air during a scan is seen too.
    heard.clear();
    call("startscan", Value(""));
    // Long enough for the first round of sightings to arrive before the second start.
    advance(1000);
    call("startscan", Value(""));
    radio->addPeripheral(std::make_shared<BasicPeripheral>("11:22:33:44:55:88"));
    advance(20000);
    EXPECT_EQ(take("DEVICE_SCAN").size(), 2u);
    // Two devices from the first start, then three from the second: the same two and the one just
    // added. The silent device never counts.
    EXPECT_EQ(take("BLUETOOTH_LE_DEVICES").size(), 5u);
}

TEST_F(SimRadioTest, ScanWithAServiceFilterSeesOnlyDevicesOfferingIt) {
    radio->addPeripheral(std::make_shared<BasicPeripheral>("11:22:33:44:55:66"));
    // The filter is in capitals while the device lists "bb60", so the match must ignore case.
    call("startscan", Value("BB60"));
    advance(SimRadio::kDefaultScanPeriodMs + 1);
    EXPECT_EQ(take("BLUETOOTH_LE_DEVICES").size(), 2u);
    heard.clear();
    call("startscan", Value("feed"));
    advance(SimRadio::kDefaultScanPeriodMs + 1);
    EXPECT_TRUE(take("BLUETOOTH_LE_DEVICES").empty());
}

TEST_F(SimRadioTest, ConnectServicesNotifyAndFirmwareRead) {
    device->setFirmwareRevision("2.4.1");
    ASSERT_TRUE(call("connect", Value(kAddr)).asBool());
    // An accepted connect has raised nothing yet; the link is up only once the loop has delivered
    // "CONNECTED".
    EXPECT_TRUE(heard.empty());
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "CONNECTION");
    EXPECT_EQ(heard[0].level, R"({"address":"C0:FF:EE:00:00:01","state":"CONNECTED"})");
    EXPECT_TRUE(call("isConnected", Value(kAddrUp)).asBool());
    EXPECT_EQ(device->connects(), 1);

    heard.clear();
    ASSERT_TRUE(call("services", Value(kAddrUp)).asBool());
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "SERVICES");
    // The level is compared as text, which also fixes the order of the members and the capital in
    // "Services".
    EXPECT_EQ(heard[0].level, R"({"address":"C0:FF:EE:00:00:01","Services":[)"
                              R"({"uuid":"bb60","characteristics":["bb61"]},)"
                              R"({"uuid":"180a","characteristics":["2a26"]}]})");
    EXPECT_TRUE(call("isDiscovered", Value(kAddrUp)).asBool());

    heard.clear();
    call("CharacteristicReadNotify", Value(notifyJson(true)));
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "CHARACTERISTICREADNOTIFY");
    EXPECT_EQ(heard[0].record().get("address").asText(), kAddrUp);
    // Asked in capitals although the request named "bb61": characteristics are found without
    // regard to case.
    EXPECT_TRUE(radio->notificationsOn(kAddrUp, "BB61"));

    heard.clear();
    const std::string readJson = R"({"serviceUuid":"180a","characteristicUuid":"2a26","address":"C0:FF:EE:00:00:01"})";
    ASSERT_TRUE(call("read", Value(readJson)).asBool());
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "CHARACTERISTICS");
    const Value r = heard[0].record();
    EXPECT_EQ(r.get("characteristicUuid").asText(), "2a26");
    std::string text;
    // A value read from the device comes as base64 of its bytes, so "2.4.1" arrives as "Mi40LjE=".
    ASSERT_TRUE(digest::base64Decode(r.get("value").asText(), text));
    EXPECT_EQ(text, "2.4.1");

    // A characteristic that cannot be read ends in "READ_ERROR".
    heard.clear();
    ASSERT_TRUE(call("read", Value(R"({"serviceUuid":"bb60","characteristicUuid":"bb61","address":"C0:FF:EE:00:00:01"})"))
                    .asBool());
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "READ_ERROR");
}

TEST_F(SimRadioTest, WriteReachesTheDeviceAndItsAnswerCarriesTheCrcVerdict) {
    connectFully();
    const Bytes good = frameWithCrc(0x05);
    Bytes bad = good;
    // One flipped bit in the last byte is enough to make the frame's CRC wrong, while the rest
    // stays equal to the good frame.
    bad[19] ^= 0x01;
    // The device answers a write with two frames, the written one and the damaged one. The hook
    // refers to bad, a local of this test, so it must not run after the test has returned.
    device->setWriteHook([&](const std::string&, const Bytes& in) { return std::vector<Bytes>{in, bad}; });

    ASSERT_TRUE(call("write", Value(writeJson(good))).asBool());
    EXPECT_TRUE(heard.empty());
    settle();
    ASSERT_EQ(device->writes().size(), 1u);
    EXPECT_EQ(device->writes()[0], good);
    ASSERT_EQ(heard.size(), 3u);
    // The write's own result comes before the answers it caused, and the answers keep the order
    // the hook gave them.
    EXPECT_EQ(heard[0].code, "WRITE_CHARACTERISTICS");
    EXPECT_EQ(heard[1].code, "WRITEANDNOTIFY");
    EXPECT_EQ(heard[2].code, "WRITEANDNOTIFY");
    const Value ok = heard[1].record();
    // Cuts the text before "crc" and compares the rest, so the leading members are checked
    // together with their order.
    EXPECT_EQ(heard[1].level.substr(0, heard[1].level.find("\"crc\"")),
              R"({"address":"C0:FF:EE:00:00:01","serviceUuid":"bb60","characteristicUuid":"bb61",)");
    // The type is checked too, so a verdict sent as text would not pass for a boolean.
    ASSERT_TRUE(ok.get("crc").isBool());
    EXPECT_TRUE(ok.get("crc").asBool());
    EXPECT_EQ(ok.get("hexvalue").asText(), hexWithBlanks(good));
    // Six bytes of two digits and a blank each make the 18 characters; the sixth byte is the AB
    // set in frameWithCrc().
    EXPECT_EQ(ok.get("hexvalue").asText().substr(0, 18), "05 00 00 00 00 AB ");
    EXPECT_FALSE(heard[2].record().get("crc").asBool());

    // A short frame cannot carry a valid CRC either.
    heard.clear();
    device->setWriteHook([](const std::string&, const Bytes&) { return std::vector<Bytes>{Bytes{1, 2, 3}}; });
    ASSERT_TRUE(call("write", Value(writeJson(good))).asBool());
    settle();
    ASSERT_EQ(take("WRITEANDNOTIFY").size(), 1u);
    EXPECT_FALSE(take("WRITEANDNOTIFY")[0].record().get("crc").asBool());
    EXPECT_EQ(take("WRITEANDNOTIFY")[0].record().get("hexvalue").asText(), "01 02 03");
}

TEST_F(SimRadioTest, MalformedOrUnroutableRequestsAreRefused) {
    struct Row {
        const char* name;
        std::string word;
        std::string arg;
    };
    // The link is fully up, so the refusals come from the requests themselves and not from a
    // missing connection.
    connectFully();
    // In the write rows 256 does not fit a byte and "1,,2" has an empty item. One bad item refuses
    // the whole request: the valid 1 before it is not sent either.
    const std::vector<Row> rows = {
        {"writeNotJson", "write", "not json"},
        {"writeBadByte", "write",
         R"({"serviceUuid":"bb60","characteristicUuid":"bb61","address":"C0:FF:EE:00:00:01","type":"DEZ","value":"1,256"})"},
        {"writeEmptyItem", "write",
         R"({"serviceUuid":"bb60","characteristicUuid":"bb61","address":"C0:FF:EE:00:00:01","type":"DEZ","value":"1,,2"})"},
        {"writeUnknownType", "write",
         R"({"serviceUuid":"bb60","characteristicUuid":"bb61","address":"C0:FF:EE:00:00:01","type":"B64","value":"AA=="})"},
        {"writeUnknownCharacteristic", "write",
         R"({"serviceUuid":"bb60","characteristicUuid":"ffff","address":"C0:FF:EE:00:00:01","type":"DEZ","value":"1"})"},
        {"writeOtherDevice", "write",
         R"({"serviceUuid":"bb60","characteristicUuid":"bb61","address":"11:11:11:11:11:11","type":"DEZ","value":"1"})"},
        {"readNoAddress", "read", R"({"serviceUuid":"180a","characteristicUuid":"2a26"})"},
        {"servicesUnknown", "services", "11:11:11:11:11:11"},
        {"rssiUnknown", "rssi", "11:11:11:11:11:11"},
        {"connectEmpty", "connect", ""},
        {"closeEmpty", "close", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(call(row.word, Value(row.arg)).asBool());
    }
    settle();
    // A refused request answers false and nothing else; no error status follows it.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(device->writes().empty());

    // HEX values with blanks are accepted.
    ASSERT_TRUE(call("write", Value(R"({"serviceUuid":"bb60","characteristicUuid":"bb61",)"
                                    R"("address":"C0:FF:EE:00:00:01","type":"HEX","value":"0a 0B ff"})"))
                    .asBool());
    settle();
    ASSERT_EQ(device->writes().size(), 1u);
    EXPECT_EQ(device->writes()[0], (Bytes{0x0A, 0x0B, 0xFF}));
}

TEST_F(SimRadioTest, FaultsEndInTheirErrorStatusesWithTypedRecords) {
    struct Row {
        const char* name;
        std::function<void(SimFaults&)> set;
        std::function<void(SimRadioTest&)> act;
        std::string code;
    };
    // The same error is used in all rows, so its text, state 8 and new state 0 must turn up
    // unchanged in the record whichever request failed. Only the status code tells the requests
    // apart.
    const SimError e{"WRITE_FAILED", 8, 0};
    const std::vector<Row> rows = {
        {"write", [&](SimFaults& f) { f.writeError = e; },
         [](SimRadioTest& t) { t.call("write", Value(writeJson(frameWithCrc(1)))); }, "WRITE_ERROR"},
        {"services", [&](SimFaults& f) { f.servicesError = e; },
         [](SimRadioTest& t) { t.call("services", Value(kAddrUp)); }, "SERVICES_ERROR"},
        {"notify", [&](SimFaults& f) { f.notifyError = e; },
         [](SimRadioTest& t) { t.call("CharacteristicReadNotify", Value(notifyJson(true))); },
         "CHARACTERISTICREADNOTIFY_ERROR"},
        {"read", [&](SimFaults& f) { f.readError = e; },
         [](SimRadioTest& t) {
             t.call("read", Value(R"({"serviceUuid":"180a","characteristicUuid":"2a26","address":"C0:FF:EE:00:00:01"})"));
         },
         "READ_ERROR"},
        {"rssi", [&](SimFaults& f) { f.rssiError = e; }, [](SimRadioTest& t) { t.call("rssi", Value(kAddrUp)); },
         "RSSI_ERROR"},
        {"close", [&](SimFaults& f) { f.closeError = e; }, [](SimRadioTest& t) { t.call("close", Value(kAddrUp)); },
         "CLOSE_ERROR"},
    };
    connectFully();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimFaults& f = radio->faults(kAddrUp);
        // f refers to the radio's own entry, so the fault of the row before must be wiped or it
        // would still be set in this one.
        f = SimFaults{};
        row.set(f);
        heard.clear();
        row.act(*this);
        settle();
        // Exactly one status: the error takes the place of the normal result instead of coming on
        // top of it.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].code, row.code);
        EXPECT_EQ(heard[0].level, R"({"address":"C0:FF:EE:00:00:01","error":"WRITE_FAILED","state":8,"newstate":0})");
    }
    EXPECT_TRUE(device->writes().empty()) << "a failed write never reaches the device";
}

TEST_F(SimRadioTest, ConnectFaults) {
    // Refused: false, nothing raised.
    radio->faults(kAddr).refuseConnect = true;
    EXPECT_FALSE(call("connect", Value(kAddr)).asBool());
    // Lets time pass so that a status raised late would be caught as well.
    settle();
    EXPECT_TRUE(heard.empty());

    // Configured error.
    radio->faults(kAddr) = SimFaults{};
    radio->faults(kAddr).connectError = SimError{"CONNECT_FAILED", 133, 0};
    // With a configured error the connect is still accepted; the failure comes later as a status,
    // unlike the refusal above.
    EXPECT_TRUE(call("connect", Value(kAddr)).asBool());
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "CONNECTION_ERROR");
    EXPECT_EQ(heard[0].record().get("state").asNumber(), 133);
    EXPECT_FALSE(radio->connected(kAddr));

    // A device nobody holds: the error comes after the long time-out, with state 133.
    heard.clear();
    // Latencies can be set for an address that has no peripheral. Here the error must be absent at
    // 4999 ms and present at 5000.
    radio->latency("22:22:22:22:22:22").absentConnect = 5000;
    EXPECT_TRUE(call("connect", Value("22:22:22:22:22:22")).asBool());
    advance(4999);
    EXPECT_TRUE(heard.empty());
    advance(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "CONNECTION_ERROR");
    EXPECT_EQ(heard[0].record().get("address").asText(), "22:22:22:22:22:22");
    EXPECT_EQ(heard[0].record().get("state").asNumber(), 133);
}

TEST_F(SimRadioTest, AClosedLinkThatWasUpEndsSilentlyOnAndroidAndReportedOnIos) {
    for (const bool ios : {false, true}) {
        SCOPED_TRACE(ios ? "iOS" : "Android");
        radio->setCloseReportsDisconnect(ios);
        // The second pass needs a new link, because the first one closed the old.
        connectFully();
        heard.clear();
        EXPECT_TRUE(call("close", Value(kAddrUp)).asBool());
        settle();
        EXPECT_FALSE(radio->connected(kAddr));
        // With the switch on, "DISCONNECTED" comes first and "CLOSE" second; with it off there is
        // only "CLOSE". The close ends the link in both cases.
        ASSERT_EQ(heard.size(), ios ? 2u : 1u);
        if (ios) {
            EXPECT_EQ(heard[0].level, R"({"address":"C0:FF:EE:00:00:01","state":"DISCONNECTED"})");
        }
        EXPECT_EQ(heard.back().code, "CLOSE");
    }
}

TEST_F(SimRadioTest, DisconnectCloseAndDeviceSideDrop) {
    connectFully();
    EXPECT_TRUE(call("disconnect", Value(kAddrUp)).asBool());
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].level, R"({"address":"C0:FF:EE:00:00:01","state":"DISCONNECTED"})");
    EXPECT_FALSE(radio->connected(kAddr));
    EXPECT_EQ(device->disconnects(), 1);
    EXPECT_FALSE(call("disconnect", Value(kAddrUp)).asBool()) << "no link to end";

    heard.clear();
    // Closing is still accepted after the link has ended. It then reports only "CLOSE", with a
    // record that holds just the address.
    EXPECT_TRUE(call("close", Value(kAddrUp)).asBool());
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "CLOSE");
    EXPECT_EQ(heard[0].level, R"({"address":"C0:FF:EE:00:00:01"})");

    // DISCONNECTNOK: the link stays up.
    connectFully();
    radio->faults(kAddr).disconnectState = ble::kStateDisconnectNok;
    EXPECT_TRUE(call("disconnect", Value(kAddrUp)).asBool());
    settle();
    // at() throws on an empty list, so a missing status fails the test instead of reading past the
    // end.
    EXPECT_EQ(heard.at(0).record().get("state").asText(), "DISCONNECTNOK");
    EXPECT_TRUE(radio->connected(kAddr));

    // The device drops the link while a write is in flight: the write's result is dropped.
    heard.clear();
    // Wipes the "DISCONNECTNOK" setting from the step before. The link that it kept up serves the
    // write below.
    radio->faults(kAddr) = SimFaults{};
    radio->latency(kAddr).write = 200;
    ASSERT_TRUE(call("write", Value(writeJson(frameWithCrc(6)))).asBool());
    // The write takes 200 ms, so at 50 ms it is still on its way when the device drops the link.
    // Neither a result nor an error follows, and the bytes never arrive.
    advance(50);
    device->dropLink();
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].level, R"({"address":"C0:FF:EE:00:00:01","state":"DISCONNECTED"})");
    EXPECT_TRUE(device->writes().empty());
    // Notifications of a device without a link are dropped.
    device->notify("bb61", frameWithCrc(1));
    settle();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SimRadioTest, DisconnectWhileConnectingGivesUpTheConnect) {
    ASSERT_TRUE(call("connect", Value(kAddr)).asBool());
    // Ten milliseconds is too short for the connect to finish, so the disconnect meets a link that
    // is still being set up.
    advance(10);
    ASSERT_TRUE(call("disconnect", Value(kAddr)).asBool());
    settle();
    // "DISCONNECTED" is the only status: the abandoned connect reports neither success nor error,
    // and the device counts no connection.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].record().get("state").asText(), "DISCONNECTED");
    EXPECT_FALSE(radio->connected(kAddr));
    EXPECT_EQ(device->connects(), 0);
}

TEST_F(SimRadioTest, AdapterAndInitialisation) {
    EXPECT_TRUE(call("initialize").asBool());
    EXPECT_TRUE(heard.empty());
    // The status is due at once, so the clock need not move, but it still waits for the loop to
    // run.
    runDue();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, "BLUETOOTH_ANE_INITIALIZED");

    radio->setInitializeAnswer(false);
    EXPECT_FALSE(call("initialize").asBool());

    connectFully();
    // The clock does not move before "disable", so the adapter goes off with a link up and a scan
    // just begun.
    call("startscan", Value(""));
    call("disable");
    EXPECT_FALSE(call("isEnabled").asBool());
    settle();
    ASSERT_EQ(heard.size(), 4u);
    // "STARTED" was already queued by the scan. Switching off then ends the link and the scan, and
    // reports the adapter's own state last.
    EXPECT_EQ(heard[0].level, "STARTED");
    EXPECT_EQ(heard[1].record().get("state").asText(), "DISCONNECTED");
    EXPECT_EQ(heard[2].level, "STOPPED");
    EXPECT_EQ(heard[3].code, "BLUETOOTH_ENABLED");
    EXPECT_EQ(heard[3].level, "FALSE");
    // Without the adapter a connect is refused, even to a device that was connected a moment ago.
    EXPECT_FALSE(call("connect", Value(kAddr)).asBool());

    heard.clear();
    call("enableBluetooth");
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].level, "TRUE");

    // Flag getters and setters: one word for both, or a get/set pair.
    EXPECT_FALSE(call("getautoconnect").asBool());
    call("setautoconnect", Value(true));
    EXPECT_TRUE(call("getautoconnect").asBool());
    // This word reads the flag when called without an argument and sets it when given one.
    EXPECT_TRUE(call("writeresponse").asBool());
    call("writeresponse", Value(false));
    EXPECT_FALSE(call("writeresponse").asBool());
    call("setKelvaroAutoRead", Value(true));
    EXPECT_TRUE(call("KelvaroAutoRead").asBool());
    // The radio records commands under the word as it was given, getters included.
    EXPECT_EQ(radio->calls().back().word, "KelvaroAutoRead");
}

TEST_F(SimRadioTest, RssiAndReplacingAPeripheral) {
    connectFully();
    device->setRssi(-71);
    ASSERT_TRUE(call("rssi", Value(kAddrUp)).asBool());
    settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].level, R"({"address":"C0:FF:EE:00:00:01","value":-71})");

    // A new peripheral under the same address takes over silently; the old one is detached.
    heard.clear();
    // The address differs from the first one only in case, and still counts as the same device.
    auto replacement = std::make_shared<BasicPeripheral>(kAddrUp);
    radio->addPeripheral(replacement);
    EXPECT_FALSE(device->attached());
    // The link belonged to the old peripheral and goes with it, without a "DISCONNECTED" status.
    EXPECT_FALSE(radio->connected(kAddr));
    settle();
    EXPECT_TRUE(heard.empty());
}

TEST_F(SimRadioTest, ARadioThatGoesAwayDeliversNothingMore) {
    ASSERT_TRUE(call("connect", Value(kAddr)).asBool());
    // Drops the fixture's reference with the connect still pending. Were the queued work to keep
    // the radio alive, it would report the connection and the device would stay attached.
    radio.reset();
    settle();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(device->attached());
}

}  // namespace
}  // namespace mivra::platform
