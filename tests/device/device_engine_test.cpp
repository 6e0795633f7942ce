// The device engine against the simulated therapy device: connection, answers, upload,
// generator control, intensity, time-outs, watchdog and error policy.
#include <gtest/gtest.h>

#include "device/answers.h"
#include "device_fixture.h"

namespace mivra::test {
namespace {

std::vector<std::string> keysOf(const std::vector<Value>& reports) {
    std::vector<std::string> out;
    for (const auto& r : reports) out.push_back(r.get("key").asText() + ":" + r.get("value").toString());
    return out;
}

TEST_F(DeviceTest, ConnectionSequenceReachesTheFirstMeasuredValues) {
    hub->BLeConnect({kA});
    advance(3000);
    const auto keys = keysOf(hub->reports());
    // The engine's own reports, in the order of the sequence.
    const std::vector<std::string> expected = {"DEVICESTATUS:CONNECT",
                                               "CHARACTERISTICREADNOTIFYHANDLER:GATT_CONNECTED",
                                               "READFIRMWAREBT:TRUE",
                                               "PENDING:true",
                                               "PENDING:false",
                                               "FIRMWAREGENERATOR:230",
                                               "PENDING:true",
                                               "PENDING:false",
                                               "PENDING:true",
                                               "PENDING:false"};
    ASSERT_GE(keys.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(keys[i], expected[i]) << i;
    EXPECT_EQ(hub->reports()[expected.size()].get("key").asText(), device::READMESSWERTE);

    const device& d = engine();
    EXPECT_TRUE(d.DeviceInfo.connected);
    EXPECT_TRUE(d.DeviceInfo.servicesAndCharacteristicsOK);
    EXPECT_EQ(d.DeviceInfo.firmware, sim::SimDevice::kDefaultFirmware);
    EXPECT_EQ(d.DeviceInfo.generatorfirmware, "230");
    EXPECT_EQ(d.DeviceInfo.akkustatus, 80);
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::READMESSWERTE);
    EXPECT_EQ(devA->commandCodes(), (std::vector<int>{0x0B, 0x0E, 0x03}));
    // Channel 1 hands the device identity to the catalogue store: 14 pieces from the random read.
    ASSERT_EQ(catalogue->sent.size(), 1u);
    EXPECT_EQ(catalogue->sent[0].first, kA);
    EXPECT_EQ(catalogue->sent[0].second, randomText(devA->exchanges()[1].answer, kA));
    // The watchdog stopped once notifications were on: nothing more happens.
    const auto before = hub->reports().size();
    advance(30000);
    EXPECT_EQ(hub->reports().size(), before);
}

TEST_F(DeviceTest, ConnectWhileConnectedOnlyReports) {
    connectAll({kA});
    hub->clearReports();
    engine().connect(true);
    EXPECT_EQ(keysOf(hub->reports()), (std::vector<std::string>{"DEVICESTATUS:CONNECTED"}));
    advance(8000);
    EXPECT_EQ(hub->count(device::SEQUENZRUNNING), 0);  // no watchdog was started
}

TEST_F(DeviceTest, ChannelTwoHandsNoIdentityAndSwapUsesTheStoredAddress) {
    auto devB = addDevice(kB);
    hub->BLeConnect({kA, kB});
    for (const char* a : {kA, kB}) {
        engine(a).SwapAdresse("AA:AA:AA:AA:AA:AA");
        engine(a).kanalSwap(true);
    }
    advance(3000);
    EXPECT_EQ(hub->count(device::READMESSWERTE, "", kB), 1);
    ASSERT_EQ(catalogue->sent.size(), 1u);
    EXPECT_EQ(catalogue->sent[0].first, "AA:AA:AA:AA:AA:AA");
}

// Each row spoils the answer to one "Read Messwerte" in one way. A spoilt answer ends
// nothing: the read stays in flight and pending until its time-out gives it up, and the
// token counter tells whether the answer reached the token check.
TEST_F(DeviceTest, SpoiltAnswersAreDroppedAndTheReadIsGivenUpAtItsTimeout) {
    connectAll({kA});
    struct Row {
        const char* name;
        std::function<void(sim::SimDevice&)> spoil;
        int tokenStep;  // the counter's advance over the answer
    };
    const Row rows[] = {
        {"good", [](sim::SimDevice&) {}, 2},
        {"crc verdict", [](sim::SimDevice& d) { d.corruptAnswers(1); }, 0},
        {"check nibble", [](sim::SimDevice& d) { d.answerNextWithWrongNibble(); }, 0},
        {"error frame", [](sim::SimDevice& d) { d.answerNextWithErrorFrame(); }, 0},
        {"token", [](sim::SimDevice& d) { d.answerNextWithWrongToken(); }, 1},
    };
    for (const auto& r : rows) {
        const bool good = r.tokenStep == 2;
        const int before = engine().tokenMaster();
        hub->clearReports();
        r.spoil(*devA);
        engine().ReadMesswerte();
        advance(200);
        EXPECT_EQ(engine().tokenMaster(), before + r.tokenStep) << r.name;
        EXPECT_EQ(hub->count(device::PENDING, "false"), good ? 1 : 0) << r.name;
        EXPECT_EQ(engine().inFlight(), !good) << r.name;
        EXPECT_EQ(hub->count(device::READMESSWERTE), good ? 1 : 0) << r.name;
        // The time-out gives a spoilt read up once it has waited a whole period (the time-out
        // runs on from the row before, so that may take a second expiry).
        advance(4400);
        EXPECT_EQ(hub->count(device::PENDING, "false"), 1) << r.name;
        EXPECT_FALSE(engine().inFlight()) << r.name;
        // The next command never carries the token of the read given up.
        if (!good) {
            EXPECT_NE(engine().tokenMaster(), before) << r.name;
        }
    }
    // After the token mismatch the counter is odd: the next command carries it, and the
    // device's answer (that value plus one) is taken.
    const int odd = engine().tokenMaster();
    ASSERT_EQ(odd % 2, 1);
    hub->clearReports();
    engine().ReadMesswerte();
    advance(200);
    EXPECT_EQ(tokenOf(devA->exchanges().back().command), odd);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 1);
    EXPECT_EQ(engine().tokenMaster(), odd + 2);
}

// A halt, continue or stop whose answer fails a check lets no poll out in its place and ends
// in the time-out report; then the poll runs again.
TEST_F(DeviceTest, SpoiltAnswerOfAStopLetsNoPollOutAndTimesOut) {
    connectAll({kA});
    hub->writeParameterAndSend({kA}, {parameterRow(42, 10)});
    advance(500);
    engine().SetMesswerteTimerAndStart(0);
    advance(1900);  // a poll has just been answered
    const std::size_t from = devA->exchanges().size();
    hub->clearReports();
    devA->answerNextWithWrongToken();
    engine().GeneratorStop();
    advance(2000);
    EXPECT_EQ(codesFrom(*devA, from), (std::vector<int>{0x07}));  // no poll went out meanwhile
    EXPECT_TRUE(engine().DeviceInfo.pending);
    advance(200);
    EXPECT_EQ(hub->count(device::TIMEOUT, device::TIMERSINGLEPROTCAMEREPEATS), 1);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 0);
    // The poll goes again and reads what the device did.
    advance(2500);
    EXPECT_EQ(engine().DeviceInfo.mivraStatus, 0);
    const auto codes = devA->commandCodes();
    EXPECT_EQ(std::count(codes.begin() + static_cast<long>(from), codes.end(), 0x07), 1);  // not repeated
}

// Local trace lines carry the method's trace number, its name and the device address.
TEST_F(DeviceTest, LocalTraceLinesCarryTheMethodsNumber) {
    connectAll({kA});
    std::vector<std::string> lines;
    auto& trace = UserTrace::getInstance();
    trace.setConsole(true);
    trace.setConsoleSink([&lines](const std::string& l) { lines.push_back(l); });
    engine().setLocalTrace(true);
    core().signal.dispatch(kA, Value::record({{"key", Value(bluetoothCore::CLOSEREQUEST)}, {"value", Value("TRUE")}}));
    devA->answerNextWithWrongToken();
    engine().ReadMesswerte();
    advance(200);
    engine().setLocalTrace(false);
    trace.setConsoleSink(nullptr);
    trace.setConsole(false);
    auto has = [&lines](const std::string& tag, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(tag + " >> " + text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("97.33 device_package device.handleSender/" + std::string(kA), "CLOSEREQUEST TRUE"));
    EXPECT_TRUE(has("97.34 device_package device.handleData/" + std::string(kA), "Token != "));
}

TEST_F(DeviceTest, TokenWrapsPastTokenEnd) {
    connectAll({kA});
    engine().setTokenMaster(TOKENEND);
    engine().ReadMesswerte();
    advance(200);
    EXPECT_EQ(tokenOf(devA->exchanges().back().command), TOKENEND);
    EXPECT_EQ(engine().tokenMaster(), TOKENSTART);
    engine().ReadMesswerte();
    advance(200);
    EXPECT_EQ(tokenOf(devA->exchanges().back().command), TOKENSTART);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 3);
}

TEST_F(DeviceTest, ProgrammeWithoutStepsIsUploadedAndStarted) {
    connectAll({kA});
    hub->clearReports();
    hub->writeParameterAndSend({kA}, {parameterRow(42, 1)});
    advance(500);
    EXPECT_EQ(codesFrom(*devA, 3), (std::vector<int>{0x05, 0x06}));
    ASSERT_EQ(hub->count(device::STARTGENERATOR), 1);
    EXPECT_EQ(hub->count(device::STEPPINGSTART), 0);
    const device& d = engine();
    EXPECT_EQ(d.DeviceInfo.mivraStatus, 1);
    ASSERT_EQ(d.DeviceInfo.compliance_arr.size(), 7u);
    EXPECT_EQ(d.DeviceInfo.compliance_arr[4], 1);  // the first treatment
    EXPECT_NE(d.DeviceInfo.compliance_arr[0], 0);  // a date
    EXPECT_EQ(devA->protocol().run(loop.now()), sim::SimDeviceProtocol::Run::Running);

    // The measuring poll: remaining seconds count down, byte 9 is the duration in minutes.
    hub->clearReports();
    engine().SetMesswerteTimerAndStart(0);
    advance(4100);
    const auto reads = hub->reportsOf(device::READMESSWERTE);
    ASSERT_EQ(reads.size(), 2u);
    auto bytesOf = [](const Value& r) {
        Frame f{};
        for (std::size_t i = 0; i < kFrameSize; ++i) f[i] = static_cast<std::uint8_t>(std::stoi(r.get("value").at(i).asText(), nullptr, 16));
        return f;
    };
    const Messwerte m1 = parseMesswerte(bytesOf(reads[0]));
    const Messwerte m2 = parseMesswerte(bytesOf(reads[1]));
    EXPECT_GT(m1[messwert::kRestzeit], m2[messwert::kRestzeit]);
    EXPECT_LE(m1[messwert::kRestzeit], 60);
    EXPECT_EQ(m1[messwert::kByte9], 1);
    EXPECT_EQ(m1[messwert::kProgrammNr], 42);
    EXPECT_DOUBLE_EQ(m1[messwert::kFrequenz], 100.0);

    // The programme ends on the device: generator status 0 stops the poll, and the record
    // no longer shows it running.
    advance(70000);
    EXPECT_EQ(devA->protocol().run(loop.now()), sim::SimDeviceProtocol::Run::Idle);
    EXPECT_EQ(engine().DeviceInfo.mivraStatus, 0);
    const auto n = hub->count(device::READMESSWERTE);
    advance(10000);
    EXPECT_EQ(hub->count(device::READMESSWERTE), n);
}

TEST_F(DeviceTest, ProgrammeWithStepsIsUploadedThenStarted) {
    connectAll({kA});
    startGeneratorAfterUpload();
    catalogue->stepsA = stepsOf(3, 0x1234);
    hub->clearReports();
    hub->writeParameterAndSend({kA}, {parameterRow(7, 3, 3)});
    advance(1000);
    EXPECT_EQ(keysOf(hub->reportsOf(device::STEPPINGSTART)), (std::vector<std::string>{"STEPPINGSTART:3"}));
    EXPECT_EQ(keysOf(hub->reportsOf(device::STEPPING)), (std::vector<std::string>{"STEPPING:2", "STEPPING:3"}));
    EXPECT_EQ(keysOf(hub->reportsOf(device::STEPPINGENDE)), (std::vector<std::string>{"STEPPINGENDE:3"}));
    EXPECT_EQ(hub->count(device::STARTGENERATOR), 1);
    EXPECT_EQ(codesFrom(*devA, 3), (std::vector<int>{0x05, 0x12, 0x12, 0x12, 0x06}));
    // The device holds the steps as the catalogue gave them, the check value with the last.
    const auto& steps = devA->protocol().steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].f, 1020);
    EXPECT_EQ(steps[2].d, 602);
    EXPECT_EQ(devA->protocol().lastGesamtCrc(), 0x1234);
    const auto& ex = devA->exchanges();
    EXPECT_EQ(ex[4].command[step_offset::kGesamtCrc], 0);  // not the last step: no check value
    EXPECT_EQ(ex[6].command[step_offset::kGesamtCrc], 0x12);
    EXPECT_FALSE(engine().DeviceInfo.stepping);
    EXPECT_EQ(engine().DeviceInfo.anzahlsteps, 3);
}

TEST_F(DeviceTest, OneStepProgrammeCarriesTheCheckValueInItsOnlyStep) {
    connectAll({kA});
    startGeneratorAfterUpload();
    catalogue->stepsA = stepsOf(1, 0xA55A);
    hub->clearReports();
    hub->writeParameterAndSend({kA}, {parameterRow(7, 1, 1)});
    advance(1000);
    EXPECT_EQ(keysOf(hub->reportsOf(device::STEPPINGSTART)), (std::vector<std::string>{"STEPPINGSTART:1"}));
    EXPECT_EQ(hub->count(device::STEPPING), 0);
    EXPECT_EQ(keysOf(hub->reportsOf(device::STEPPINGENDE)), (std::vector<std::string>{"STEPPINGENDE:1"}));
    EXPECT_EQ(codesFrom(*devA, 3), (std::vector<int>{0x05, 0x12, 0x06}));
    EXPECT_EQ(devA->exchanges()[4].command[step_offset::kGesamtCrc], 0xA5);
    EXPECT_EQ(devA->exchanges()[4].command[step_offset::kGesamtCrc + 1], 0x5A);
    EXPECT_EQ(hub->count(device::STARTGENERATOR), 1);
}

TEST_F(DeviceTest, AbortedUploadEndsWithStop) {
    connectAll({kA});
    catalogue->stepsA = stepsOf(5);
    hub->onReport = [this](const Value& r) {
        if (r.get("key").asText() == "STEPPING" && r.get("value").asInt() == 2) engine().DeviceInfo.stepping = false;
    };
    hub->writeParameterAndSend({kA}, {parameterRow(7, 5, 5)});
    advance(1000);
    EXPECT_EQ(hub->count(device::STEPPINGENDE), 0);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 1);
    EXPECT_EQ(codesFrom(*devA, 3), (std::vector<int>{0x05, 0x12, 0x12, 0x07}));
}

TEST_F(DeviceTest, HaltContinueStop) {
    connectAll({kA});
    hub->writeParameterAndSend({kA}, {parameterRow(42, 10)});
    advance(500);
    engine().GeneratorHalt();
    advance(200);
    EXPECT_EQ(hub->count(device::HALTGENERATOR), 1);
    EXPECT_EQ(engine().DeviceInfo.mivraStatus, 2);
    EXPECT_EQ(engine().DeviceInfo.generatorStatus, device::GEN_ANGEHALTEN);
    EXPECT_EQ(devA->protocol().run(loop.now()), sim::SimDeviceProtocol::Run::Halted);
    // A halted device's measured values show status 3: the poll stops, the state stays halted.
    engine().ReadMesswerte();
    advance(200);
    EXPECT_EQ(engine().DeviceInfo.mivraStatus, 2);

    engine().GeneratorWeiter();
    advance(200);
    EXPECT_EQ(hub->count(device::WEITERGENERATOR), 1);
    EXPECT_EQ(devA->protocol().run(loop.now()), sim::SimDeviceProtocol::Run::Running);

    engine().GeneratorStop();
    advance(200);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 1);
    EXPECT_EQ(engine().DeviceInfo.mivraStatus, 0);
    // Stop is answered when idle too.
    engine().GeneratorStop();
    advance(200);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 2);
    EXPECT_EQ(hub->count(device::TIMEOUT), 0);
}

TEST_F(DeviceTest, IntensityUpAndDownInTwoPhases) {
    connectAll({kA});
    hub->writeParameterAndSend({kA}, {parameterRow(42, 10, 0, 20)});
    advance(500);
    engine().SetMesswerteTimerAndStart(0);
    for (const bool up : {true, false, false}) {
        hub->clearReports();
        const std::size_t from = devA->exchanges().size();
        const int amplitude = devA->protocol().amplitude();
        if (up)
            engine().increment();
        else
            engine().decrement();
        EXPECT_TRUE(engine().DeviceInfo.pending);
        EXPECT_TRUE(engine().DeviceInfo.sequenzRunning);
        advance(300);
        const std::string answer = up ? device::INKREMENTANTWORT : device::DEKREMENTANTWORT;
        ASSERT_EQ(hub->count(answer), 1);
        EXPECT_EQ(hub->reportsOf(answer)[0].get("value").at(16).asText(), "02");
        // The first phase's answer carries the intensity the change leads to.
        EXPECT_EQ(hub->reportsOf(answer)[0].get("value").at(intensity_offset::kIntensity).asText(),
                  hexByte(static_cast<std::uint8_t>(amplitude + (up ? 1 : -1))));
        EXPECT_EQ(keysOf(hub->reportsOf(device::SEQUENZRUNNING)),
                  (std::vector<std::string>{"SEQUENZRUNNING:true", "SEQUENZRUNNING:false"}));
        EXPECT_FALSE(engine().DeviceInfo.sequenzRunning);
        EXPECT_EQ(devA->protocol().amplitude(), amplitude + (up ? 1 : -1));
        // Phase 1, then the same command with phase 3.
        const auto& ex = devA->exchanges();
        ASSERT_GE(ex.size(), from + 2);
        EXPECT_EQ(ex[from].command[16], 1);
        EXPECT_EQ(ex[from + 1].command[16], 3);
        EXPECT_EQ(ex[from + 1].command[0], up ? 0x0C : 0x0D);
        // The poll runs again after the change.
        advance(2100);
        EXPECT_GE(hub->count(device::READMESSWERTE), 1);
    }
    EXPECT_EQ(engine().DeviceInfo.amplitude, 19);
    EXPECT_EQ(hub->count(device::TIMEOUT), 0);
}

// Each row spoils one phase of an intensity change. The change is given up and reported as
// one that did not happen, with the intensity last measured; the poll runs again and reads the
// device's real intensity, and nothing is sent twice.
TEST_F(DeviceTest, FailedIntensityPhaseIsReportedAsAChangeThatDidNotHappen) {
    enum Spoil { Drop, Nibble, Refuse, Late };
    struct Row {
        const char* name;
        int phase;  // the phase byte of the frame spoilt: 1 or 3
        Spoil spoil;
        double lateMs = 0;  // how much later than the give-up the answer comes
    };
    const Row rows[] = {{"phase 1 unanswered", 1, Drop},
                        {"phase 1 check nibble", 1, Nibble},
                        {"phase 3 unanswered", 3, Drop},
                        {"phase 3 write refused", 3, Refuse},
                        {"phase 3 answer 50 ms after the give-up", 3, Late, 50},
                        {"phase 3 answer 100 ms after the give-up", 3, Late, 100}};
    connectAll({kA});
    hub->writeParameterAndSend({kA}, {parameterRow(42, 10, 0, 20)});
    advance(500);
    engine().SetMesswerteTimerAndStart(0);
    advance(2100);  // measured values since the start: intensity 20
    for (const auto& r : rows) {
        const double measured = engine().DeviceInfo.amplitude;
        hub->clearReports();
        const std::size_t from = devA->exchanges().size();
        // The fault goes with the phase's frame only (the hook runs before each write).
        engine().onFrameSent = [&](const Frame&, const Frame& plain) {
            radio->faults(kA).refuseWrite = false;
            if (plain[frame_offset::kCode] != code::kInkrement || plain[frame_offset::kPhase] != r.phase) return;
            const std::size_t at = devA->exchanges().size();
            if (r.spoil == Drop) devA->faultAt(at, sim::SimDevice::Fault::Drop);
            if (r.spoil == Nibble) devA->faultAt(at, sim::SimDevice::Fault::WrongNibble);
            if (r.spoil == Late) devA->faultAt(at, sim::SimDevice::Fault::Late, device::kPhaseTimeout + r.lateMs);
            radio->faults(kA).refuseWrite = r.spoil == Refuse;
        };
        engine().increment();
        advance(device::kPhaseTimeout + 100);
        engine().onFrameSent = nullptr;
        EXPECT_EQ(hub->count(device::INTENSITYUNCHANGED), 1) << r.name;
        if (hub->count(device::INTENSITYUNCHANGED) == 1) {
            EXPECT_EQ(hub->reportsOf(device::INTENSITYUNCHANGED)[0].get("value").asNumber(), measured) << r.name;
        }
        EXPECT_EQ(hub->count(device::SEQUENZRUNNING, "false"), 1) << r.name;
        EXPECT_FALSE(engine().DeviceInfo.sequenzRunning) << r.name;
        advance(2500);
        EXPECT_GE(hub->count(device::READMESSWERTE), 1) << r.name;
        EXPECT_EQ(engine().DeviceInfo.amplitude, devA->protocol().amplitude()) << r.name;
        const auto codes = codesFrom(*devA, from);
        EXPECT_LE(std::count(codes.begin(), codes.end(), 0x0C), 2) << r.name;
        EXPECT_EQ(hub->count(device::TIMEOUT), 0) << r.name;
    }
}

// The phase timer gives the change up only while its frame still awaits an answer: not after
// the link went down (the poll stays stopped), and not after a plain answer ended the change.
TEST_F(DeviceTest, PhaseTimerAfterTheExchangeEndedRestartsNothing) {
    connectAll({kA});
    hub->writeParameterAndSend({kA}, {parameterRow(42, 10)});
    advance(500);
    engine().SetMesswerteTimerAndStart(0);
    devA->dropAnswers(1);
    engine().increment();
    advance(50);
    devA->powerOff();
    advance(100);
    ASSERT_EQ(hub->count(device::GATT, device::GATT_DISCONNECTED), 1);
    hub->clearReports();
    advance(10000);
    EXPECT_EQ(hub->count(device::WRITE, device::DISCONNECTED), 0);
    EXPECT_EQ(hub->count(device::PENDING), 0);
}

TEST_F(DeviceTest, PhaseTimerAfterAPlainIntensityAnswerLeavesTheNextFrameInFlight) {
    connectAll({kA});
    devA->setSilent(true);
    engine().increment();
    advance(10);
    // The device takes the change as a plain answer (byte 16 "00").
    Frame plain{};
    plain[0] = 0x0C;
    patchToken(plain, engine().tokenMaster() + 1);
    plain[17] = engine().frameKey().checkByte;
    Frame wire = scramble(plain, engine().frameKey().key);
    masterCrcArray(wire);
    core().signal.dispatch(kA, Value::record({{"key", Value("DATA")},
                                              {"value", Value::record({{"crc", Value(true)},
                                                                       {"hexvalue", Value(toHexText(wire))}})}}));
    ASSERT_EQ(hub->count(device::INKREMENTANTWORT), 1);
    devA->setSilent(false);
    devA->setAnswerDelay(1000);
    advance(1500);
    hub->clearReports();
    engine().ReadMesswerte();
    advance(600);  // the phase timer runs out while the read awaits its answer
    EXPECT_TRUE(engine().inFlight());
    EXPECT_TRUE(engine().DeviceInfo.pending);
    EXPECT_EQ(hub->count(device::PENDING, "false"), 0);
    advance(1000);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 1);
}

TEST_F(DeviceTest, LostAnswerEndsInTheTimeoutReports) {
    connectAll({kA});
    devA->setSilent(true);
    hub->clearReports();
    engine().ReadMesswerte();
    advance(2100 * 3 + 50);
    EXPECT_EQ(keysOf(hub->reportsOf(device::TIMEOUT)),
              (std::vector<std::string>{"TIMEOUT:TIMERSINGLEPROTCAMEREPEATS", "TIMEOUT:TIMERSINGLEPROTCAMEREPEATS",
                                        "TIMEOUT:TIMERSINGLEPROTFULLERROR"}));
    advance(20000);
    EXPECT_EQ(hub->count(device::TIMEOUT), 3);  // the full error holds: nothing more
}

TEST_F(DeviceTest, TimeoutCountRunsAcrossCommands) {
    connectAll({kA});
    devA->dropAnswers(1);
    hub->clearReports();
    engine().ReadMesswerte();
    advance(2150);  // one expiry, then the command is given up
    engine().ReadMesswerte();
    advance(200);   // answered: the time-out is reset, the count is not
    devA->setSilent(true);
    engine().ReadMesswerte();
    advance(2100 * 2 + 50);
    EXPECT_EQ(keysOf(hub->reportsOf(device::TIMEOUT)),
              (std::vector<std::string>{"TIMEOUT:TIMERSINGLEPROTCAMEREPEATS", "TIMEOUT:TIMERSINGLEPROTCAMEREPEATS",
                                        "TIMEOUT:TIMERSINGLEPROTFULLERROR"}));
}

// An answer later than its time-out belongs to a frame given up: the command after it goes
// with a fresh token, and the late answer is dropped without costing that command its answer.
TEST_F(DeviceTest, LateAnswerAfterItsTimeoutIsDroppedAlone) {
    connectAll({kA});
    devA->delayNextAnswer(2150);
    hub->clearReports();
    const int token = engine().tokenMaster();
    engine().ReadMesswerte();
    engine().GeneratorStop();  // waits, and goes when the read is given up
    advance(2150);
    EXPECT_EQ(hub->count(device::TIMEOUT, device::TIMERSINGLEPROTCAMEREPEATS), 1);
    EXPECT_EQ(tokenOf(devA->exchanges().back().command), token + 2);
    advance(1000);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 0);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 1);
    EXPECT_EQ(engine().tokenMaster(), token + 4);
    advance(5000);
    EXPECT_EQ(hub->count(device::TIMEOUT), 1);  // the stop's answer reset the time-out
}

TEST_F(DeviceTest, ReconnectWithCachedServicesRunsTheWholeSequence) {
    connectAll({kA});
    engine().connect(false);
    advance(500);
    hub->clearReports();
    engine().connect(true);
    advance(3000);
    EXPECT_TRUE(core().hasServices(kA));
    EXPECT_EQ(hub->count(device::CHARACTERISTICREADNOTIFYHANDLER), 1);
    EXPECT_EQ(hub->count(device::FIRMWAREGENERATOR), 1);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 1);
    EXPECT_EQ(engine().tokenMaster() % 2, 0);
    advance(20000);
    EXPECT_EQ(hub->count(device::SEQUENZRUNNING), 0);  // no watchdog left running
}

TEST_F(DeviceTest, OneCommandInFlightTheSecondWaits) {
    connectAll({kA});
    devA->setAnswerDelay(300);
    hub->clearReports();
    const std::size_t from = devA->exchanges().size();
    engine().ReadMesswerte();
    engine().GeneratorStop();
    engine().GeneratorHalt();
    EXPECT_TRUE(engine().inFlight());
    EXPECT_EQ(engine().waitingFrames(), 2u);
    advance(200);
    EXPECT_EQ(devA->exchanges().size(), from + 1);  // only the first has reached the device
    advance(2000);
    EXPECT_EQ(codesFrom(*devA, from), (std::vector<int>{0x03, 0x07, 0x08}));
    for (std::size_t i = from; i < devA->exchanges().size(); ++i)
        EXPECT_NE(devA->exchanges()[i].answer[0], 0) << "error frame at " << i;
    EXPECT_EQ(hub->count(device::READMESSWERTE), 1);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 1);
    EXPECT_EQ(hub->count(device::HALTGENERATOR), 1);
    EXPECT_EQ(hub->count(device::TIMEOUT), 0);
}

TEST_F(DeviceTest, AWaitingCommandGoesWhenTheFirstTimesOut) {
    connectAll({kA});
    devA->dropAnswers(1);
    hub->clearReports();
    engine().ReadMesswerte();
    engine().GeneratorStop();
    advance(2000);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 0);
    advance(400);
    EXPECT_EQ(hub->count(device::TIMEOUT), 1);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 1);
}

// A single time-out still running from a lost command does not free the line while a phase
// of an intensity change is in flight (the phases have timers of their own).
TEST_F(DeviceTest, SingleTimeoutLeavesAPhaseFrameInFlight) {
    connectAll({kA});
    devA->dropAnswers(1);
    hub->clearReports();
    engine().ReadMesswerte();
    advance(2150);  // first expiry: the read is given up, the time-out runs on
    ASSERT_EQ(hub->count(device::TIMEOUT), 1);
    devA->setAnswerDelay(1900);
    engine().increment();
    engine().GeneratorStop();
    ASSERT_EQ(engine().waitingFrames(), 1u);
    advance(2100);  // the second expiry comes while phase 3 awaits its answer
    ASSERT_EQ(hub->count(device::TIMEOUT), 2);
    EXPECT_EQ(codesFrom(*devA, 3), (std::vector<int>{0x03, 0x0C, 0x0C}));
    EXPECT_EQ(engine().waitingFrames(), 1u);
    advance(6000);
    const auto codes = codesFrom(*devA, 3);
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 4), (std::vector<int>{0x03, 0x0C, 0x0C, 0x07}));
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 1);
    EXPECT_EQ(hub->count(device::SEQUENZRUNNING, "false"), 1);
}

// The single time-out runs on after it gave a frame up; its next expiry comes soon after a
// later command went out and must not free that command's line (the frame behind it would go
// while the device still works on the first).
TEST_F(DeviceTest, TimeoutOfAnEarlierExchangeLeavesTheNextFrameInFlight) {
    connectAll({kA});
    hub->clearReports();
    devA->dropAnswers(1);
    engine().ReadMesswerte();
    advance(2150);  // given up; the time-out runs on
    ASSERT_FALSE(engine().inFlight());
    advance(1750);
    const std::size_t from = devA->exchanges().size();
    devA->setAnswerDelay(1000);
    engine().ReadMesswerte();
    engine().GeneratorStop();
    advance(300);  // the earlier exchange's time-out expires meanwhile
    ASSERT_EQ(hub->count(device::TIMEOUT), 2);
    EXPECT_TRUE(engine().inFlight());
    EXPECT_EQ(engine().waitingFrames(), 1u);
    advance(3000);
    EXPECT_EQ(codesFrom(*devA, from), (std::vector<int>{0x03, 0x07}));
    for (std::size_t i = from; i < devA->exchanges().size(); ++i)
        EXPECT_NE(devA->exchanges()[i].answer[0], 0) << "error frame at " << i;
    EXPECT_EQ(hub->count(device::READMESSWERTE), 1);
    EXPECT_EQ(hub->count(device::STOPGENERATOR), 1);
}

TEST_F(DeviceTest, ResendOfAFrameWithoutTimeoutDoesNotTakeTheLine) {
    connectAll({kA});
    devA->dropAnswers(2);
    Frame plain{};
    plain[0] = 0x03;
    engine().writeDataEncoded(plain);
    radio->raiseError("WRITE_ERROR", kA, platform::SimError{"WRITE_FAILED", 0, 0});
    advance(300);
    EXPECT_FALSE(engine().inFlight());
    hub->clearReports();
    engine().ReadMesswerte();  // goes at once and is answered
    advance(300);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 1);
}

TEST_F(DeviceTest, SendWhileDisconnectedReportsAndConnectsWhenAsked) {
    connectAll({kA});
    devA->powerOff();
    advance(200);
    EXPECT_EQ(hub->count(device::GATT, device::GATT_DISCONNECTED), 1);
    EXPECT_TRUE(engine().DeviceInfo.disconnect_on_error);
    EXPECT_EQ(engine().DeviceInfo.generatorfirmware, "");
    hub->clearReports();
    engine().GeneratorHalt();
    EXPECT_EQ(hub->count(device::WRITE, device::DISCONNECTED), 1);
    EXPECT_EQ(hub->count(device::DEVICESTATUS), 0);  // the engine does not connect by itself
    hub->BLeConnect({kA});
    EXPECT_EQ(hub->count(device::DEVICESTATUS, device::CONNECT), 1);
    advance(3000);
    EXPECT_TRUE(engine().DeviceInfo.connected);
    EXPECT_EQ(hub->count(device::FIRMWAREGENERATOR), 1);
}

TEST_F(DeviceTest, DisconnectOnCommandIsNoError) {
    connectAll({kA});
    engine().connect(false);
    EXPECT_EQ(hub->count(device::DEVICESTATUS, device::DISCONNECT), 1);
    advance(500);
    EXPECT_EQ(hub->count(device::GATT, device::GATT_DISCONNECTED), 1);
    EXPECT_FALSE(engine().DeviceInfo.disconnect_on_error);
    EXPECT_FALSE(engine().DeviceInfo.connected);
}

TEST_F(DeviceTest, ReconnectWatchdogUpToItsLimit) {
    // A paired device that is nowhere to be found.
    hub->BLeConnect({kB});
    radio->clearCalls();
    advance(7000 * 4 + 100);
    EXPECT_EQ(hub->count(device::CONNECT, device::MAXRECONNECTS_REACHED), 1);
    int connects = 0;
    for (const auto& c : radio->calls()) connects += c.word == "connect";
    EXPECT_EQ(connects, 4);  // one at each expiry, the fourth after the limit's report
    EXPECT_EQ(hub->count(device::SEQUENZRUNNING, "false"), 4);
    EXPECT_EQ(engine(kB).anzahlReconnects(), 4);
    advance(7000 * 3);
    connects = 0;
    for (const auto& c : radio->calls()) connects += c.word == "connect";
    EXPECT_EQ(connects, 4);  // the watchdog stays stopped
}

TEST_F(DeviceTest, WatchdogWithoutScanPermissionStopsAfterOneExpiry) {
    hub->BLeConnect({kB});
    engine(kB).DeviceInfo.para_bltScan = false;
    radio->clearCalls();
    advance(7000 * 3);
    int connects = 0;
    for (const auto& c : radio->calls()) connects += c.word == "connect";
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(hub->count(device::SEQUENZRUNNING, "false"), 1);  // one expiry, then the watchdog is reset
    // reKonnekt asks for a connection once the scan is allowed again.
    engine(kB).DeviceInfo.para_bltScan = true;
    engine(kB).reKonnekt(true);
    connects = 0;
    for (const auto& c : radio->calls()) connects += c.word == "connect";
    EXPECT_EQ(connects, 1);
}

TEST_F(DeviceTest, MeasuringPollRunsAsOftenAsAsked) {
    connectAll({kA});
    hub->writeParameterAndSend({kA}, {parameterRow(42, 10)});
    advance(500);
    hub->clearReports();
    engine().SetMesswerteTimerAndStart(3);
    advance(2000 * 6);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 3);
    engine().MesswerteTimerStartStop(false);
    hub->clearReports();
    engine().SetMesswerteTimerAndStart(0);
    advance(2000 * 4 + 100);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 4);
    engine().MesswerteTimerStartStop(false);
    advance(10000);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 4);
}

TEST_F(DeviceTest, RefusedConnectStillStartsTheWatchdog) {
    radio->faults(kA).refuseConnect = true;
    hub->BLeConnect({kA});
    EXPECT_EQ(Stati::getInstance().blueToothStatus(), Stati::CONNECTNOK);
    EXPECT_EQ(hub->count(device::DEVICESTATUS), 0);
    radio->faults(kA).refuseConnect = false;
    advance(7000 + 3000);
    EXPECT_TRUE(engine().DeviceInfo.connected);
    EXPECT_EQ(hub->count(device::READMESSWERTE), 1);
}

TEST_F(DeviceTest, EepromVariantForOldGeneratorFirmware) {
    devA->setGeneratorVersion(227);
    connectAll({kA});
    hub->clearReports();
    hub->writeParameterAndSend({kA}, {parameterRow(300, 2)});
    EXPECT_TRUE(engine().workaroundAktiv());
    EXPECT_EQ(engine().DeviceInfo.programmnummer, 300);
    advance(1000);
    EXPECT_EQ(codesFrom(*devA, 3), (std::vector<int>{0x05, 0x11, 0x11, 0x10, 0x10, 0x06}));
    EXPECT_FALSE(engine().workaroundAktiv());
    EXPECT_EQ(hub->count(device::STARTGENERATOR), 1);
    const auto& ex = devA->exchanges();
    EXPECT_EQ(ex[4].command[eeprom::kAddress], eeprom::kBlock1);
    EXPECT_EQ(ex[5].command[eeprom::kAddress], eeprom::kBlock2);
    // Low byte into block byte 6 of the first write, high byte and the record's CRC into the second.
    // (The device's memory at the spelled-out addresses: block 32 + 1 and block 44 + 1 to + 3.)
    const auto& memory = devA->protocol().eeprom();
    EXPECT_EQ(memory[33], 300 % 256);
    EXPECT_EQ(memory[45], 1);
    std::uint16_t crc = kCrcStart;
    for (std::size_t i = 5; i <= 16; ++i) crc = crc_calc16(ex[4].answer[i], crc);
    crc = crc_calc16(ex[5].answer[5], crc);
    crc = crc_calc16(1, crc);
    EXPECT_EQ(memory[46], crc >> 8);
    EXPECT_EQ(memory[47], crc & 0xFF);
    // The old firmware now reports the programme number from its EEPROM.
    engine().ReadMesswerte();
    advance(200);
    EXPECT_EQ(engine().DeviceInfo.programmnummer, 300);
}

TEST_F(DeviceTest, EepromVariantIsDecidedForEveryParameterFrame) {
    struct Row {
        int firmware;
        int programme;
        bool variant;
    };
    devA->setGeneratorVersion(200);
    connectAll({kA});
    // An interrupted variant: the device stops answering once the first block read is out.
    hub->writeParameterAndSend({kA}, {parameterRow(300, 2)});
    advance(60);
    devA->setSilent(true);
    advance(5000);
    devA->setSilent(false);
    EXPECT_EQ(codesFrom(*devA, 3), (std::vector<int>{0x05, 0x11}));
    EXPECT_TRUE(engine().workaroundAktiv());
    // The next programme is below 256: no variant, whatever was left.
    const std::size_t from = devA->exchanges().size();
    hub->writeParameterAndSend({kA}, {parameterRow(255, 2)});
    EXPECT_FALSE(engine().workaroundAktiv());
    advance(500);
    EXPECT_EQ(codesFrom(*devA, from), (std::vector<int>{0x05, 0x06}));

    for (const Row r : {Row{200, 255, false}, Row{227, 256, true}, Row{228, 256, false}}) {
        engine().DeviceInfo.generatorfirmware = std::to_string(r.firmware);
        hub->writeParameterAndSend({kA}, {parameterRow(r.programme, 2)});
        EXPECT_EQ(engine().workaroundAktiv(), r.variant) << r.firmware << " " << r.programme;
        advance(2000);
    }
    engine().DeviceInfo.generatorfirmware = "";
    hub->writeParameterAndSend({kA}, {parameterRow(256, 2)});
    EXPECT_FALSE(engine().workaroundAktiv());
}

TEST_F(DeviceTest, TwoDevicesAtOnce) {
    auto devB = addDevice(kB);
    connectAll({kA, kB});
    startGeneratorAfterUpload();
    EXPECT_EQ(engine(kA).DeviceInfo.kanal, 1);
    EXPECT_EQ(engine(kB).DeviceInfo.kanal, 2);
    catalogue->stepsA = stepsOf(4);
    catalogue->stepsB = stepsOf(2);
    hub->clearReports();
    hub->writeParameterAndSend({kA, kB}, {parameterRow(9, 4, 4), parameterRow(10, 2, 2)});
    advance(2000);
    EXPECT_EQ(hub->count(device::STEPPINGENDE, "4", kA), 1);
    EXPECT_EQ(hub->count(device::STEPPINGENDE, "2", kB), 1);
    // Each generator started once, after its own upload.
    EXPECT_EQ(hub->count(device::STARTGENERATOR, "", kA), 1);
    EXPECT_EQ(hub->count(device::STARTGENERATOR, "", kB), 1);
    EXPECT_EQ(devA->protocol().steps().size(), 4u);
    EXPECT_EQ(devB->protocol().steps().size(), 2u);
    EXPECT_EQ(devB->protocol().steps()[1].d, 601);
    // Each device checked its own key and nibble: no error frames anywhere.
    for (const auto* d : {devA.get(), devB.get()})
        for (const auto& e : d->exchanges()) EXPECT_NE(e.answer[0], 0);
    EXPECT_EQ(hub->count(device::TIMEOUT), 0);
}

TEST_F(DeviceTest, WriteErrorResendsTheFrameThatFailed) {
    connectAll({kA});
    // A failure reported for a frame outside the command path resends that frame.
    radio->faults(kA).writeError = platform::SimError{"WRITE_FAILED", 0, 0};
    radio->clearCalls();
    hub->clearReports();
    engine().GeneratorStart();
    advance(500);
    std::vector<std::string> writes;
    for (const auto& c : radio->calls())
        if (c.word == "write") writes.push_back(Value::fromJson(c.arg.asText())->get("value").asText());
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], writes[1]);
    // Unscrambled, it is "Start Generator".
    Frame wire{};
    std::size_t i = 0, at = 0;
    while (i < kFrameSize) {
        const auto comma = writes[0].find(',', at);
        wire[i++] = static_cast<std::uint8_t>(std::stoi(writes[0].substr(at, comma - at)));
        at = comma + 1;
    }
    EXPECT_EQ(scramble(wire, engine().frameKey().key)[0], 0x06);
    // The second failure goes to the error policy: the engine disconnects.
    EXPECT_EQ(hub->count(device::BLEERRORS, device::DISCONNECT), 1);
    EXPECT_EQ(hub->count(device::BLEERRORS_OBJ), 1);
}

TEST_F(DeviceTest, EachWriteErrorAfterAnAnswerIsAnsweredByAResend) {
    connectAll({kA});
    auto writes = [this] {
        int n = 0;
        for (const auto& c : radio->calls()) n += c.word == "write";
        return n;
    };
    radio->clearCalls();
    hub->clearReports();
    for (int round = 0; round < 2; ++round) {
        engine().ReadMesswerte();
        // The extension reports a failed write although the frame went out: one resend.
        radio->raiseError("WRITE_ERROR", kA, platform::SimError{"WRITE_FAILED", 0, 0});
        advance(300);
    }
    EXPECT_EQ(writes(), 4);
    EXPECT_EQ(hub->count(device::BLEERRORS), 0);
    EXPECT_TRUE(engine().DeviceInfo.connected);
}

TEST_F(DeviceTest, InitTwiceSubscribesOnceAndRecordDefaults) {
    device d;
    EXPECT_TRUE(d.DeviceInfo.pending);  // true until the first answer
    EXPECT_TRUE(d.DeviceInfo.para_bltScan);
    EXPECT_EQ(d.DeviceInfo.para_MAXRECONNECTS, 1);
    const auto before = core().signal.numListeners();
    d.Adresse(kB);
    d.init();
    d.init();
    EXPECT_EQ(core().signal.numListeners(), before + 1);
    std::vector<Value> seen;
    d.signal.add([&seen](const std::string&, const Value& r) { seen.push_back(r); });
    d.GeneratorStop();  // not connected: nothing sent
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].get("key").asText(), "WRITE");
    EXPECT_EQ(seen[0].get("value").asText(), "DISCONNECTED");
    EXPECT_EQ(d.DeviceInfo.key, "WRITE");
    EXPECT_EQ(d.DeviceInfo.value, "DISCONNECTED");
    d.remove();
    EXPECT_EQ(core().signal.numListeners(), before);
}

TEST_F(DeviceTest, RefusedWriteIsReportedAndFreesTheLine) {
    connectAll({kA});
    radio->faults(kA).refuseWrite = true;
    hub->clearReports();
    engine().ReadMesswerte();
    engine().GeneratorStop();  // goes at once: nothing is in flight
    EXPECT_EQ(hub->count(device::WRITE, device::WRITEERROR), 2);
    EXPECT_FALSE(engine().inFlight());
    EXPECT_TRUE(engine().DeviceInfo.pending);
    radio->faults(kA).refuseWrite = false;
    advance(3000);
    EXPECT_EQ(hub->count(device::WRITE), 2);  // nothing was repeated
}

TEST_F(DeviceTest, ErrorState133DisconnectsAndCloses) {
    connectAll({kA});
    radio->raiseError("CONNECTION_ERROR", kA, platform::SimError{"ANY", 133, 0});
    advance(10);
    EXPECT_EQ(hub->count(device::BLEERRORS, device::DISCONNECTANDCLOSE), 1);
    EXPECT_TRUE(engine().DeviceInfo.disconnect_on_error);
    EXPECT_FALSE(engine().DeviceInfo.connected);
    EXPECT_TRUE(engine().DeviceInfo.shouldClose);
    // The link then goes down as asked for: no longer an error.
    advance(200);
    EXPECT_EQ(hub->count(device::GATT, device::GATT_DISCONNECTED), 1);
    EXPECT_FALSE(engine().DeviceInfo.disconnect_on_error);
}

// Every path that loses the link ends the line the same way: the frame in flight, the
// poll and the time-outs go with it, so nothing is sent or reported for the lost link later.
TEST_F(DeviceTest, EveryLinkLossEndsThePollAndTheTimeouts) {
    struct Row {
        const char* name;
        std::function<void()> lose;
        const char* report;  // the engine's report of the loss
    };
    const Row rows[] = {
        {"reconnect failed",
         [this] { radio->raiseError("RECONNECTION_ERROR", kA, platform::SimError{"RECONNECT_FAILED", 0, 0}); },
         "RECONNECTONERROR"},
        {"state 133",
         [this] { radio->raiseError("CONNECTION_ERROR", kA, platform::SimError{"ANY", 133, 0}); },
         "DISCONNECTANDCLOSE"},
        {"link dropped", [this] { devA->powerOff(); }, "GATT_DISCONNECTED"},
    };
    for (const auto& r : rows)
    for (const bool intensity : {false, true}) {
        SCOPED_TRACE(std::string(r.name) + (intensity ? ", intensity change in flight" : ", read in flight"));
        hub.reset();
        hub = std::make_unique<sim::SimDeviceHub>(catalogue);
        radio->faults(kA).disconnectState = r.report == std::string("GATT_DISCONNECTED")
                                                ? ble::kStateDisconnected
                                                : ble::kStateDisconnectNok;  // the link itself stays up
        connectAll({kA});
        hub->writeParameterAndSend({kA}, {parameterRow(42, 10)});
        advance(500);
        engine().SetMesswerteTimerAndStart(0);
        devA->setSilent(true);
        // In flight when the link goes, with the poll running (a read) or paused (a change).
        if (intensity)
            engine().increment();
        else
            engine().ReadMesswerte();
        engine().GeneratorHalt();
        advance(100);
        r.lose();
        advance(50);
        EXPECT_GE(hub->count(device::BLEERRORS, r.report) + hub->count(device::GATT, r.report), 1);
        EXPECT_EQ(hub->count(device::INTENSITYUNCHANGED), intensity ? 1 : 0);
        EXPECT_FALSE(engine().inFlight());
        EXPECT_EQ(engine().waitingFrames(), 0u);
        hub->clearReports();
        const std::size_t sent = devA->exchanges().size();
        advance(15000);
        EXPECT_EQ(hub->count(device::TIMEOUT), 0);
        EXPECT_EQ(hub->count(device::WRITE), 0);  // no poll tried to go
        EXPECT_EQ(devA->exchanges().size(), sent);
        devA->setSilent(false);
        radio->faults(kA).disconnectState = ble::kStateDisconnected;
        devA->powerOff();
        advance(100);
    }
}

TEST_F(DeviceTest, DisconnectMidUploadStopsTheTimers) {
    connectAll({kA});
    catalogue->stepsA = stepsOf(6);
    devA->disconnectAfterSteps(3);
    hub->writeParameterAndSend({kA}, {parameterRow(7, 6, 6)});
    advance(1000);
    EXPECT_EQ(hub->count(device::GATT, device::GATT_DISCONNECTED), 1);
    EXPECT_EQ(hub->count(device::STEPPINGENDE), 0);
    advance(10000);
    EXPECT_EQ(hub->count(device::TIMEOUT), 0);  // the time-out died with the link
}

TEST_F(DeviceTest, SwitchOffReportsNoTimeout) {
    connectAll({kA});
    hub->clearReports();
    engine().MivraBleDisconnectAndPowerOff();
    advance(500);
    EXPECT_EQ(codesFrom(*devA, 3), (std::vector<int>{0x67, 0x6E}));
    EXPECT_TRUE(devA->poweredOff());
    EXPECT_EQ(hub->count(device::GATT, device::GATT_DISCONNECTED), 1);
}

TEST_F(DeviceTest, SilentSwitchOffReportsNoTimeout) {
    connectAll({kA});
    devA->setSilent(true);
    hub->clearReports();
    engine().MivraBleDisconnectAndPowerOff();
    advance(10000);
    EXPECT_EQ(hub->count(device::TIMEOUT), 0);
}

TEST_F(DeviceTest, ClosedEngineIsReset) {
    connectAll({kA});
    hub->clearReports();
    core().signal.dispatch(kA, Value::record({{"key", Value("GATT")}, {"state", Value("CLOSED")}}));
    EXPECT_EQ(keysOf(hub->reports()), (std::vector<std::string>{"GATT:GATT_CLOSED"}));
    EXPECT_EQ(hub->reports()[0].get("address").asText(), kA);
    EXPECT_EQ(engine().DeviceInfo.adresse, "");
    EXPECT_FALSE(engine().DeviceInfo.connected);
    // Without its address the engine hears no more of the core.
    core().signal.dispatch(kA, Value::record({{"key", Value("RSSI")}, {"value", Value(-40)}}));
    EXPECT_EQ(engine().DeviceInfo.rssi, 0);
}

TEST_F(DeviceTest, ReportsForAnotherAddressChangeNothing) {
    connectAll({kA});
    hub->clearReports();
    core().signal.dispatch(kB, Value::record({{"key", Value("GATT")}, {"state", Value("DISCONNECTED")}}));
    core().signal.dispatch(kB, Value::record({{"key", Value("RSSI")}, {"value", Value(-40)}}));
    EXPECT_TRUE(engine().DeviceInfo.connected);
    EXPECT_EQ(engine().DeviceInfo.rssi, 0);
    EXPECT_TRUE(hub->reports().empty());
    engine().ReadRSSI(true);
    advance(100);
    EXPECT_EQ(engine().DeviceInfo.rssi, -60);
}

TEST_F(DeviceTest, ProtocolErrorFlagFromBatteryAndAmplitude) {
    connectAll({kA});
    hub->writeParameterAndSend({kA}, {parameterRow(42, 10, 0, 255)});
    advance(500);
    devA->setCharging(true);  // charging reports 100 above the battery
    for (const auto& [battery, error] : {std::pair{56, true}, std::pair{55, false}}) {
        devA->setBattery(battery);
        engine().ReadMesswerte();
        advance(200);
        EXPECT_EQ(engine().DeviceInfo.protokoll_error, error) << battery;
    }
}

}  // namespace
}  // namespace mivra::test
