/*
 * Plays the device's end of the protocol on a clock that moves only when a caller passes in a
 * time. handle() first brings the run state up to that time, then checks the frame, lets one
 * switch case change the state and fill the answer, and finally protects that answer for the wire.
 * An upload goes through takeParameters() and the step writes, and beginRun() starts it. Lengths
 * and frequencies are computed from the stored row and steps when asked for, while the reported
 * number and minutes are fixed at the start.
 */
#include "sim/sim_device_protocol.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "device/answers.h"
#include "device/command_table.h"

namespace mivra::sim {

using namespace frame_offset;

namespace {
using namespace step_offset;
// Where the old generator firmware keeps the programme number's high byte: its byte in the
// second block.
constexpr std::size_t kEepromProgHigh = eeprom::kBlock2 + (eeprom::kProgByte - eeprom::kData);

// Writes the whole part of value as base-255 digits, highest first, so no byte is ever 255. 1000
// in two bytes becomes 3 and 235, since 3 * 255 + 235 = 1000. Digits beyond count are lost: 65025
// in two bytes gives 0 and 0.
void putBase255(Frame& f, std::size_t at, int count, double value) {
    auto v = static_cast<long long>(value);
    for (int i = count - 1; i >= 0; --i) {
        f[at + i] = static_cast<std::uint8_t>(v % 255);
        v /= 255;
    }
}
}  // namespace

// address_ is declared before key_, so the key can be derived from it here. The EEPROM pattern is
// the same for each new device: 11, 48, 85 and so on.
SimDeviceProtocol::SimDeviceProtocol(std::string address)
    : address_(std::move(address)), key_(frameKeyFor(address_)) {
    // A device fresh from the factory: a little random in its EEPROM, so the blocks the app
    // reads back are not all zero.
    for (std::size_t i = 0; i < eeprom_.size(); ++i) eeprom_[i] = static_cast<std::uint8_t>((i * 37 + 11) & 0xFF);
}

int SimDeviceProtocol::programmeNumber() const {
    if (!haveParameters_) return reportedProgramme_;
    const int low = parameters_[parameter_offset::kProgLow];
    // Old generator firmware reads only the low byte from the parameter frame; the high
    // byte is the one kept in its EEPROM.
    if (generatorVersion_ <= eeprom::kFirmwareMax) return low + 256 * eeprom_[kEepromProgHigh];
    // The number has 12 bits: low byte 44 and high nibble 1 give 300.
    return low + 256 * (parameters_[parameter_offset::kProgHighNibble] >> 4);
}

// With steps, the row's minutes are not used: steps of 50 and 25 tenths make 7.5 seconds. A step
// still to come counts as 0.
double SimDeviceProtocol::totalSeconds() const {
    if (stepsAnnounced_ > 0) {
        double tenths = 0;
        for (const auto& s : steps_) tenths += s.d;
        return tenths / 10.0;
    }
    return parameters_[parameter_offset::kMinutes] * 60.0;
}

long SimDeviceProtocol::currentFrequency() const {
    if (stepsAnnounced_ > 0 && !steps_.empty()) {
        double at = 0;
        for (const auto& s : steps_) {
            at += s.d / 10.0;
            // The comparison is strict, so a step's end already belongs to the next one: with
            // steps of 10 s and 5 s, second 10 reports the second step. Past the end the last
            // step's frequency stays.
            if (elapsedSeconds_ < at) return s.f;
        }
        return steps_.back().f;
    }
    // The row's four frequency bytes; the high nibble of the first carries the programme number.
    const Frame& p = parameters_;
    constexpr std::size_t f = parameter_offset::kFrequency;
    return (static_cast<long>(p[f] & 0x0F) << 24) | (static_cast<long>(p[f + 1]) << 16) |
           (static_cast<long>(p[f + 2]) << 8) | p[f + 3];
}

// Books the time since the last call on the running programme. It must run before anything changes
// run_ or amplitude_, or time already past would be counted under the new values.
void SimDeviceProtocol::advance(double nowMs) {
    // The first call only sets the clock, since there is no earlier time to measure from.
    if (!clockStarted_) {
        clockStarted_ = true;
        lastUpdate_ = nowMs;
        return;
    }
    const double dt = std::max(0.0, (nowMs - lastUpdate_) / 1000.0);
    // Moved on even when nothing runs, so that idle or halted time is not charged to the programme
    // later.
    lastUpdate_ = nowMs;
    if (run_ != Run::Running) return;
    const double left = totalSeconds() - elapsedSeconds_;
    // Only time the programme still had is used: 3 s left and a gap of 10 s book 3 s of battery,
    // minutes and dose.
    const double used = std::min(dt, std::max(0.0, left));
    elapsedSeconds_ += used;
    operatingMinutes_ += used / 60.0;
    // One minute at intensity 30 adds 30. The current amplitude applies to the whole interval.
    doseMicroampMinutes_ += used / 60.0 * amplitude_;
    if (!charging_) battery_ = std::max(0.0, battery_ - used / 60.0 * drainPerMinute_);
    if (elapsedSeconds_ >= totalSeconds()) {
        run_ = Run::Idle;
        // Kept until measured() reports the end once; elapsedSeconds_ stays at the total.
        finishedUntold_ = true;
    }
}

SimDeviceProtocol::Run SimDeviceProtocol::run(double nowMs) {
    advance(nowMs);
    return run_;
}

double SimDeviceProtocol::remainingSeconds(double nowMs) {
    advance(nowMs);
    if (run_ == Run::Idle) return 0;
    return std::max(0.0, totalSeconds() - elapsedSeconds_);
}

// Takes the same path as an upload followed by a start, then overwrites what beginRun() set. It
// does not count a treatment.
void SimDeviceProtocol::runStartedElsewhere(const StartedElsewhere& p, double nowMs) {
    // Brings the clock to now first; otherwise the next advance() would add the time before this
    // call to the new programme.
    advance(nowMs);
    constexpr long kTenthsOfHertz = 100;
    Frame row{};
    row[parameter_offset::kAmplitude] = static_cast<std::uint8_t>(std::clamp(p.intensity, 0, 255));
    row[parameter_offset::kFrequency + parameter_offset::kFrequencyBytes - 1] = kTenthsOfHertz;
    row[parameter_offset::kMinutes] = static_cast<std::uint8_t>(std::clamp(p.minutes, 0, 255));
    completeParameterRow(row, p.number, 0);
    takeParameters(row);
    beginRun();
    // The number as the other phone wrote it, whatever this generator's firmware keeps of it.
    reportedProgramme_ = p.number & 0xFFF;
    // With the defaults, 300 of 1200 seconds are gone and 900 remain. A start time beyond the end
    // is cut to the total, and the next advance() then finishes the run.
    elapsedSeconds_ = std::clamp(p.elapsedSeconds, 0.0, totalSeconds());
    run_ = totalSeconds() <= 0 ? Run::Idle : p.halted ? Run::Halted : Run::Running;
}

// Forgets the steps of the previous programme, so each announced step has to arrive again before a
// start. run_ is not touched.
void SimDeviceProtocol::takeParameters(const Frame& row) {
    parameters_ = row;
    haveParameters_ = true;
    stepsAnnounced_ = stepCount(row);
    steps_.assign(static_cast<std::size_t>(stepsAnnounced_), SimStep{});
    stepReceived_.assign(static_cast<std::size_t>(stepsAnnounced_), false);
    gesamtCrc_ = 0;
}

void SimDeviceProtocol::beginRun() {
    run_ = Run::Running;
    elapsedSeconds_ = 0;
    finishedUntold_ = false;
    amplitude_ = parameters_[parameter_offset::kAmplitude];
    // Copies taken at the start: a later upload changes parameters_ but not what the measured
    // values say about this run.
    reportedProgramme_ = programmeNumber();
    // Rounded to whole minutes, so 90 seconds are reported as 2.
    reportedMinutes_ = static_cast<int>(std::lround(totalSeconds() / 60.0));
}

Frame SimDeviceProtocol::errorFrame(std::uint8_t command, std::uint8_t error) const {
    Frame f{};
    f[kCode] = code::kFehler;
    f[kPayload] = command;
    f[kPayload + 1] = error;
    return f;
}

// Token and check byte go in before scrambling, and the CRC is computed last over the scrambled
// bytes, because the receiver checks it before unscrambling. The frame is a copy, so the caller's
// answer stays as it was.
Frame SimDeviceProtocol::protect(Frame answer, int token) {
    patchToken(answer, token);
    answer[kCheck] = static_cast<std::uint8_t>(key_.checkByte | 0x05);  // the low nibble is free
    if (wrongNibbleNext_) {
        // Flips the lowest bit of the high nibble, which is enough to make the nibble differ.
        answer[kCheck] ^= 0x10;
        wrongNibbleNext_ = false;
    }
    Frame wire = scramble(answer, key_.key);
    masterCrcArray(wire);
    return wire;
}

Frame SimDeviceProtocol::measured(double nowMs) {
    using namespace messwert_offset;
    // Must come first: it may end the run, and the fields below read run_ afterwards.
    const double remaining = remainingSeconds(nowMs);
    Frame f{};
    f[kCode] = code::kReadMesswerte;
    const int impedance = run_ == Run::Idle ? 0 : impedance_;
    f[kImpedanzHigh] = static_cast<std::uint8_t>((impedance >> 8) & 0xFF);
    f[kImpedanzLow] = static_cast<std::uint8_t>(impedance & 0xFF);
    // Rounded up, so a running programme with 0.2 s left still reports 1. 900 seconds go out as
    // bytes 3 and 132.
    const int rest = static_cast<int>(std::ceil(remaining));
    f[kRestHigh] = static_cast<std::uint8_t>((rest >> 8) & 0xFF);
    f[kRestLow] = static_cast<std::uint8_t>(rest & 0xFF);
    f[kStatus] = run_ == Run::Running   ? generator_status::kRunning
                 : run_ == Run::Halted  ? generator_status::kHalted
                 : finishedUntold_      ? generator_status::kFinished
                                        : generator_status::kIdle;
    // Cleared when the answer is built, so an answer lost on the link has used up the finished
    // status too.
    finishedUntold_ = false;
    f[kAmplitude] = static_cast<std::uint8_t>(amplitude_);
    f[kDauerMinuten] = static_cast<std::uint8_t>(reportedMinutes_);
    f[kProgrammLow] = static_cast<std::uint8_t>(reportedProgramme_ & 0xFF);
    const int battery = static_cast<int>(std::ceil(battery_));
    // Charging shows as an offset of 100: 80 percent is sent as 80, or as 180 while charging.
    f[kAkku] = static_cast<std::uint8_t>(std::min(255, charging_ ? 100 + battery : battery));
    const double total = totalSeconds();
    // Percent of the programme done: 900 of 1200 seconds remaining gives 25.
    f[kByte12] = static_cast<std::uint8_t>(total > 0 && run_ != Run::Idle
                                               ? std::lround((total - remaining) / total * 100)
                                               : 0);
    const long freq = currentFrequency();
    // Two values share this byte: programme 300 (0x12C) puts its 1 in the high nibble, and the low
    // nibble holds bits 24 to 27 of the frequency.
    f[kProgHighFreqTop] = static_cast<std::uint8_t>((((reportedProgramme_ >> 8) & 0x0F) << 4) |
                                                    ((freq >> 24) & 0x0F));
    f[kFreq2] = static_cast<std::uint8_t>((freq >> 16) & 0xFF);
    f[kFreq1] = static_cast<std::uint8_t>((freq >> 8) & 0xFF);
    f[kFreq0] = static_cast<std::uint8_t>(freq & 0xFF);
    return f;
}

SimDeviceProtocol::Result SimDeviceProtocol::handle(const Frame& wire, double nowMs) {
    Result r;
    // The command meets the state at its arrival, so a halt that comes after the programme's end
    // finds it idle.
    advance(nowMs);
    // Frames that fail the CRC are counted too.
    ++commandsHandled_;
    // A frame whose CRC fails may have any token and key: the device stays silent, as the
    // app's extension would drop a broken answer too.
    if (!crcMatches(wire)) return r;
    r.command = scramble(wire, key_.key);
    const Frame& c = r.command;
    const std::uint8_t cmd = c[kCode];
    // An answer carries the command's token plus one.
    int token = tokenOf(c) + 1;

    Frame a{};
    a[kCode] = cmd;
    // The order matters: a frame refused for its nibble or token does not use up one of the
    // planned error frames.
    if ((c[kCheck] >> 4) != key_.checkNibble()) {
        a = errorFrame(cmd, device_error::kCheckNibble);
    } else if (tokenOf(c) < TOKENSTART || tokenOf(c) > TOKENEND + 1) {
        // After a token mismatch the app sends the odd value above its counter, so the
        // range is open by one at the top.
        a = errorFrame(cmd, device_error::kToken);
    } else if (errorFrames_ > 0) {
        --errorFrames_;
        a = errorFrame(cmd, device_error::kNotReady);
    } else {
        switch (cmd) {
            case code::kEchoPing:
                // Copies the command's token and check byte as well; protect() writes the answer's
                // own over them.
                a = c;
                break;
            case code::kReadStatusBle:
            case code::kWriteStatusBle:
                a[kPayload] = c[kPayload];
                break;
            case code::kReadMesswerte:
                a = measured(nowMs);
                break;
            case code::kReadParameter:
                // Before the first upload the stored row is all zero, and so is the rest of this
                // answer.
                a = parameters_;
                a[kCode] = cmd;
                break;
            case code::kWriteParameter: {
                takeParameters(c);
                // The answer echoes the row, the step count in bytes 11 and 12 included.
                for (std::size_t i = kPayload; i <= kPhase; ++i) a[i] = c[i];
                break;
            }
            case code::kSchreibenStep: {
                // Low byte first: 5 and 1 mean step 261. Numbers start at 0, and without announced
                // steps each number is refused.
                const int n = c[kNumberLow] + 256 * c[kNumberHigh];
                if (n < 0 || n >= stepsAnnounced_) {
                    a = errorFrame(cmd, device_error::kBadStep);
                    break;
                }
                SimStep s;
                s.m = c[kM];
                s.s = c[kS];
                s.i = c[kI];
                // Unlike the step number, frequency and duration come high byte first: duration
                // bytes 1 and 44 are 300 tenths, or 30 seconds.
                s.f = (static_cast<long>(c[kF]) << 16) | (c[kF + 1] << 8) | c[kF + 2];
                s.d = (c[kD] << 8) | c[kD + 1];
                steps_[static_cast<std::size_t>(n)] = s;
                // Marked by number, so steps may arrive in any order and a repeated one simply
                // replaces the first.
                stepReceived_[static_cast<std::size_t>(n)] = true;
                if (n == stepsAnnounced_ - 1)
                    gesamtCrc_ = static_cast<std::uint16_t>((c[kGesamtCrc] << 8) | c[kGesamtCrc + 1]);
                for (std::size_t i = kPayload; i <= kPhase; ++i) a[i] = c[i];
                break;
            }
            case code::kLesenStep: {
                const int n = c[kNumberLow] + 256 * c[kNumberHigh];
                a[kNumberLow] = c[kNumberLow];
                a[kNumberHigh] = c[kNumberHigh];
                // A number outside the list is answered with the number and zeros, not with an
                // error frame. A step not yet received also reads as zeros.
                if (n >= 0 && n < static_cast<int>(steps_.size())) {
                    const auto& s = steps_[static_cast<std::size_t>(n)];
                    a[kM] = static_cast<std::uint8_t>(s.m);
                    a[kS] = static_cast<std::uint8_t>(s.s);
                    a[kI] = static_cast<std::uint8_t>(s.i);
                    a[kF] = static_cast<std::uint8_t>((s.f >> 16) & 0xFF);
                    a[kF + 1] = static_cast<std::uint8_t>((s.f >> 8) & 0xFF);
                    a[kF + 2] = static_cast<std::uint8_t>(s.f & 0xFF);
                    a[kD] = static_cast<std::uint8_t>((s.d >> 8) & 0xFF);
                    a[kD + 1] = static_cast<std::uint8_t>(s.d & 0xFF);
                }
                break;
            }
            case code::kStartGenerator: {
                // all_of is true for an empty list, so a programme without steps is complete as
                // soon as its row is there.
                const bool complete = haveParameters_ &&
                                      std::all_of(stepReceived_.begin(), stepReceived_.end(),
                                                  [](bool b) { return b; });
                if (!complete || totalSeconds() <= 0) {
                    a = errorFrame(cmd, device_error::kNotReady);
                    break;
                }
                // A start during a run begins again from zero and counts as another treatment.
                beginRun();
                ++treatments_;
                // The count includes the treatment just started; minutes and dose hold only what
                // has run so far. Fractions are cut, so 61.7 minutes are sent as 61.
                putBase255(a, compliance_offset::kTreatments, 2, treatments_);
                putBase255(a, compliance_offset::kMinutes, 4, operatingMinutes_);
                putBase255(a, compliance_offset::kDose, 4, doseMicroampMinutes_);
                // The device's date: the one the app sent with the parameters, else its own clock.
                int day = parameters_[parameter_offset::kDay];
                int month = parameters_[parameter_offset::kMonth];
                int year = parameters_[parameter_offset::kYear];
                // One missing part replaces the whole date, so sent and computed parts are never
                // mixed.
                if (day == 0 || month == 0 || year == 0) {
                    using namespace std::chrono;
                    // Reads nowMs as milliseconds since 1970: 86400000 gives 2 January 1970, sent
                    // as day 2, month 1, year 70.
                    const sys_days d = floor<days>(sys_time<milliseconds>(milliseconds(static_cast<long long>(nowMs))));
                    const year_month_day ymd(d);
                    day = static_cast<int>(static_cast<unsigned>(ymd.day()));
                    month = static_cast<int>(static_cast<unsigned>(ymd.month()));
                    year = (static_cast<int>(ymd.year()) % 100 + 100) % 100;
                    // Zero means "not sent" in the check above, so a computed year of 0 is
                    // replaced.
                    if (year == 0) year = 26;
                }
                a[compliance_offset::kDay] = static_cast<std::uint8_t>(day);
                a[compliance_offset::kMonth] = static_cast<std::uint8_t>(month);
                a[compliance_offset::kYear] = static_cast<std::uint8_t>(year);
                break;
            }
            case code::kStopGenerator:
            case code::kResetGenerator:
                // Answered whether a programme runs or not.
                run_ = Run::Idle;
                // The parameters and steps stay, so a new start needs no upload. Clearing the flag
                // below makes the status idle rather than finished.
                elapsedSeconds_ = 0;
                finishedUntold_ = false;
                break;
            case code::kHaltGenerator:
                // In any other state the command is still answered normally and changes nothing.
                // advance() has already booked the time up to the halt.
                if (run_ == Run::Running) run_ = Run::Halted;
                break;
            case code::kWeiterGenerator:
                if (run_ == Run::Halted) run_ = Run::Running;
                break;
            case code::kVersionGenerator:
                a[kPayload] = static_cast<std::uint8_t>(generatorVersion_);
                break;
            case code::kInkrement:
            case code::kDekrement: {
                // The first phase announces the intensity the change leads to; the second (or
                // a single-phase frame) applies it.
                const int delta = cmd == code::kInkrement ? 1 : -1;
                // From 30, the first phase of an increment answers 31 and keeps 30; the second
                // computes 31 again and stores it. Repeating the first phase therefore does not
                // add up. At 0 and 255 the value stays put.
                const int next = std::clamp(amplitude_ + delta, 0, 255);
                const int ph = c[kPhase];
                if (ph == phase::kFirst) {
                    a[kPhase] = phase::kFirstTaken;
                } else {
                    if (ph == phase::kSecond) a[kPhase] = phase::kSecondDone;
                    amplitude_ = next;
                }
                a[intensity_offset::kIntensity] = static_cast<std::uint8_t>(next);
                break;
            }
            case code::kLesenRauschBit:
                for (std::size_t i = kPayload; i <= kPhase; ++i) {
                    // The seed is fixed, so each new device gives the same sequence. The byte
                    // comes from bits 16 to 23, as the low bits of such a generator repeat
                    // quickly.
                    random_ = random_ * 1103515245u + 12345u;
                    a[i] = static_cast<std::uint8_t>(random_ >> 16);
                }
                break;
            case code::kLesenEgg:
                break;
            case code::kLesenEeprom: {
                // Addresses wrap at the end of the 256 bytes, so the byte after 255 is byte 0.
                const std::size_t at = c[eeprom::kAddress];
                a[eeprom::kAddress] = c[eeprom::kAddress];
                for (std::size_t i = 0; i < eeprom::kBlockSize; ++i)
                    a[eeprom::kData + i] = eeprom_[(at + i) % eeprom_.size()];
                break;
            }
            case code::kSchreibenEeprom: {
                // With old generator firmware, a write that covers the programme number's high
                // byte also changes what programmeNumber() returns.
                const std::size_t at = c[eeprom::kAddress];
                for (std::size_t i = 0; i < eeprom::kBlockSize; ++i)
                    eeprom_[(at + i) % eeprom_.size()] = c[eeprom::kData + i];
                for (std::size_t i = kPayload; i <= kPhase; ++i) a[i] = c[i];
                break;
            }
            case code::kLesenCompliance:
                putBase255(a, compliance_offset::kTreatments, 2, treatments_);
                putBase255(a, compliance_offset::kMinutes, 4, operatingMinutes_);
                putBase255(a, compliance_offset::kDose, 4, doseMicroampMinutes_);
                break;
            case code::kInitCompliance:
                // A running programme goes on and adds to the cleared totals.
                treatments_ = 0;
                operatingMinutes_ = 0;
                doseMicroampMinutes_ = 0;
                break;
            case code::kBleDisconnect:
                break;
            case code::kBlePowerOff:
                // Only a mark for the caller, since the answer still has to be sent before the
                // radio goes off.
                r.powerOff = true;
                break;
            default:
                a = errorFrame(cmd, device_error::kUnknownCommand);
                break;
        }
    }
    // Applies to error frames too and makes the token the command's plus three. A command that
    // failed the CRC returned earlier, so the fault waits for the next answer.
    if (wrongTokenNext_) {
        token += 2;
        wrongTokenNext_ = false;
    }
    // Stored before protect(), so tests read the plain content without the answer's token, check
    // byte and CRC.
    r.answer = a;
    r.wire = protect(a, token);
    return r;
}

}  // namespace mivra::sim
