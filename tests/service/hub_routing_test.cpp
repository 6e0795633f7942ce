// The hub's routing of the engines' and the core's reports: the combined answer message of
// one and two devices, the folds that carry edges only, readiness and firmware, the upload's
// messages, the reconnect-limit latch, time-outs, errors, and engines released from inside
// their own reports.
#include "hub_fixture.h"

namespace mivra::test {
namespace {

TEST_F(HubTest, OneDeviceAnswerGoesUpAsDeviceA) {
    connect({kA});
    hub().ReadMesswerte({kA});
    advance(200);
    const auto answers = records(H::kServiceSym, H::READMESSWERTE);
    ASSERT_EQ(answers.size(), 1u);
    const Value& m = answers[0];
    EXPECT_EQ(m.keys(), (std::vector<std::string>{"key", H::kDeviceA, H::kProtokollError}));
    EXPECT_EQ(m.get(H::kDeviceA).get("address").asText(), kA);
    EXPECT_EQ(m.get(H::kDeviceA).get("value").at(0).asText(), "03");
    EXPECT_FALSE(m.get(H::kProtokollError).asBool(true));
    // The record is the one the hub keeps as A's last answer, unchanged.
    EXPECT_TRUE(m.get(H::kDeviceA).sameAs(hub().objA()));

    // With one device the answer goes up whatever its address; a protocol error shows.
    hub().macAdress_str = kC;
    hub().ArrayDevices(kA)->DeviceInfo.protokoll_error = true;
    heard.clear();
    hub().GeneratorStop({kA});
    advance(200);
    const auto stops = records(H::kServiceSym, H::STOPGENERATOR);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].get(H::kDeviceA).get("address").asText(), kA);
    EXPECT_TRUE(stops[0].get(H::kProtokollError).asBool());
}

TEST_F(HubTest, TwoDevicesReleaseOneMessageOnceNeitherIsPending) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    devB->setAnswerDelay(300);
    hub().ReadMesswerte({kA, kB});
    advance(100);
    EXPECT_TRUE(records(H::kServiceSym, H::READMESSWERTE).empty());  // A answered, B is pending
    hub().GeneratorStop({kA});
    advance(100);
    EXPECT_EQ(hub().objA().get("key").asText(), H::STOPGENERATOR);
    EXPECT_TRUE(records(H::kServiceSym, H::STOPGENERATOR).empty());
    advance(400);
    // B's answer releases one message under its key, with the last answer of each device.
    // (A device's answer is preceded by its pending report.)
    ASSERT_EQ(texts(H::kServiceSym), (std::vector<std::string>{"ServiceSym|PENDING|true", "ServiceSym|PENDING|false",
                                                               "ServiceSym|READMESSWERTE"}));
    const Value m = records(H::kServiceSym, H::READMESSWERTE)[0];
    EXPECT_EQ(m.get(H::kDeviceA).get("key").asText(), H::STOPGENERATOR);
    EXPECT_EQ(m.get(H::kDeviceB).get("key").asText(), H::READMESSWERTE);
    EXPECT_EQ(m.get(H::kDeviceB).get("address").asText(), kB);
}

TEST_F(HubTest, TwoDeviceMessageBeforeBAnsweredCarriesAnEmptyRecord) {
    connect({kA});
    settings().setModus(2);
    hub().macAdress_B_str = kB;  // no engine: counts as not pending
    hub().ReadMesswerte({kA});
    advance(200);
    const auto answers = records(H::kServiceSym, H::READMESSWERTE);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].get(H::kDeviceB).isRecord());
    EXPECT_TRUE(answers[0].get(H::kDeviceB).keys().empty());
    EXPECT_EQ(answers[0].get(H::kDeviceA).get("address").asText(), kA);
}

TEST_F(HubTest, OtherModusSendsNoAnswerButStillTheFoldsGoingDown) {
    connect({kA});
    settings().setModus(0);
    hub().blnIsPending = true;
    hub().ReadMesswerte({kA});
    advance(200);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ServiceSym|PENDING|false"}));
}

// Pending and two-phase folds: one message per edge of the fold over both devices, not one
// per device report.
TEST_F(HubTest, FoldsCarryEdgesOnly) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    devB->setAnswerDelay(200);
    auto values = [this](const std::string& key) {
        std::vector<std::string> out;
        for (const auto& r : records(H::kServiceSym, key)) {
            EXPECT_EQ(r.get("address").asText(), "");
            out.push_back(r.get("value").toString());
        }
        return out;
    };
    for (int round = 0; round < 2; ++round) {
        hub().ReadMesswerte({kA, kB});
        advance(500);
    }
    EXPECT_EQ(values(H::PENDING), (std::vector<std::string>{"true", "false", "true", "false"}));

    // Each phase of an intensity step goes out on both devices: the fold still alternates.
    heard.clear();
    hub().InkrementIntensitaet({kA, kB});
    EXPECT_TRUE(hub().blnIsPending);
    advance(1000);
    EXPECT_EQ(values(H::SEQUENZRUNNING), (std::vector<std::string>{"true", "false"}));
    const auto pending = values(H::PENDING);
    ASSERT_FALSE(pending.empty());
    for (std::size_t i = 0; i < pending.size(); ++i) EXPECT_EQ(pending[i], i % 2 ? "false" : "true") << i;
    EXPECT_EQ(pending.back(), "false");
    EXPECT_FALSE(hub().blnIsPending);
    EXPECT_FALSE(hub().blnSequenzRunning());
}

TEST_F(HubTest, ReadinessAndFirmwareWaitForBothDevices) {
    auto devB = addDevice(kB);
    store(kA, kB, 2, 2);
    hub().macAdress_str = kA;
    hub().macAdress_B_str = kB;
    initialize();
    radio->latency(kB).connect = 1000;
    hub().BLeConnect({kA, kB});
    EXPECT_TRUE(hub().blnConnect);
    EXPECT_EQ(count(H::kForMain, H::DEVICESTATUS, H::CONNECT_REQUEST_OK), 2);
    hub().blnConnect = false;
    advance(800);  // A is ready and knows its firmware, B is not connected yet
    EXPECT_EQ(count(H::kForMain, H::CHARACTERISTICREADNOTIFYHANDLER), 0);
    EXPECT_EQ(count(H::kForMain, H::FIRMWAREGENERATOR), 0);
    EXPECT_FALSE(hub().blnConnect);
    advance(3000);
    EXPECT_EQ(texts(H::kForMain), (std::vector<std::string>{"ForMain|DEVICESTATUS|Connect Request OK!",
                                                            "ForMain|DEVICESTATUS|Connect Request OK!",
                                                            "ForMain|CHARACTERISTICREADNOTIFYHANDLER|GATT_CONNECTED",
                                                            "ForMain|FIRMWAREGENERATOR|Firmware Generator:"}));
    EXPECT_EQ(records(H::kForMain, H::FIRMWAREGENERATOR)[0].get("address").asText(), kB);
    EXPECT_TRUE(hub().blnConnect);
}

TEST_F(HubTest, LinkLossIsReportedAndACommandReconnects) {
    connect({kA});
    devA->powerOff();
    advance(200);
    EXPECT_EQ(texts(H::kForMain), (std::vector<std::string>{"ForMain|GATT|GATT_DISCONNECTED"}));
    EXPECT_EQ(records(H::kForMain, H::GATT)[0].keys(), (std::vector<std::string>{"key", "address", "value"}));
    EXPECT_EQ(records(H::kForMain, H::GATT)[0].get("address").asText(), kA);
    EXPECT_FALSE(hub().blnConnect);

    // A command that meets the unconnected engine makes the hub connect it again.
    heard.clear();
    hub().GeneratorHalt({kA});
    EXPECT_EQ(count(H::kForMain, H::DEVICESTATUS, H::CONNECT_REQUEST_OK), 1);
    EXPECT_TRUE(hub().blnConnect);
    advance(3000);
    EXPECT_TRUE(hub().ArrayDevices(kA)->DeviceInfo.connected);
    EXPECT_EQ(count(H::kForMain, H::CHARACTERISTICREADNOTIFYHANDLER, H::GATT_CONNECTED), 1);
}

// Two devices uploading 4 and 2 steps: "Start Stepping!" once both began, the step numbers of
// the longer upload (also on B's reports), and the generators started once neither is
// stepping, before the report.
TEST_F(HubTest, TwoDeviceUploadStartsBothGeneratorsOnce) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    catalogue->stepsA = stepsOf(4);
    catalogue->stepsB = stepsOf(2);
    hub().numMaxSteps = 4;
    bool bothSent = false;
    hub().signal.add([&](const std::string&, const Value& r) {
        if (r.get("key").asText() == H::STEPPINGENDE)
            bothSent = hub().ArrayDevices(kA)->inFlight() && hub().ArrayDevices(kB)->inFlight();
    });
    const std::size_t fromA = devA->commandCodes().size(), fromB = devB->commandCodes().size();
    hub().writeParameterAndSend({kA, kB}, {parameterRow(9, 4, 4), parameterRow(10, 2, 2)});
    advance(2000);
    EXPECT_EQ(texts(H::kForMain),
              (std::vector<std::string>{"ForMain|STEPPINGSTART|Start Stepping!4", "ForMain|STEPPING|Stepping!2",
                                        "ForMain|STEPPING|Stepping!2", "ForMain|STEPPING|Stepping!3",
                                        "ForMain|STEPPING|Stepping!4",
                                        "ForMain|STEPPINGENDE|Stepping Ende!4"}));
    EXPECT_TRUE(bothSent);
    EXPECT_EQ(codesFrom(*devA, fromA), (std::vector<int>{0x05, 0x12, 0x12, 0x12, 0x12, 0x06}));
    EXPECT_EQ(codesFrom(*devB, fromB), (std::vector<int>{0x05, 0x12, 0x12, 0x06}));
    EXPECT_EQ(count(H::kServiceSym, H::STARTGENERATOR), 1);
}

TEST_F(HubTest, OneDeviceUploadStepsAndStarts) {
    connect({kA});
    catalogue->stepsA = stepsOf(2);
    hub().numMaxSteps = 2;
    hub().writeParameterAndSend({kA}, {parameterRow(9, 4, 2)});
    advance(1000);
    EXPECT_EQ(texts(H::kForMain), (std::vector<std::string>{"ForMain|STEPPINGSTART|Start Stepping!2",
                                                            "ForMain|STEPPING|Stepping!2",
                                                            "ForMain|STEPPINGENDE|Stepping Ende!2"}));
    EXPECT_EQ(count(H::kServiceSym, H::STARTGENERATOR), 1);
    // An aborted upload: the engines of the mode stop stepping and the device is stopped.
    heard.clear();
    catalogue->stepsA = stepsOf(5);
    hub().signal.add([](const std::string&, const Value& r) {
        if (r.get("key").asText() == H::STEPPING) hub().setStepping(false);
    });
    hub().writeParameterAndSend({kA}, {parameterRow(9, 4, 5)});
    advance(1000);
    EXPECT_EQ(count(H::kForMain, H::STEPPINGENDE), 0);
    EXPECT_EQ(count(H::kServiceSym, H::STOPGENERATOR), 1);
}

TEST_F(HubTest, ReconnectLimitIsForwardedOncePerConnect) {
    store(kB, "", 1, 1);
    initialize();
    hub().BLeConnect({kB});  // nowhere to be found
    advance(7000 * 4 + 100);
    EXPECT_EQ(count(H::kForMain, H::CONNECT, H::MAXRECONNECTS), 1);
    hub().reconnectTimerStart({kB});
    advance(7000 * 4 + 100);
    EXPECT_EQ(count(H::kForMain, H::CONNECT, H::MAXRECONNECTS), 1);
    EXPECT_TRUE(hub().blnMaxReconnectFehlerAusgeloest());
    hub().BLeConnect({kB});
    advance(7000 * 4 + 100);
    EXPECT_EQ(count(H::kForMain, H::CONNECT, H::MAXRECONNECTS), 2);
    EXPECT_EQ(records(H::kForMain, H::CONNECT)[0].get("address").asText(), kB);
}

TEST_F(HubTest, TimeoutsGoToTheErrorHandlerThenTheBrokenLinkToMain) {
    connect({kA});
    devA->setSilent(true);
    hub().ReadMesswerte({kA});
    advance(2100 * 3 + 50);
    std::vector<std::string> timeouts;
    for (const auto& [channel, r] : heard)
        if (r.get("key").asText() == H::TIMEOUT) timeouts.push_back(text(channel, r) + "|" + r.get("address").asText());
    const std::string at = std::string("|") + kA;
    EXPECT_EQ(timeouts, (std::vector<std::string>{"Errorhandler|TIMEOUT|Timeout Timer Single Prot!" + at,
                                                  "Errorhandler|TIMEOUT|Timeout Timer Single Prot!" + at,
                                                  "Errorhandler|TIMEOUT|Timeout Timer Single Prot Full!" + at,
                                                  "ForMain|TIMEOUT|Verbindung_defekt!" + at}));
}

TEST_F(HubTest, GivenUpIntensityStepGoesToTheController) {
    connect({kA});
    devA->dropAnswers(1);
    hub().InkrementIntensitaet({kA});
    advance(2500);
    const auto unchanged = records(H::kForMain, H::INTENSITYUNCHANGED);
    ASSERT_EQ(unchanged.size(), 1u);
    EXPECT_EQ(unchanged[0].get("address").asText(), kA);
    EXPECT_FALSE(hub().blnIsPending);  // the next step may go
}

TEST_F(HubTest, BluetoothErrorsArePassedOnUnchanged) {
    connect({kA});
    radio->raiseError("CONNECTION_ERROR", kA, platform::SimError{"ANY", 133, 0});
    advance(10);
    const auto errors = records(H::kServiceSym, H::BLEERRORS);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].get("value").asText(), H::DISCONNECTANDCLOSE);
    EXPECT_EQ(errors[0].get("address").asText(), kA);
    const auto objects = records(H::kForMain, H::BLEERRORS_OBJ);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].get("value").get("state").asInt(), 133);
}

// An engine that reports its link closed is released by the hub, and a listener may act on
// the report (here: a scan for a first device, which releases every engine); the engines end
// on a later turn, never inside their own report (the sanitizer build checks).
TEST_F(HubTest, ClosedEngineIsReleasedAfterItsReport) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    settings().setAddress(MySharedObject::kNoDevice);
    const auto listeners = core().signal.numListeners();
    device* a = hub().ArrayDevices(kA);
    bool aliveInReport = false;
    hub().signal.add([&](const std::string&, const Value& r) {
        if (r.get("value").asText() != H::GATT_CLOSED) return;
        hub().BLeStartScan();
        aliveInReport = a->initialised();  // out of the registry, not yet ended
    });
    radio->dropLink(kA, "CLOSED");
    advance(10);
    EXPECT_TRUE(aliveInReport);
    EXPECT_EQ(count(H::kServiceSym, H::DEVICESTATUS, H::GATT_CLOSED), 1);
    EXPECT_TRUE(hub().registeredAddresses().empty());
    EXPECT_EQ(core().signal.numListeners(), listeners - 2);  // both engines left the core
}

TEST_F(HubTest, CloseReportOfAnAddressWithoutAnEngineOnlySendsTheMessage) {
    connect({kA});
    hub().ArrayDevices(kA)->signal.dispatch(
        device::kChannel, Value::record({{"key", Value(H::GATT)}, {"value", Value(H::GATT_CLOSED)}, {"address", Value(kC)}}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"ServiceSym|DEVICESTATUS|GATT_CLOSED"}));
    EXPECT_TRUE(hub().ArrayDevices(kA));
}

// The watchdog's limit report comes from inside the engine's own timer: a listener that then
// empties the registry must not end the engine (and its timer) there.
TEST_F(HubTest, EngineReleasedFromItsOwnTimerLivesUntilTheNextTurn) {
    initialize();
    hub().BLeConnect({kB});
    device* b = hub().ArrayDevices(kB);
    bool aliveInReport = false;
    hub().signal.add([&](const std::string&, const Value& r) {
        if (r.get("value").asText() != H::MAXRECONNECTS) return;
        hub().BLeStartScan();
        aliveInReport = b->initialised();
    });
    advance(7000 * 4 + 100);
    EXPECT_TRUE(aliveInReport);
    EXPECT_EQ(count(H::kForMain, H::CONNECT, H::MAXRECONNECTS), 1);
    EXPECT_TRUE(hub().registeredAddresses().empty());
    advance(7000 * 2);
}

}  // namespace
}  // namespace mivra::test
