// The simulated therapy device's protocol side, frame in and frame out, with no radio.
#include <gtest/gtest.h>

#include <optional>

#include "device/answers.h"
#include "device/command_table.h"
#include "device/frame.h"
#include "sim/sim_device_protocol.h"

namespace mivra::sim {
namespace {

// Both ends work from this one address, the device through its constructor and the tests through
// frameKeyFor, so each can read what the other scrambles.
constexpr const char* kAddress = "C4:7F:51:0A:23:9E";

// The app's side in miniature: frames commands with the device's key and reads the answers.
class Client {
public:
    // The token starts at TOKENSTART, and the device is held by reference, so it has to outlive
    // the client; every test declares it first.
    explicit Client(SimDeviceProtocol& device) : device_(device), key_(frameKeyFor(kAddress)) {}

    // The answer's plain bytes, or nothing when the device stayed silent.
    std::optional<Frame> send(Frame command, double atMs) {
        const Frame wire = encodeCommand(command, token_, key_);
        const auto r = device_.handle(wire, atMs);
        // Silence leaves token_ where it was, so the next command goes out with the same token.
        if (!r.wire) return std::nullopt;
        EXPECT_TRUE(crcMatches(*r.wire));
        const Frame plain = scramble(*r.wire, key_.key);
        // A first byte of 0 marks an error frame, which uses up no token. Otherwise one exchange
        // takes two: a command with token T is answered with T + 1, and the next command carries T
        // + 2.
        if (plain[0] != 0) {
            EXPECT_EQ(tokenOf(plain), token_ + 1);
            token_ += 2;
        }
        return plain;
    }
    // For commands without arguments: all bytes but the code stay zero.
    std::optional<Frame> send(std::uint8_t code, double atMs) {
        Frame f{};
        f[0] = code;
        return send(f, atMs);
    }

    // Public so that a test can build a damaged frame from the client's own key and current token.
    SimDeviceProtocol& device_;
    FrameKey key_;
    int token_ = TOKENSTART;
};

// A parameter frame with amplitude 30 and the given duration and step count. The frequency is in
// tenths of a hertz, so 50 reads back as 5.0. Minutes fill a single byte, so values above 255
// would wrap.
Frame parameters(int programme, int minutes, int steps = 0) {
    Frame f{};
    f[parameter_offset::kAmplitude] = 30;
    f[parameter_offset::kFrequency + 3] = 50;  // 5 Hz
    f[parameter_offset::kMinutes] = static_cast<std::uint8_t>(minutes);
    completeParameterRow(f, programme, steps);
    return f;
}

// Builds one step frame. Byte orders differ: the step number goes low byte first, while f, d and
// the CRC go high byte first. Step 299 becomes 43, 1 (299 = 1 x 256 + 43), and f = 399 becomes
// 0x00, 0x01, 0x8F.
Frame step(int n, long f, long d, bool last = false, long crc = 0) {
    using namespace step_offset;
    Frame s{};
    s[0] = code::kSchreibenStep;
    s[kNumberLow] = static_cast<std::uint8_t>(n % 256);
    s[kNumberHigh] = static_cast<std::uint8_t>(n / 256);
    s[kF] = static_cast<std::uint8_t>(f >> 16);
    s[kF + 1] = static_cast<std::uint8_t>(f >> 8);
    s[kF + 2] = static_cast<std::uint8_t>(f);
    s[kD] = static_cast<std::uint8_t>(d >> 8);
    s[kD + 1] = static_cast<std::uint8_t>(d);
    // Only the last step carries the CRC over to the device. It is taken as given, not computed
    // from the steps, so a test can pass any value and look for it in lastGesamtCrc.
    if (last) {
        s[kGesamtCrc] = static_cast<std::uint8_t>(crc >> 8);
        s[kGesamtCrc + 1] = static_cast<std::uint8_t>(crc);
    }
    return s;
}

TEST(SimDeviceProtocol, RunsAProgrammeAndCountsDown) {
    SimDeviceProtocol dev(kAddress);
    Client app(dev);
    const auto echo = app.send(parameters(300, 2, 0), 0);
    ASSERT_TRUE(echo);
    // Byte 11 of the echo is the low byte of the step count, 0 for a programme without steps.
    EXPECT_EQ((*echo)[11], 0);
    const auto start = app.send(code::kStartGenerator, 0);
    ASSERT_TRUE(start);
    ASSERT_NE((*start)[0], 0);
    // A non-zero date (the device's own clock, as the frame carried none).
    EXPECT_NE((*start)[13], 0);
    EXPECT_NE((*start)[14], 0);
    // Two minutes are 120 s, so 110 s are left after 10 s and 90 s after 30 s.
    const auto m1 = parseMesswerte(*app.send(code::kReadMesswerte, 10000));
    const auto m2 = parseMesswerte(*app.send(code::kReadMesswerte, 30000));
    EXPECT_EQ(m1[messwert::kRestzeit], 110);
    EXPECT_EQ(m2[messwert::kRestzeit], 90);
    EXPECT_EQ(m1[messwert::kByte9], 2);  // duration in minutes
    EXPECT_EQ(m1[messwert::kProgrammNr], 300);
    EXPECT_EQ(m1[messwert::kAmplitude], 30);
    EXPECT_DOUBLE_EQ(m1[messwert::kFrequenz], 5.0);
    // The mask keeps the two lowest bits, so higher bits in the status don't affect this
    // comparison.
    EXPECT_EQ(static_cast<int>(m1[messwert::kGeneratorStatus]) & 3, generator_status::kRunning);
    // Halted: status 3 and the clock stands still.
    app.send(code::kHaltGenerator, 30000);
    const auto halted = parseMesswerte(*app.send(code::kReadMesswerte, 60000));
    EXPECT_EQ(static_cast<int>(halted[messwert::kGeneratorStatus]) & 3, 3);
    EXPECT_EQ(halted[messwert::kRestzeit], 90);
    // Going on at 60 s with 90 s left puts the end at 150 s, so the read at 200 s comes after it.
    app.send(code::kWeiterGenerator, 60000);
    // At its natural end the first measured values say finished (4), the next ones idle, and
    // the device keeps reporting the programme.
    const auto done = parseMesswerte(*app.send(code::kReadMesswerte, 200000));
    EXPECT_EQ(static_cast<int>(done[messwert::kGeneratorStatus]), generator_status::kFinished);
    EXPECT_EQ(done[messwert::kRestzeit], 0);
    EXPECT_EQ(done[messwert::kProgrammNr], 300);
    const auto idle = parseMesswerte(*app.send(code::kReadMesswerte, 202000));
    EXPECT_EQ(static_cast<int>(idle[messwert::kGeneratorStatus]), generator_status::kIdle);
    EXPECT_EQ(idle[messwert::kProgrammNr], 300);
    // Stop is answered when idle too.
    const auto stop = app.send(code::kStopGenerator, 200000);
    ASSERT_TRUE(stop);
    EXPECT_EQ((*stop)[0], code::kStopGenerator);
}

TEST(SimDeviceProtocol, AStoppedProgrammeIsIdleNotFinished) {
    SimDeviceProtocol dev(kAddress);
    Client app(dev);
    app.send(parameters(7, 1), 0);
    app.send(code::kStartGenerator, 0);
    app.send(code::kStopGenerator, 10000);
    // Unstopped, the one-minute programme would have ended at 60 s. Reading at 120 s shows that
    // the stop also cancelled that end.
    const auto after = parseMesswerte(*app.send(code::kReadMesswerte, 120000));
    EXPECT_EQ(static_cast<int>(after[messwert::kGeneratorStatus]), generator_status::kIdle);
    // An end that no measured values told is forgotten by the next start.
    app.send(code::kStartGenerator, 120000);
    // The run begun at 120 s is over by 180 s, but nobody reads in between. Starting again at 200
    // s needs no new parameters and must not bring up the old finish.
    app.send(code::kStartGenerator, 200000);
    EXPECT_EQ(static_cast<int>(parseMesswerte(*app.send(code::kReadMesswerte, 200000))[messwert::kGeneratorStatus]),
              generator_status::kRunning);
}

// A programme started before the app came: measured values as of a real run from the first
// read on, with the programme number's high bits; going on and stopping act on it.
TEST(SimDeviceProtocol, RunsAProgrammeStartedElsewhere) {
    SimDeviceProtocol dev(kAddress);
    Client app(dev);
    dev.runStartedElsewhere({.number = 300, .minutes = 20, .elapsedSeconds = 300, .intensity = 42, .halted = true},
                            1000);
    const auto halted = parseMesswerte(*app.send(code::kReadMesswerte, 61000));
    EXPECT_EQ(static_cast<int>(halted[messwert::kGeneratorStatus]), generator_status::kHalted);
    // 20 minutes less the 300 s already elapsed leave 900 s. The minute between 1 s and 61 s
    // doesn't count, as the run is halted.
    EXPECT_EQ(halted[messwert::kRestzeit], 900);
    EXPECT_EQ(halted[messwert::kByte9], 20);
    EXPECT_EQ(halted[messwert::kProgrammNr], 300);
    EXPECT_EQ(halted[messwert::kAmplitude], 42);
    EXPECT_DOUBLE_EQ(halted[messwert::kFrequenz], 10.0);
    app.send(code::kWeiterGenerator, 61000);
    const auto running = parseMesswerte(*app.send(code::kReadMesswerte, 71000));
    EXPECT_EQ(static_cast<int>(running[messwert::kGeneratorStatus]), generator_status::kRunning);
    EXPECT_EQ(running[messwert::kRestzeit], 890);
    // Resumed at 61 s with 900 s left, the run ends at 961 s. The read falls on exactly that
    // moment, so the end itself already counts as finished.
    EXPECT_EQ(static_cast<int>(parseMesswerte(*app.send(code::kReadMesswerte, 71000 + 890000))[messwert::kGeneratorStatus]),
              generator_status::kFinished);
    // Running again from its start, then stopped.
    dev.runStartedElsewhere({.number = 2}, 2000000);
    EXPECT_EQ(dev.run(2000000), SimDeviceProtocol::Run::Running);
    app.send(code::kStopGenerator, 2000000);
    EXPECT_EQ(static_cast<int>(parseMesswerte(*app.send(code::kReadMesswerte, 2001000))[messwert::kGeneratorStatus]),
              generator_status::kIdle);
}

TEST(SimDeviceProtocol, StepsRunInTime) {
    SimDeviceProtocol dev(kAddress);
    Client app(dev);
    // The duration is 0 minutes here, so the run's length comes from the steps. 300 is 0x012C and
    // needs both bytes of the count.
    const auto echo = app.send(parameters(12, 0, 300), 0);
    EXPECT_EQ((*echo)[11], 0x2C);  // the step count echoed: 300
    EXPECT_EQ((*echo)[12], 0x01);
    // Going up to step 299 also uses the high byte of the step number. Step n has the frequency
    // 100 + n in tenths of a hertz, so a frequency read back tells which step is running.
    for (int n = 0; n < 300; ++n) {
        const auto a = app.send(step(n, 100 + n, 10, n == 299, 0xABCD), 0);
        ASSERT_TRUE(a);
        ASSERT_EQ((*a)[0], code::kSchreibenStep) << n;
    }
    EXPECT_EQ(dev.lastGesamtCrc(), 0xABCD);
    ASSERT_NE((*app.send(code::kStartGenerator, 0))[0], 0);
    // Each step lasts one second: the frequency follows the step under way.
    EXPECT_DOUBLE_EQ(parseMesswerte(*app.send(code::kReadMesswerte, 500))[messwert::kFrequenz], 10.0);
    // 2.5 s into the run step 2 is under way: 100 + 2 tenths are 10.2 Hz.
    EXPECT_DOUBLE_EQ(parseMesswerte(*app.send(code::kReadMesswerte, 2500))[messwert::kFrequenz], 10.2);
    // Of 300 s, 297.5 are left, reported as 298.
    EXPECT_EQ(parseMesswerte(*app.send(code::kReadMesswerte, 2500))[messwert::kRestzeit], 298);
}

TEST(SimDeviceProtocol, ComplianceCountersInBase255) {
    SimDeviceProtocol dev(kAddress);
    Client app(dev);
    Frame p = parameters(5, 1);
    // Set after the row is completed, so that this date is the one sent, and the start answer
    // returns it instead of the device's own clock.
    p[13] = 31;
    p[14] = 12;
    p[15] = 26;
    app.send(p, 0);
    std::optional<Frame> start;
    // Starting while already running is accepted and counted. 256 starts take the counter past
    // what one base-255 digit holds; only the last answer is kept.
    for (int i = 0; i < 256; ++i) start = app.send(code::kStartGenerator, 0);
    const auto c = parseCompliance(*start);
    EXPECT_EQ(c[4], 256);
    // Bytes 3 and 4 are the high and low digits. Plain base 256 would give 1 and 0 here, so this
    // tells the two encodings apart.
    EXPECT_EQ((*start)[3], 1);  // 256 = 1 x 255 + 1
    EXPECT_EQ((*start)[4], 1);
    EXPECT_EQ(c[0], 31);  // the date the app sent with the parameters
    EXPECT_EQ(c[1], 12);
    EXPECT_EQ(c[2], 26);
}

TEST(SimDeviceProtocol, IntensityInTwoPhases) {
    SimDeviceProtocol dev(kAddress);
    Client app(dev);
    app.send(parameters(5, 10), 0);
    app.send(code::kStartGenerator, 0);
    Frame inc{};
    inc[0] = code::kInkrement;
    // Byte 16 carries the phase, and each answer returns it plus one: 1 gets 2, 3 gets 4. The
    // first phase only announces the change; the amplitude goes from 30 to 31 with the second.
    inc[16] = 1;
    const auto first = app.send(inc, 0);
    EXPECT_EQ((*first)[16], 2);
    EXPECT_EQ(dev.amplitude(), 30);
    inc[16] = 3;
    const auto second = app.send(inc, 0);
    EXPECT_EQ((*second)[16], 4);
    EXPECT_EQ(dev.amplitude(), 31);
}

TEST(SimDeviceProtocol, RefusesWhatItCannotTake) {
    SimDeviceProtocol dev(kAddress);
    Client app(dev);
    // Start without a programme: an error frame naming the command.
    const auto early = app.send(code::kStartGenerator, 0);
    ASSERT_TRUE(early);
    EXPECT_EQ((*early)[0], 0);
    EXPECT_EQ((*early)[3], code::kStartGenerator);
    EXPECT_EQ((*early)[4], device_error::kNotReady);
    // A wrong check nibble.
    Frame f{};
    f[0] = code::kReadMesswerte;
    FrameKey wrong = app.key_;
    // Only the check byte differs. The scrambling key stays right, so the device can still read
    // the frame and answers with an error instead of silence.
    wrong.checkByte ^= 0x10;
    const auto r = dev.handle(encodeCommand(f, app.token_, wrong), 0);
    ASSERT_TRUE(r.wire);
    const Frame plain = scramble(*r.wire, app.key_.key);
    EXPECT_EQ(plain[0], 0);
    EXPECT_EQ(plain[4], device_error::kCheckNibble);
    // A broken CRC: silence.
    Frame wire = encodeCommand(f, app.token_, app.key_);
    // Flipped after encoding, so the CRC in the frame no longer fits its bytes.
    wire[19] ^= 1;
    EXPECT_FALSE(dev.handle(wire, 0).wire);
}

TEST(SimDeviceProtocol, BatteryDrainsWhileRunningAndChargingAddsAHundred) {
    SimDeviceProtocol dev(kAddress);
    Client app(dev);
    dev.setBattery(50);
    dev.setDrainPerMinute(1);
    app.send(parameters(5, 30), 0);
    app.send(code::kStartGenerator, 0);
    // Ten minutes at 1 per minute take 50 down to 40.
    EXPECT_EQ(parseMesswerte(*app.send(code::kReadMesswerte, 10 * 60000))[messwert::kAkku], 40);
    dev.setCharging(true);
    // 140 is 40 + 100: the ten minutes since the last read, with charging on, drained nothing
    // although the 30-minute programme is still running.
    EXPECT_EQ(parseMesswerte(*app.send(code::kReadMesswerte, 20 * 60000))[messwert::kAkku], 140);
}

// Talks to the device directly, because Client::send itself expects the right token in the answer.
// Each fault is set just before the command it should hit, and the same token can be sent each
// time.
TEST(SimDeviceProtocol, FaultsOfTheNextAnswer) {
    SimDeviceProtocol dev(kAddress);
    const FrameKey key = frameKeyFor(kAddress);
    Frame f{};
    f[0] = code::kReadMesswerte;
    dev.answerNextWithWrongToken();
    auto r = dev.handle(encodeCommand(f, TOKENSTART, key), 0);
    EXPECT_NE(tokenOf(scramble(*r.wire, key.key)), TOKENSTART + 1);
    dev.answerNextWithWrongNibble();
    r = dev.handle(encodeCommand(f, TOKENSTART, key), 0);
    // The check nibble is the upper half of byte 17.
    EXPECT_NE(scramble(*r.wire, key.key)[17] >> 4, key.checkNibble());
    // Both are one-shot.
    r = dev.handle(encodeCommand(f, TOKENSTART, key), 0);
    const Frame plain = scramble(*r.wire, key.key);
    EXPECT_EQ(tokenOf(plain), TOKENSTART + 1);
    EXPECT_EQ(plain[17] >> 4, key.checkNibble());
}

TEST(SimDeviceProtocol, ErrorFramesForTheNextCommands) {
    SimDeviceProtocol dev(kAddress);
    const FrameKey key = frameKeyFor(kAddress);
    Frame f{};
    f[0] = code::kReadMesswerte;
    dev.answerWithErrorFrames(3);
    for (int i = 0; i < 3; ++i) {
        const Frame plain = scramble(*dev.handle(encodeCommand(f, TOKENSTART, key), 0).wire, key.key);
        EXPECT_EQ(plain[0], code::kFehler) << i;
        EXPECT_EQ(plain[3], code::kReadMesswerte) << i;
    }
    // The fourth command, after the three errors are used up, is answered normally with its own
    // code.
    EXPECT_EQ(scramble(*dev.handle(encodeCommand(f, TOKENSTART, key), 0).wire, key.key)[0], code::kReadMesswerte);
}

}  // namespace
}  // namespace mivra::sim
