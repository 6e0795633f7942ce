#pragma once
// The simulated therapy device's side of the frame protocol, as a pure function of
// frames: a command's wire bytes and the time in, the answer's wire bytes out.
//
// It checks CRC, check nibble and token, answers every command with the layouts the
// app reads, keeps the uploaded programme with its steps, runs it in time (halt,
// continue, stop, intensity), drains its battery and counts treatments. Transport,
// latency and link faults belong to SimDevice, which puts this on the simulated radio.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/frame.h"

namespace mivra::sim {

// Error codes of the device's error frame (code 0): byte 3 the failed command, byte 4 one of these.
namespace device_error {
inline constexpr std::uint8_t kCrc = 1;
inline constexpr std::uint8_t kCheckNibble = 2;
inline constexpr std::uint8_t kToken = 3;
inline constexpr std::uint8_t kUnknownCommand = 4;
inline constexpr std::uint8_t kNotReady = 5;  // start without a complete programme
inline constexpr std::uint8_t kBadStep = 6;   // a step number beyond the announced count
}  // namespace device_error

// Generator status byte of the measured values.
namespace generator_status {
inline constexpr std::uint8_t kIdle = 0;
inline constexpr std::uint8_t kRunning = 1;
inline constexpr std::uint8_t kHalted = 3;
// Reported once after a programme has run to its end; the device is idle from then on.
inline constexpr std::uint8_t kFinished = 4;
}  // namespace generator_status

struct SimStep {
    int m = 0, s = 0, i = 0;
    long f = 0;  // tenths of a hertz
    long d = 0;  // tenths of a second
};

class SimDeviceProtocol {
public:
    explicit SimDeviceProtocol(std::string address);

    const std::string& address() const { return address_; }

    // What tests may set.
    void setBattery(int percent) { battery_ = percent; }
    int battery() const { return static_cast<int>(battery_); }
    void setCharging(bool on) { charging_ = on; }
    bool charging() const { return charging_; }
    void setGeneratorVersion(int v) { generatorVersion_ = v; }
    int generatorVersion() const { return generatorVersion_; }
    void setImpedance(int ohm) { impedance_ = ohm; }
    // Battery drained per minute of a running programme, in percent.
    void setDrainPerMinute(double percent) { drainPerMinute_ = percent; }
    // One-shot faults in the content of the next answer.
    void answerNextWithWrongToken() { wrongTokenNext_ = true; }
    void answerNextWithWrongNibble() { wrongNibbleNext_ = true; }
    void answerNextWithErrorFrame() { errorFrames_ = std::max(errorFrames_, 1); }
    // The next n commands are answered with the error frame (the device is not ready).
    void answerWithErrorFrames(int n) { errorFrames_ = n; }

    // A programme the device runs that the app did not start over this link: started earlier
    // from another phone, or left over from an earlier run of the app. The device holds it as
    // though it had been uploaded and started `elapsedSeconds` ago (a 10 Hz programme without
    // steps); `halted` holds it halted.
    struct StartedElsewhere {
        int number = 0;           // 0 to 4095, as the measured values carry it
        int minutes = 20;         // duration
        double elapsedSeconds = 300;
        int intensity = 30;
        bool halted = false;
    };
    void runStartedElsewhere(const StartedElsewhere& programme, double nowMs);

    struct Result {
        std::optional<Frame> wire;  // the answer as it travels; nothing when no answer is given
        Frame command{};            // the command, unscrambled (valid when the CRC held)
        Frame answer{};             // the answer before protection
        bool powerOff = false;      // the device switches its radio off after this answer
    };
    // Handles one command that arrived at nowMs (milliseconds on any steady clock).
    Result handle(const Frame& wire, double nowMs);

    // Run state, brought up to nowMs.
    enum class Run { Idle, Running, Halted };
    Run run(double nowMs);
    double remainingSeconds(double nowMs);
    int amplitude() const { return amplitude_; }
    int programmeNumber() const;
    int stepsAnnounced() const { return stepsAnnounced_; }
    const std::vector<SimStep>& steps() const { return steps_; }
    int treatments() const { return treatments_; }
    const std::array<std::uint8_t, 256>& eeprom() const { return eeprom_; }
    std::uint16_t lastGesamtCrc() const { return gesamtCrc_; }
    int commandsHandled() const { return commandsHandled_; }

private:
    void advance(double nowMs);
    // A parameter row taken as written: the steps it announces are still to come.
    void takeParameters(const Frame& row);
    // The generator starts the programme of the parameters from its beginning.
    void beginRun();
    double totalSeconds() const;
    long currentFrequency() const;
    Frame measured(double nowMs);
    Frame errorFrame(std::uint8_t command, std::uint8_t error) const;
    Frame protect(Frame answer, int token);

    std::string address_;
    FrameKey key_;

    double battery_ = 80;
    bool charging_ = false;
    int generatorVersion_ = 230;
    int impedance_ = 120;
    double drainPerMinute_ = 0.5;
    bool wrongTokenNext_ = false;
    bool wrongNibbleNext_ = false;
    int errorFrames_ = 0;

    // The programme: the last parameter row and the steps received for it.
    Frame parameters_{};
    bool haveParameters_ = false;
    int stepsAnnounced_ = 0;
    std::vector<SimStep> steps_;
    std::vector<bool> stepReceived_;
    std::uint16_t gesamtCrc_ = 0;
    int amplitude_ = 0;

    Run run_ = Run::Idle;
    double elapsedSeconds_ = 0;  // of the running programme
    double lastUpdate_ = 0;
    bool clockStarted_ = false;
    int reportedProgramme_ = 0;  // an idle device keeps reporting its last programme
    int reportedMinutes_ = 0;
    // The programme ran to its end and no measured values have told it yet.
    bool finishedUntold_ = false;

    int treatments_ = 0;
    double operatingMinutes_ = 0;
    double doseMicroampMinutes_ = 0;
    std::array<std::uint8_t, 256> eeprom_{};
    std::uint32_t random_ = 0x2545F491;
    int commandsHandled_ = 0;
};

}  // namespace mivra::sim
