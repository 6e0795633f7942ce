// The hub's operations: Bluetooth start and the scan, connect, disconnect and close with one
// and two devices, the address lists and questions, and every device command fanned out.
#include "hub_fixture.h"

namespace mivra::test {
namespace {

struct CommandRow {
    const char* name;
    std::function<void(const H::Addresses&)> call;
    int code;  // the first command code each listed device receives
};

class CommandTest : public HubTest {
protected:
    void fanOut(const std::vector<sim::SimDevice*>& devices, const H::Addresses& list);
};

// Each device command reaches exactly the listed devices (the power-off last: it ends the link).
void CommandTest::fanOut(const std::vector<sim::SimDevice*>& devices, const H::Addresses& list) {
    auto& hub = service_sym_handler::getInstance();
    const CommandRow rows[] = {
        {"Start", [&](const H::Addresses& l) { hub.GeneratorStart(l); }, 0x06},
        {"Halt", [&](const H::Addresses& l) { hub.GeneratorHalt(l); }, 0x08},
        {"Weiter", [&](const H::Addresses& l) { hub.GeneratorWeiter(l); }, 0x09},
        {"ReadMesswerte", [&](const H::Addresses& l) { hub.ReadMesswerte(l); }, 0x03},
        {"Stop", [&](const H::Addresses& l) { hub.GeneratorStop(l); }, 0x07},
        {"Inkrement", [&](const H::Addresses& l) { hub.InkrementIntensitaet(l); }, 0x0C},
        {"Dekrement", [&](const H::Addresses& l) { hub.DekrementIntensitaet(l); }, 0x0D},
        {"Parameter",
         [&](const H::Addresses& l) { hub.writeParameterAndSend(l, std::vector<Frame>(l.size(), parameterRow(42, 5))); },
         0x05},
        {"Poll once", [&](const H::Addresses&) { hub.SetMesswerteTimerAndStart(1); }, 0x03},
        {"Poll on", [&](const H::Addresses& l) { hub.MesswerteTimerStartStop(l, true); }, 0x03},
        {"Power off", [&](const H::Addresses& l) { hub.MivraBleDisconnectAndPowerOff(l); }, 0x67},
    };
    for (const auto& r : rows) {
        hub.MesswerteTimerStartStop(hub.registeredAddresses(), false);
        advance(3000);
        std::vector<std::size_t> from;
        for (const auto* d : devices) from.push_back(d->commandCodes().size());
        r.call(list);
        advance(2500);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const auto codes = codesFrom(*devices[i], from[i]);
            // "Poll once" runs on every registered engine, whatever the list.
            const bool listed = i < list.size() || std::string(r.name) == "Poll once";
            if (listed) {
                ASSERT_FALSE(codes.empty()) << r.name << " " << i;
                EXPECT_EQ(codes[0], r.code) << r.name << " " << i;
            } else {
                EXPECT_TRUE(codes.empty()) << r.name << " " << i;
            }
        }
    }
}

TEST_F(CommandTest, CommandsReachTheOneDevice) {
    connect({kA});
    fanOut({devA.get()}, hub().MacArray());
    EXPECT_TRUE(devA->poweredOff());
}

TEST_F(CommandTest, CommandsReachBothDevices) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    ASSERT_EQ(hub().MacArray(), (H::Addresses{kA, kB}));
    fanOut({devA.get(), devB.get()}, hub().MacArray());
    EXPECT_TRUE(devB->poweredOff());
}

TEST_F(CommandTest, CommandsOfARunOnDeviceAReachOnlyIt) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    settings().setRunmode(1);
    ASSERT_EQ(hub().MacArrayForRunmode(), (H::Addresses{kA}));
    fanOut({devA.get(), devB.get()}, hub().MacArrayForRunmode());
    EXPECT_FALSE(devB->poweredOff());
}

TEST_F(HubTest, RandomValueIsReadOnDeviceA) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    const std::size_t fromA = devA->commandCodes().size(), fromB = devB->commandCodes().size();
    hub().LesenRauschBit();
    advance(500);
    EXPECT_EQ(codesFrom(*devA, fromA), (std::vector<int>{0x0E, 0x03}));
    EXPECT_TRUE(codesFrom(*devB, fromB).empty());
}

TEST_F(HubTest, IntensityStepIsNeverSentWhileACommandIsInFlight) {
    connect({kA});
    devA->setAnswerDelay(300);
    const std::size_t from = devA->commandCodes().size();
    hub().InkrementIntensitaet({kA});
    hub().InkrementIntensitaet({kA});
    advance(2000);
    EXPECT_EQ(codesFrom(*devA, from), (std::vector<int>{0x0C, 0x0C}));  // its two phases, once
    EXPECT_FALSE(hub().blnIsPending);
    hub().DekrementIntensitaet({kA});
    advance(2000);
    EXPECT_EQ(codesFrom(*devA, from), (std::vector<int>{0x0C, 0x0C, 0x0D, 0x0D}));
    // A step for no existing device still counts as pending.
    hub().InkrementIntensitaet({kC});
    EXPECT_TRUE(hub().blnIsPending);
}

TEST_F(HubTest, AddressListsBeforeAndAfterAddressesAreKnown) {
    initialize();
    EXPECT_EQ(hub().MacArray(), (H::Addresses{""}));
    EXPECT_EQ(hub().readMac(), (H::Addresses{""}));
    hub().ReadMesswerte(hub().MacArray());
    hub().GeneratorStop(hub().MacArray());
    EXPECT_TRUE(hub().registeredAddresses().empty());
    EXPECT_TRUE(heard.empty());
    settings().setModus(2);
    EXPECT_EQ(hub().MacArray(), (H::Addresses{}));
    hub().macAdress_B_str = kB;
    EXPECT_EQ(hub().MacArray(), (H::Addresses{kB}));
    EXPECT_EQ(hub().readMac(), (H::Addresses{"", kB}));
    settings().setModus(3);
    EXPECT_EQ(hub().MacArray(), (H::Addresses{}));
}

TEST_F(HubTest, QuestionsAboutTheDevices) {
    EXPECT_EQ(hub().MivraStatus(), -1);
    auto devB = addDevice(kB);
    devB->setFirmwareRevision("1.6.14.90");
    connect({kA, kB});
    hub().ArrayDevices(kA)->DeviceInfo.mivraStatus = 1;
    hub().ArrayDevices(kB)->DeviceInfo.mivraStatus = 0;
    EXPECT_EQ(hub().MivraStatus(), -1);
    hub().ArrayDevices(kA)->DeviceInfo.mivraStatus = 2;
    hub().ArrayDevices(kB)->DeviceInfo.mivraStatus = 2;
    EXPECT_EQ(hub().MivraStatus(), 2);
    EXPECT_EQ(hub().Firmware({kA, kB, kC}),
              (std::map<std::string, std::string>{{kA, sim::SimDevice::kDefaultFirmware}, {kB, "1.6.14.90"}, {kC, ""}}));
    EXPECT_EQ(hub().Generatorfirmware({kB, kC}), (std::map<std::string, std::string>{{kB, "230"}, {kC, ""}}));

    // Signal strength: the reading before, and a fresh one asked of each existing device.
    radio->clearCalls();
    EXPECT_EQ(hub().getRSSI({kA, kC}), (std::vector<double>{0, 0}));
    EXPECT_EQ(radioCalls("rssi"), 1);
    advance(100);
    const auto again = hub().getRSSI({kA, kC});
    EXPECT_NE(again[0], 0);
    EXPECT_EQ(again[1], 0);
}

TEST_F(HubTest, FirmwareComparison) {
    struct Row {
        const char* a;
        const char* b;
        int result;
    };
    for (const Row r : {Row{"1.6.15.111", "1.6.15.111", 0}, Row{"1.6.15.111", "1.6.16.0", 1},
                        Row{"1.6.15.111", "1.6.9.200", -1}, Row{"1.6.15.111", "1.6.15", -99},
                        Row{"1.6.15.111", "", -99}, Row{"1.06", "1.6", -99}, Row{"1.x", "1.1", 1}})
        EXPECT_EQ(H::checkFirmware(r.a, r.b), r.result) << r.a << " " << r.b;
}

TEST_F(HubTest, AnswerChoiceOfTwoDevices) {
    struct Row {
        int runmode;
        const char* a;
        const char* b;  // nullptr: no B answer
        const char* chosen;  // "A", "B" or "none"
    };
    const Row rows[] = {{1, "06", nullptr, "A"}, {2, "06", "06", "A"}, {1, "06", "08", "A"},
                        {2, "03", "08", "B"},    {2, "08", "03", "A"}, {2, "06", "08", "B"},
                        {0, "06", "08", "none"}, {2, "03", "03", "A"}};
    for (const auto& r : rows) {
        const H::AnswerFields a{r.a, "00", "A"};
        std::optional<H::AnswerFields> b;
        if (r.b) b = H::AnswerFields{r.b, "00", "B"};
        const auto chosen = H::chooseAnswer(a, b, r.runmode);
        const std::string who = !chosen ? "none" : chosen->back();
        EXPECT_EQ(who, r.chosen) << r.runmode << " " << r.a << " " << (r.b ? r.b : "-");
    }
    // The fields of an engine's answer record.
    const Value record = Value::record({{"key", Value("STOPGENERATOR")},
                                        {"value", Value::list({Value("07"), Value("00"), Value("1D")})},
                                        {"address", Value(kA)}});
    EXPECT_EQ(H::answerFields(record), (H::AnswerFields{"07", "00", "1D"}));
}

// The second address of a list gets channel 2 even when only it is new; the first is only
// asked to connect again. Nothing that is not a system ID is connected.
TEST_F(HubTest, ConnectMakesAnEngineOnlyForANewSystemID) {
    auto devB = addDevice(kB);
    connect({kA});
    hub().BLeConnect({kA, kB});
    EXPECT_EQ(hub().registeredAddresses(), (H::Addresses{kA, kB}));
    EXPECT_EQ(hub().ArrayDevices(kB)->DeviceInfo.kanal, 2);
    EXPECT_EQ(texts(H::kForMain), (std::vector<std::string>{"ForMain|DEVICESTATUS|Connect Request OK!"}));  // B's
    for (const char* bad : {"", "00:00:00:00:00:00", "C4:7F:51:0A:23", "C4:7F:51:0A:23:9E:", "C4-7F-51-0A-23-9E",
                            " C4:7F:51:0A:23:9E", "C4:7F:51:0A:23:9G", "C4:7F:51:0A:23:9E\n"}) {
        EXPECT_FALSE(H::isSystemID(bad)) << bad;
        hub().BLeConnect({bad});
    }
    EXPECT_EQ(hub().registeredAddresses(), (H::Addresses{kA, kB}));
    EXPECT_TRUE(H::isSystemID("c4:7f:51:0a:23:9e"));
}

TEST_F(HubTest, DisconnectAsksOnlyConnectedDevices) {
    connect({kA});
    hub().BLeConnect({kC});  // not to be found: never connected
    radio->clearCalls();
    heard.clear();
    hub().BLeDisconnect({kC});
    EXPECT_EQ(radioCalls("disconnect"), 0);
    EXPECT_FALSE(hub().blnConnect);
    hub().BLeDisconnect({kA, kC});
    EXPECT_EQ(radioCalls("disconnect"), 1);
    const auto status = records(H::kServiceSym, H::DEVICESTATUS);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].get("value").asText(), H::DISCONNECTANDCLOSE);
    EXPECT_EQ(status[0].get("address").asText(), kA);
}

// As the connection screen closes after a disconnect: its close request is set before it asks
// for the disconnect, whose report comes at once, and it closes the link of the address that
// reported. The adapter's close then releases every engine, also one of an earlier address.
TEST_F(HubTest, CloseAfterDisconnectClosesTheReportingLinkAndReleasesEveryEngine) {
    auto devB = addDevice(kB);
    addDevice(kC);
    connect({kA, kB});
    hub().macAdress_str = kC;  // the connect button chose another device A
    hub().BLeConnect({kC});
    advance(3000);
    EXPECT_EQ(hub().registeredAddresses(), (H::Addresses{kA, kB, kC}));
    bool closeRequest = false;
    hub().signal.add([&](const std::string&, const Value& r) {
        if (r.get("value").asText() == H::DISCONNECTANDCLOSE && closeRequest) {
            closeRequest = false;
            hub().BLeClose(r.get("address").asText());
        }
    });
    radio->clearCalls();
    heard.clear();
    closeRequest = true;
    hub().BLeDisconnect({kB});
    ASSERT_EQ(radioCalls("close"), 1);
    EXPECT_EQ(radio->calls().back().arg.asText(), kB);
    advance(500);
    EXPECT_EQ(count(H::kServiceSym, H::DEVICESTATUS, H::GATT_CLOSED), 1);
    EXPECT_TRUE(hub().registeredAddresses().empty());
    EXPECT_EQ(core().signal.numListeners(), 1u);  // the hub alone

    // Without a device A the hub closes nothing.
    hub().macAdress_str.clear();
    radio->clearCalls();
    hub().BLeClose();
    EXPECT_EQ(radioCalls("close"), 0);
}

TEST_F(HubTest, ScanStartByWhatIsStored) {
    initialize();
    // No address stored: a scan for a first device, with the registry emptied; a second
    // start while it runs stops it.
    hub().BLeConnect({kA});
    hub().BLeStartScan();
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::STARTSCANADR_00);
    EXPECT_TRUE(hub().registeredAddresses().empty());
    advance(50);
    ASSERT_TRUE(hub().blnScanActive());
    hub().BLeStartScan();
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::STOPSCAN);
    advance(100);
    EXPECT_FALSE(hub().blnScanActive());
    EXPECT_EQ(radioCalls("startscan"), 1);
    EXPECT_EQ(radioCalls("stopscan"), 1);

    // An address stored, no scan evaluated yet: a scan for the stored devices.
    settings().setAddress(kA);
    hub().reKonnekt(true);
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::STARTSCANADR_XX);
    EXPECT_EQ(radioCalls("startscan"), 2);
}

// After a swapped start (the stored B device used alone) a new start connects the stored B
// device again, without a scan; two devices are connected as stored.
TEST_F(HubTest, StartAfterTheFirstScanConnectsTheStoredDevices) {
    auto devB = addDevice(kB);
    store(kA, kB, 1, 1);
    settings().setKanal(2);
    radio->faults(kA).advertising = false;
    hub().setOS(H::kIos);
    initialize();
    advance(10000);
    ASSERT_TRUE(hub().firstScanDone());
    ASSERT_TRUE(settings().kanalswap());
    ASSERT_EQ(hub().registeredAddresses(), (H::Addresses{kB}));
    hub().macAdress_str = kA;  // as a connect left it
    const int scans = radioCalls("startscan");
    hub().BLeStartScan();
    EXPECT_EQ(radioCalls("startscan"), scans);
    EXPECT_EQ(hub().macAdress_str, kB);
    EXPECT_EQ(hub().registeredAddresses(), (H::Addresses{kB}));

    settings().setModus(2);
    hub().BLeStartScan();
    EXPECT_EQ(hub().macAdress_str, kA);
    EXPECT_EQ(hub().macAdress_B_str, kB);
    EXPECT_EQ(hub().registeredAddresses(), (H::Addresses{kB, kA}));
    EXPECT_EQ(hub().ArrayDevices(kA)->DeviceInfo.kanal, 1);
}

TEST_F(HubTest, AdapterSwitchedOffAndOn) {
    store(kA, "", 1, 1);
    settings().setKanal(1);
    hub().setOS(H::kAndroid);
    initialize();
    advance(4000);  // scanned, found, connected
    ASSERT_TRUE(hub().ArrayDevices(kA) && hub().ArrayDevices(kA)->DeviceInfo.connected);
    heard.clear();
    radio->clearCalls();
    radio->setAdapterEnabled(false);
    advance(10);
    // The link loss goes to the controller; the hub asks for the adapter to be switched on.
    EXPECT_EQ(count(H::kForMain, H::GATT, H::GATT_DISCONNECTED), 1);
    EXPECT_EQ(count(H::kServiceSym, H::BLEERRORS, H::NOTENABLED), 1);
    EXPECT_EQ(radioCalls("enable"), 1);
    advance(4000);
    EXPECT_TRUE(radio->adapterEnabled());
    // Switched on again: the stored device is connected without a scan.
    EXPECT_EQ(radioCalls("startscan"), 0);
    EXPECT_TRUE(hub().ArrayDevices(kA)->DeviceInfo.connected);
    EXPECT_EQ(count(H::kForMain, H::CHARACTERISTICREADNOTIFYHANDLER, H::GATT_CONNECTED), 1);
}

TEST_F(HubTest, AdapterOffStartsNoScan) {
    initialize();
    radio->setAdapterEnabled(false);
    advance(10);
    radio->setUserAcceptsEnable(false);
    radio->clearCalls();
    heard.clear();
    hub().BLeStartScan();
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::NOTENABLED);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ServiceSym|BLEERRORS|NOTENABLED"}));
    EXPECT_EQ(radioCalls("startscan"), 0);
    EXPECT_EQ(radioCalls("enable"), 1);
}

TEST_F(HubTest, ReadinessOfTheExtensionByPlatform) {
    initialize();  // no platform word yet: only the status
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::ANEINITOK);
    EXPECT_EQ(radioCalls("startscan"), 0);
    hub().setOS(H::kIos);
    hub().BLeInitialize();  // ready at once: the scan follows
    EXPECT_EQ(radioCalls("startscan"), 1);
}

TEST_F(HubTest, FailedInitialisationIsReported) {
    service_sym_handler::resetInstance();
    bluetoothCore::resetInstance();
    ZAVUde::forgetContext();
    bool failToMake = true;
    failingBluetoothExtension(failToMake);
    hub().signal.add([this](const std::string& c, const Value& m) { heard.push_back({c, m}); });
    hub().setOS(H::kAndroid);
    hub().BLeInitialize();
    advance(10);
    ASSERT_EQ(texts(), (std::vector<std::string>{"ServiceSym|BLEERRORS|ANEINITNOK"}));
    EXPECT_EQ(heard[0].record.get("error").asText(), ZAVUde::kNotInitialized);
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::ANEINITNOK);
    failToMake = false;
    hub().BLeInitialize();
    advance(10);
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::STARTSCANADR_00);
}

TEST_F(HubTest, ParametersAndSteppingOfTheEnginesOfTheMode) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    hub().BLeConnect({kC});  // registered, not a device of the mode
    hub().setDeviceParameter({false, 1, false});
    hub().setStepping(true);
    for (const char* a : {kA, kB}) {
        EXPECT_FALSE(hub().ArrayDevices(a)->DeviceInfo.para_bltScan) << a;
        EXPECT_FALSE(hub().ArrayDevices(a)->DeviceInfo.para_RECONNECT) << a;
        EXPECT_TRUE(hub().ArrayDevices(a)->DeviceInfo.stepping) << a;
    }
    EXPECT_TRUE(hub().ArrayDevices(kC)->DeviceInfo.para_bltScan);
    EXPECT_FALSE(hub().ArrayDevices(kC)->DeviceInfo.stepping);
}

}  // namespace
}  // namespace mivra::test
