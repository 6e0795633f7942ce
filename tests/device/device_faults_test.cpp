// One fault at every frame of a whole session against the simulated device, for each kind of
// fault: every case ends with the programme stopped or with an error reported upward within
// the engine's time-outs, never with two commands in flight, never with a command that
// changes the device's state carried out twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "device_fixture.h"

namespace mivra::test {
namespace {

enum class Kind {
    Dropped,              // the answer never comes
    LateBeyond,           // the answer comes 100 ms after the frame's time-out
    LateUnder,            // the answer comes 50 ms before the frame's time-out
    BitFlipped,           // one bit of the answer flipped: the CRC fails
    WrongToken,
    WrongNibble,
    WriteError,           // the extension reports the write failed (once; the resend goes through)
    WriteRefused,         // the core refuses the write at once
    LinkLostAfterWrite,   // the device gets the command, then the link drops
    LinkLostAfterAnswer,  // the device answers, then the link drops
};

struct KindRow {
    Kind kind;
    const char* name;
    bool absorbed;  // the engine carries on as if nothing happened: no error, the session ends stopped
};

const KindRow kKinds[] = {
    {Kind::Dropped, "Dropped", false},
    {Kind::LateBeyond, "LateBeyond", false},
    {Kind::LateUnder, "LateUnder", true},
    {Kind::BitFlipped, "BitFlipped", false},
    {Kind::WrongToken, "WrongToken", false},
    {Kind::WrongNibble, "WrongNibble", false},
    {Kind::WriteError, "WriteError", true},
    {Kind::WriteRefused, "WriteRefused", false},
    {Kind::LinkLostAfterWrite, "LinkLostAfterWrite", false},
    {Kind::LinkLostAfterAnswer, "LinkLostAfterAnswer", false},
};

// The frames of the session without faults, in the order the engine sends them: connection
// (generator version, random read, first values), parameters, three steps, start, two polls,
// an intensity change in two phases, halt, continue, stop, and the poll that the change
// restarted, whose answer (no programme running) ends the polling.
struct SessionFrame {
    int code;
    int phase;
    const char* name;
};
const SessionFrame kSession[] = {
    {0x0B, 0, "Version"},  {0x0E, 0, "Random"},     {0x03, 0, "FirstRead"}, {0x05, 0, "Parameters"},
    {0x12, 0, "Step0"},    {0x12, 0, "Step1"},      {0x12, 0, "Step2"},     {0x06, 0, "Start"},
    {0x03, 0, "Poll1"},    {0x03, 0, "Poll2"},      {0x0C, 1, "Intensity1"}, {0x0C, 3, "Intensity3"},
    {0x08, 0, "Halt"},     {0x09, 0, "Continue"},   {0x07, 0, "Stop"},      {0x03, 0, "LastPoll"},
};
constexpr int kSessionFrames = static_cast<int>(std::size(kSession));

// Reports that carry an error upward.
bool isError(const Value& r) {
    const std::string key = r.get("key").asText();
    const std::string value = r.get("value").toString();
    return key == device::TIMEOUT || key == device::BLEERRORS || key == device::WRITE ||
           key == device::INTENSITYUNCHANGED || (key == device::GATT && value == device::GATT_DISCONNECTED) ||
           (key == device::CONNECT && value == device::MAXRECONNECTS_REACHED);
}

bool isPhaseFrame(const Frame& plain) {
    return CommandoArray::isTwoPhase(plain[frame_offset::kCode]) &&
           (plain[frame_offset::kPhase] == phase::kFirst || plain[frame_offset::kPhase] == phase::kSecond);
}

double timeoutOf(const Frame& plain) { return isPhaseFrame(plain) ? device::kPhaseTimeout : device::kSingleTimeout; }

class SessionFaults : public DeviceTest {
protected:
    // Runs the whole session, with `fault` at frame `at` (none when `at` is -1).
    void runSession(Kind fault, int at) {
        hub->onReport = [this](const Value& r) {
            if (isError(r) && firstError < 0) firstError = loop.now();
            const std::string key = r.get("key").asText();
            // The line is gone with the link, and a refused write never went out.
            if (key == device::GATT || key == device::BLEERRORS || key == device::WRITE) open.reset();
            // As the device hub does once the upload has ended.
            if (key == device::STEPPINGENDE) engine().GeneratorStart();
        };
        auto arm = [this, fault, at](device& e) {
            e.onFrameSent = [this, fault, at, &e](const Frame&, const Frame& plain) {
                radio->faults(kA).refuseWrite = false;
                checkOneInFlight(plain);
                open = Open{loop.now(), timeoutOf(plain)};
                sent.push_back(plain);
                if (static_cast<int>(sent.size()) - 1 == at) inject(fault, plain);
            };
            e.onAnswer = [this](const Frame&) { open.reset(); };
        };

        hub->BLeConnect({kA});
        arm(engine());
        waitUntil([this] { return hub->count(device::READMESSWERTE) >= 1; }, 3000 + kGrace);

        catalogue->stepsA = stepsOf(3);
        hub->writeParameterAndSend({kA}, {parameterRow(7, 3, 3)});  // started after the steps (above)
        waitUntil([this] { return hub->count(device::STARTGENERATOR) >= 1; }, 4 * kGrace);

        if (device* e = hub->engine(kA)) e->SetMesswerteTimerAndStart(2);
        advance(2 * device::kMesswertePeriod + 200);

        step([](device& e) { e.increment(); }, [this] {
            return hub->count(device::SEQUENZRUNNING, "false") + hub->count(device::INTENSITYUNCHANGED) >= 1;
        });
        step([](device& e) { e.GeneratorHalt(); }, [this] { return hub->count(device::HALTGENERATOR) >= 1; });
        step([](device& e) { e.GeneratorWeiter(); }, [this] { return hub->count(device::WEITERGENERATOR) >= 1; });
        step([](device& e) { e.GeneratorStop(); }, [this] { return hub->count(device::STOPGENERATOR) >= 1; });
        advance(device::kReconnectPeriod);  // whatever the fault left running settles
    }

    // Puts the fault on the frame just handed to the core (its write follows at once).
    void inject(Kind fault, const Frame& plain) {
        faultAt = loop.now();
        const std::size_t next = devA->exchanges().size();  // the device's number for this command
        const double roundTrip = radio->latency(kA).write + radio->latency(kA).notification + devA->answerDelay();
        using F = sim::SimDevice::Fault;
        switch (fault) {
            case Kind::Dropped: devA->faultAt(next, F::Drop); break;
            case Kind::LateBeyond: devA->faultAt(next, F::Late, timeoutOf(plain) + 100); break;
            case Kind::LateUnder: devA->faultAt(next, F::Late, timeoutOf(plain) - 50 - roundTrip); break;
            case Kind::BitFlipped: devA->faultAt(next, F::FlipBit); break;
            case Kind::WrongToken: devA->faultAt(next, F::WrongToken); break;
            case Kind::WrongNibble: devA->faultAt(next, F::WrongNibble); break;
            case Kind::WriteError: {
                // This write fails; the resend, made when the failure is reported, goes through.
                radio->faults(kA).writeError = platform::SimError{"WRITE_FAILED", 0, 0};
                loop.schedule(radio->latency(kA).write * 1.5, [this] { radio->faults(kA).writeError.reset(); });
                break;
            }
            case Kind::WriteRefused: radio->faults(kA).refuseWrite = true; break;
            case Kind::LinkLostAfterWrite: devA->faultAt(next, F::DropLinkAfterCommand); break;
            case Kind::LinkLostAfterAnswer: devA->faultAt(next, F::DropLinkAfterAnswer); break;
        }
    }

    // A frame goes out only when the one before it got its answer, was given up after a whole
    // time-out, or went with the link.
    void checkOneInFlight(const Frame& plain) {
        if (!open) return;
        EXPECT_GE(loop.now() - open->since, open->timeout - device::kTimerTolerance)
            << "frame " << hexByte(plain[frame_offset::kCode]) << " went while another was in flight";
    }

    // No command that changes the device's state reached it twice (a step by its number, an
    // intensity phase by its phase byte).
    void checkNothingTwice() const {
        std::map<std::tuple<int, int, int>, int> seen;
        for (const auto& e : devA->exchanges()) {
            const Frame& c = e.command;
            const int code = c[frame_offset::kCode];
            if (code == code::kReadMesswerte || code == code::kVersionGenerator || code == code::kLesenRauschBit)
                continue;
            const int number = code == code::kSchreibenStep ? c[step_offset::kNumberLow] : 0;
            const int ph = CommandoArray::isTwoPhase(c[frame_offset::kCode]) ? c[frame_offset::kPhase] : 0;
            const int times = ++seen[std::make_tuple(code, number, ph)];
            EXPECT_EQ(times, 1) << "command " << hexByte(c[frame_offset::kCode]) << " twice";
        }
    }

    bool endedStopped() {
        const device* e = hub->engine(kA);
        return hub->count(device::STOPGENERATOR) >= 1 && e && e->DeviceInfo.mivraStatus == 0 &&
               devA->protocol().run(loop.now()) == sim::SimDeviceProtocol::Run::Idle;
    }

    void waitUntil(const std::function<bool()>& done, double maxMs) {
        for (double t = 0; t < maxMs && !done(); t += 10) advance(10);
    }
    // One operation of the user, on the engine the hub holds, then its answer or a time-out.
    void step(const std::function<void(device&)>& op, const std::function<bool()>& done) {
        if (device* e = hub->engine(kA)) op(*e);
        waitUntil(done, kGrace);
    }

    // Longer than any of the engine's answer time-outs, with the radio's latencies.
    static constexpr double kGrace = device::kSingleTimeout + 400;

    struct Open {
        double since;
        double timeout;
    };
    std::optional<Open> open;  // the frame in flight, as the test sees it
    std::vector<Frame> sent;   // every frame handed to the core, plain
    double faultAt = -1;
    double firstError = -1;
};

TEST_F(SessionFaults, WithoutFaultsTheSessionEndsStoppedWithoutAnError) {
    runSession(Kind::Dropped, -1);
    ASSERT_EQ(sent.size(), std::size(kSession));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i][frame_offset::kCode], kSession[i].code) << kSession[i].name;
        if (CommandoArray::isTwoPhase(sent[i][frame_offset::kCode])) {
            EXPECT_EQ(sent[i][frame_offset::kPhase], kSession[i].phase) << kSession[i].name;
        }
    }
    EXPECT_TRUE(endedStopped());
    EXPECT_LT(firstError, 0);
    checkNothingTwice();
}

class SessionFault : public SessionFaults, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(SessionFault, EndsStoppedOrReportsAnErrorInTime) {
    const KindRow& kind = kKinds[std::get<0>(GetParam())];
    const int at = std::get<1>(GetParam());
    runSession(kind.kind, at);
    ASSERT_GT(static_cast<int>(sent.size()), at) << "the session never reached the frame";
    ASSERT_GE(faultAt, 0);
    checkNothingTwice();
    if (kind.absorbed) {
        EXPECT_LT(firstError, 0) << "an error was reported";
        EXPECT_TRUE(endedStopped());
        return;
    }
    ASSERT_GE(firstError, 0) << "no error was reported";
    EXPECT_LE(firstError - faultAt, kGrace) << "the error came late";
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    const int at = std::get<1>(info.param);
    return std::string(kKinds[std::get<0>(info.param)].name) + "_at" + std::to_string(at) + "_" + kSession[at].name;
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, SessionFault,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kKinds))),
                                            ::testing::Range(0, kSessionFrames)),
                         caseName);

}  // namespace
}  // namespace mivra::test
