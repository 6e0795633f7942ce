/*
 * Runs one device over its Bluetooth link: takes the core's reports for its address, sends command
 * frames and turns the answers into reports on `signal`. A frame with a time-out holds the line;
 * commands that come meanwhile wait in a queue until an answer, a time-out or a refused write
 * frees it. An intensity change takes two phases, and a programme upload is a chain in which the
 * answer to one frame sets off the next. Listeners may destroy the engine inside a report, so code
 * that goes on afterwards has to copy the shared `alive_` flag first and test it. init() must come
 * before anything is sent.
 */
#include "device/device.h"

#include <charconv>

#include "core/stati.h"
#include "core/user_trace.h"
#include "device/answers.h"
#include "device/bluetooth_core.h"
#include "platform/ble_port.h"
#include "platform/crc16.h"
#include "runtime/loop.h"

namespace mivra {

// tagOf() joins number and name into the tag of a trace line. Plain character pointers allow the
// entries below to be constexpr.
struct TraceMethod {
    const char* number;
    const char* name;
};

using namespace frame_offset;

namespace {
// Whole decimal text, or nothing (an empty or broken generator firmware text).
std::optional<int> decimal(const std::string& text) {
    // from_chars takes no leading blank or plus sign, and the end check refuses a tail: "227"
    // gives 227, while "227a", an empty text and a number too large for int give nothing. The
    // callers then treat the firmware as unknown.
    int v = 0;
    const auto* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// The verdict may come as a boolean or as text, and of the texts just "true" and "TRUE" pass.
// Every other kind of value counts as a failed check.
bool verdictOf(const Value& crc) {
    if (crc.isBool()) return crc.asBool();
    if (crc.isText()) return crc.asText() == "true" || crc.asText() == "TRUE";
    return false;
}

// Writes the low `count` bytes of the value, highest first, by filling from the last position
// backwards. 5000 is 0x1388, so three bytes become 00 13 88. Higher bits are cut off without
// notice: 70000 in two bytes leaves 0x1170, which is 4464. The caller must keep at + count within
// the frame.
void putBigEndian(Frame& f, std::size_t at, int count, long value) {
    for (int i = count - 1; i >= 0; --i) {
        f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

const std::string kTagDevice = "device";

// The engine's methods that write local trace lines, with their trace numbers (class 97).
constexpr TraceMethod kHandleSender{"97.33", "handleSender"};
constexpr TraceMethod kHandleData{"97.34", "handleData"};
constexpr TraceMethod kHandleAnswer{"97.35", "handleAnswer"};
constexpr TraceMethod kRandomAnswer{"97.36", "randomAnswer"};
constexpr TraceMethod kWritemesswerte{"97.37", "writemesswerte"};
constexpr TraceMethod kReadMesswerteTimer{"97.38", "readMesswerteTimer"};
constexpr TraceMethod kTimeOutSeqPhase{"97.39", "timeOutSeqPhase"};
constexpr TraceMethod kBleErrors{"97.40", "BleErrors"};
constexpr TraceMethod kWhenLineFree{"97.41", "whenLineFree"};
constexpr TraceMethod kGiveUpLine{"97.42", "giveUpLine"};

// "97.33 device_package device.handleSender"
std::string tagOf(const TraceMethod& m) { return std::string(m.number) + " device_package device." + m.name; }
}  // namespace

device::device() = default;

// The report keys whose value is the whole answer frame, as answerValue() lists it byte by byte in
// hex.
const std::vector<std::string>& device::answerKeys() {
    static const std::vector<std::string> keys = {READPARAMETER,  STARTGENERATOR,   HALTGENERATOR,
                                                  WEITERGENERATOR, STOPGENERATOR,   READMESSWERTE,
                                                  INKREMENTANTWORT, DEKREMENTANTWORT};
    return keys;
}

// The flag goes down first: a method still on the stack below a report holds its own copy of
// `alive_` and learns from it that the members are gone. remove() is skipped when it has already
// run.
device::~device() {
    *alive_ = false;
    if (initialised_) remove();
}

// ---------------------------------------------------------------- lifecycle

void device::init() {
    core_ = &bluetoothCore::getInstance();
    auto& trace = UserTrace::getInstance();
    trace.print(kTagDevice, "init->Listener:" + std::to_string(core_->signal.numListeners()));
    // Taking off an earlier registration first keeps a repeated init() from hearing each report
    // twice.
    core_->signal.remove(this);
    trace.print(kTagDevice, "init->Listener remove:" + std::to_string(core_->signal.numListeners()));
    core_->signal.add(this, [this](const std::string& source, const Value& record) { handleSender(source, record); });
    trace.print(kTagDevice, "nach init->Listener:" + std::to_string(core_->signal.numListeners()));

    // The timers' handlers capture `this`, so remove() has to destroy the timers. The 1 and 3
    // passed to onPhaseTimeout() only name the phase in the trace.
    readMesswerteTimer_ = std::make_unique<Timer>(kMesswertePeriod, 0);
    timeOutSingleProt_ = std::make_unique<Timer>(kSingleTimeout, 0);
    timeOutSeqPhase1_ = std::make_unique<Timer>(kPhaseTimeout, 1);
    timeOutSeqPhase2_ = std::make_unique<Timer>(kPhaseTimeout, 1);
    timerFirstRead_ = std::make_unique<Timer>(kFirstReadDelay, 1);
    reconnectTimer_ = std::make_unique<Timer>(kReconnectPeriod, 1);
    readNotifyTimer_ = std::make_unique<Timer>(kNotifyDelay, 1);
    readMesswerteTimer_->tick.add([this](int) { onMesswerteTick(); });
    readMesswerteTimer_->complete.add([this] { localTrace(kReadMesswerteTimer, "last run"); });
    timeOutSingleProt_->tick.add([this](int) { onSingleTimeout(); });
    timeOutSeqPhase1_->tick.add([this](int) { onPhaseTimeout(1); });
    timeOutSeqPhase2_->tick.add([this](int) { onPhaseTimeout(3); });
    timerFirstRead_->tick.add([this](int) { onFirstRead(); });
    reconnectTimer_->tick.add([this](int) { onReconnectTick(); });
    readNotifyTimer_->tick.add([this](int) { onNotifyTimer(); });

    tokens_.restart();
    // A catalogue that is already set is kept; remove() drops it, so the next init() fetches one
    // anew.
    if (!catalogue_) catalogue_ = programmeCatalogue();
    TIMERSINGLEPROTFULLERROR_ = false;
    initialised_ = true;
}

void device::remove() {
    auto& trace = UserTrace::getInstance();
    // The queued operations capture `this` and must go before the engine does. An intensity change
    // cut here is not reported: the return value is left unused.
    dropLine();
    if (core_) {
        trace.print(kTagDevice, "vor remove->Listener:" + std::to_string(core_->signal.numListeners()));
        core_->signal.remove(this);
        trace.print(kTagDevice, "nach remove->Listener:" + std::to_string(core_->signal.numListeners()));
    }
    DeviceInfo.init();
    catalogue_.reset();
    readMesswerteTimer_.reset();
    timeOutSingleProt_.reset();
    timeOutSeqPhase1_.reset();
    timeOutSeqPhase2_.reset();
    timerFirstRead_.reset();
    reconnectTimer_.reset();
    readNotifyTimer_.reset();
    core_ = nullptr;
    // The engine's own listeners go too and have to be added again after a later init().
    signal.removeAll();
    initialised_ = false;
}

void device::Adresse(const std::string& address) { DeviceInfo.adresse = address; }

void device::report(const std::string& key, Value value) {
    // The record keeps the latest key and value as text, and that text has to be taken before
    // `value` is moved into the dispatched record. The dispatch runs the listeners, so a caller
    // must not touch a member afterwards without testing its copy of `alive_`.
    DeviceInfo.key = key;
    DeviceInfo.value = value.toString();
    signal.dispatch(kChannel, Value::record({{"key", Value(key)}, {"value", std::move(value)},
                                             {"address", Value(DeviceInfo.adresse)}}));
}

void device::localTrace(const TraceMethod& method, const std::string& text) const {
    // Only lines written through here hang on the switch; what init(), remove() and the GATT
    // branches print goes to the trace regardless.
    if (!blnLocalTrace_) return;
    UserTrace::getInstance().print(tagOf(method) + "/" + DeviceInfo.adresse, text);
}

// ---------------------------------------------------------------- reports of the core

void device::handleSender(const std::string& source, const Value& record) {
    // An engine without an address takes nothing, not even a report whose source is empty as well.
    if (!initialised_ || DeviceInfo.adresse.empty() || source != DeviceInfo.adresse) return;
    const std::string key = record.get("key").asText();
    auto& trace = UserTrace::getInstance();
    const std::string tag = tagOf(kHandleSender);

    if (key == bluetoothCore::GATT) {
        const std::string state = record.get("state").asText();
        if (state == ble::kStateConnected) {
            DeviceInfo.connected = true;
            DeviceInfo.disconnect_on_error = false;
            DeviceInfo.closed = false;
            // Both sending and unpacking use this key, so it has to be set for the address before
            // the first encoded frame goes out.
            key_ = frameKeyFor(DeviceInfo.adresse);
            trace.print(tag, "GATT -> CONNECTED " + DeviceInfo.adresse);
            resetReconnectTimer();
        } else if (state == ble::kStateDisconnected) {
            // A disconnect counts as an error only if none was ordered: connect(false) and
            // BLeDisconnect() set disconnect_on_command beforehand.
            DeviceInfo.disconnect_on_error = !DeviceInfo.disconnect_on_command;
            DeviceInfo.connected = false;
            DeviceInfo.generatorfirmware.clear();
            DeviceInfo.pending = false;
            const bool changeCut = dropLine();
            resetReconnectTimer();
            trace.print(tag, "GATT -> DISCONNECTED " + DeviceInfo.adresse);
            DeviceInfo.shouldClose = false;
            const auto alive = alive_;
            if (changeCut) reportIntensityUnchanged();
            if (!*alive || !initialised_) return;
            report(GATT, GATT_DISCONNECTED);
        } else if (state == bluetoothCore::STATE_CLOSED) {
            // Copied because the last report still has to name the device. report() would take the
            // address from the record, which is empty by then, hence the direct dispatch below.
            const std::string address = DeviceInfo.adresse;
            trace.print(tag, "GATT CLOSED " + address);
            // The record's reset empties the address, so no later core report reaches us.
            DeviceInfo.init();
            dropLine();
            DeviceInfo.key = GATT;
            DeviceInfo.value = GATT_CLOSED;
            signal.dispatch(kChannel, Value::record({{"key", Value(GATT)}, {"value", Value(GATT_CLOSED)},
                                                     {"address", Value(address)}}));
        }
    } else if (key == bluetoothCore::SERVICEHANDLER) {
        // This only prepares the switch-on record; onNotifyTimer() hands it to the core after a
        // delay. The reconnect timer starts over with reset() alone, not with
        // resetReconnectTimer(), so the attempts counted so far stay counted.
        jsonBuffer_ = core_->enableReadNotify(DeviceInfo.adresse, true);
        Stati::getInstance().setBlueToothStatus(Stati::NOTIFY);
        readNotifyTimer_->reset();
        readNotifyTimer_->start();
        reconnectTimer_->reset();
        reconnectTimer_->start();
    } else if (key == bluetoothCore::CHARACTERISTICREADNOTIFYHANDLER) {
        // With notifications on, the link is complete: the attempt count returns to 0 and the full
        // time-out error may be reported once more.
        DeviceInfo.servicesAndCharacteristicsOK = true;
        resetReconnectTimer();
        TIMERSINGLEPROTFULLERROR_ = false;
        report(key, record.get("value"));
    } else if (key == bluetoothCore::READFIRMWAREBT) {
        tokens_.restart();
        report(key, record.get("value"));
    } else if (key == bluetoothCore::FIRMWARE) {
        DeviceInfo.firmware = record.get("value").asText();
        // Continues the start-up chain: the generator version, after a delay the random bits, then
        // a first read of the measured values, each set off by the answer before it.
        writeCommando(commands_.getCommandDataArray(label::kVersionGenerator), phase::kSingle);
    } else if (key == bluetoothCore::DATA) {
        // Incoming data ends a run of write errors, so the next failure gets a resend again.
        blnRewrite_ = false;
        handleData(record.get("value"));
    } else if (key == bluetoothCore::RSSI) {
        DeviceInfo.rssi = record.get("value").asNumber();
    } else if (key == bluetoothCore::CONNECTIONERROR || key == bluetoothCore::RECONNECTONERROR) {
        BleErrors(record);
    } else if (key == bluetoothCore::CHARACTERISTICREADNOTIFYERROR) {
        DeviceInfo.servicesAndCharacteristicsOK = false;
        BleErrors(record);
    } else if (key == bluetoothCore::WRITEERROR) {
        // The first failure repeats the frame. A second one with no data in between goes to
        // BleErrors(), and the flag is cleared so that a later failure begins with a resend again.
        if (!blnRewrite_) {
            resendFailed();
            blnRewrite_ = true;
        } else {
            blnRewrite_ = false;
            BleErrors(record);
        }
    } else if (key == bluetoothCore::CLOSEREQUEST || key == bluetoothCore::SERVICEERROR) {
        localTrace(kHandleSender, key + " " + record.get("value").toString());
    }
}

// ---------------------------------------------------------------- connection

void device::connect(bool on) {
    if (!initialised_) return;
    // Time-outs may be reported again; MivraBleDisconnectAndPowerOff() mutes them.
    blestop_bln_ = false;
    auto& stati = Stati::getInstance();
    const auto alive = alive_;
    if (on) {
        if (DeviceInfo.connected) {
            report(DEVICESTATUS, CONNECTED);
            return;
        }
        if (core_->Connect(DeviceInfo.adresse)) {
            stati.setBlueToothStatus(Stati::CONNECT);
            report(DEVICESTATUS, CONNECT);
        } else {
            stati.setBlueToothStatus(Stati::CONNECTNOK);
        }
        if (!*alive || !initialised_) return;  // the hub may drop the engine inside a report
        // Started even when the core refused the attempt: the further tries come from
        // onReconnectTick(), as far as para_RECONNECT and para_bltScan allow them.
        resetReconnectTimer();
        reconnectTimer_->start();
        return;
    }
    if (BLeDisconnect()) {
        stati.setBlueToothStatus(Stati::DISCONNECT);
        report(DEVICESTATUS, DISCONNECT);
    } else {
        stati.setBlueToothStatus(Stati::DISCONNECTNOK);
    }
    if (!*alive) return;
    resetReconnectTimer();
    DeviceInfo.disconnect_on_command = true;
}

bool device::BLeDisconnect() {
    if (!initialised_) return false;
    bool ok = core_->Disconnect(DeviceInfo.adresse);
    bool changeCut = false;
    if (ok) {
        // The state goes down at once, without waiting for the GATT report. If the core refuses,
        // the link fields and the queue stay as they are.
        DeviceInfo.shouldClose = true;
        Stati::getInstance().setBlueToothStatus(Stati::DISCONNECT);
        DeviceInfo.connected = false;
        DeviceInfo.servicesAndCharacteristicsOK = false;
        DeviceInfo.generatorfirmware.clear();
        changeCut = dropLine();
    } else {
        Stati::getInstance().setBlueToothStatus(Stati::DISCONNECTNOK);
    }
    DeviceInfo.disconnect_on_command = true;
    // Reported last, because a listener may destroy the engine here; after it only the local `ok`
    // is read.
    if (changeCut) reportIntensityUnchanged();
    return ok;
}

void device::ReadRSSI(bool on) {
    if (on && initialised_) core_->getRSSI(DeviceInfo.adresse);
}

// ---------------------------------------------------------------- sending

void device::whenLineFree(std::function<void()> op) {
    // Operations leave the queue from the front, so waiting commands go out in the order they were
    // called. An operation may run long after its caller has returned and must therefore own what
    // it uses, as the lambdas here do by capturing frames by value.
    if (inFlight_) {
        localTrace(kWhenLineFree, "waiting behind the frame in flight");
        waiting_.push_back(std::move(op));
        return;
    }
    op();
}

// Clears the flags only. The queue does not move until drainWaiting() is called.
void device::releaseLine() {
    inFlight_ = false;
    phaseInFlight_ = false;
}

bool device::dropLine() {
    // Has to be read before releaseLine() clears both flags. True tells the caller that an
    // intensity change was cut, which it can pass on with reportIntensityUnchanged() once its own
    // fields are set. A second call in a row returns false, so one cut is not told twice.
    const bool changeCut = inFlight_ && phaseInFlight_;
    waiting_.clear();
    releaseLine();
    resetSingleTimeout();
    if (timeOutSeqPhase1_) timeOutSeqPhase1_->reset();
    if (timeOutSeqPhase2_) timeOutSeqPhase2_->reset();
    stopMesswerteTimer();
    if (changeCut) DeviceInfo.sequenzRunning = false;
    return changeCut;
}

void device::reportIntensityUnchanged() {
    const auto alive = alive_;
    report(SEQUENZRUNNING, false);
    if (!*alive || !initialised_) return;
    // The amplitude is still the one from the last measured values, since neither phase of a
    // change writes it.
    report(INTENSITYUNCHANGED, DeviceInfo.amplitude);
}

// Ends an exchange that got no answer. `frameWentOut` says whether one may still arrive: then the
// token is marked, and handleData() drops the latecomer as stale. After a refused write there is
// nothing to mark. The queue comes last, because its next frame sets `pending` again and the
// listeners must have heard the false before.
void device::giveUpLine(bool phase, bool frameWentOut) {
    localTrace(kGiveUpLine, phase ? "intensity change given up" : "frame given up");
    if (frameWentOut) tokens_.giveUp(inFlightToken_);
    releaseLine();
    DeviceInfo.pending = false;
    const auto alive = alive_;
    report(PENDING, false);
    if (!*alive || !initialised_) return;
    if (phase) {
        DeviceInfo.sequenzRunning = false;
        reportIntensityUnchanged();
        if (!*alive || !initialised_) return;
        // The measured values show the device's real intensity again.
        startMesswerteTimer();
    }
    drainWaiting();
}

void device::drainWaiting() {
    const auto alive = alive_;
    // An operation that takes the line ends the loop; one that does not, such as the power-off
    // frame, lets the next follow. The entry is moved out and popped before it runs, because it
    // can report, and a drop of the line inside that report clears the queue.
    while (*alive && initialised_ && !inFlight_ && !waiting_.empty()) {
        auto op = std::move(waiting_.front());
        waiting_.pop_front();
        op();
    }
}

// Every first transmission of a frame passes here. The time-out is armed, the line taken and the
// text for a repeat stored before `pending` is reported, so a listener that sends at that moment
// finds the line taken and queues. True means that the core accepted the write, not that the
// device answered; false also covers an engine ended by a listener.
bool device::sendPath(Frame& frame, Arm arm, bool encode) {
    if (!DeviceInfo.connected) {
        report(WRITE, DISCONNECTED);
        return false;
    }
    // Each phase of an intensity change gets its own whole time-out.
    switch (arm) {
        case Arm::Single: armSingleTimeout(); break;
        case Arm::Phase1:
            timeOutSeqPhase1_->reset();
            timeOutSeqPhase1_->start();
            break;
        case Arm::Phase2:
            timeOutSeqPhase2_->reset();
            timeOutSeqPhase2_->start();
            break;
        case Arm::None: break;
    }
    const Frame wire = encode ? encodeCommand(frame, tokens_.value(), key_) : encodeRaw(frame, tokens_.value());
    DeviceInfo.pending = true;
    // A frame without a time-out expects no answer that matters: it does not take the line.
    if (arm != Arm::None) {
        inFlight_ = true;
        phaseInFlight_ = arm == Arm::Phase1 || arm == Arm::Phase2;
        // onSingleTimeout() measures the frame's age from this moment, and giveUpLine() marks the
        // token kept beside it.
        inFlightSince_ = Loop::current().now();
        inFlightToken_ = tokens_.value();
    }
    lastSentText_ = toDecimalText(wire);
    haveLastSent_ = true;
    lastSentTookLine_ = arm != Arm::None;
    lastSentPhase_ = arm == Arm::Phase1 || arm == Arm::Phase2;
    lastSentToken_ = tokens_.value();
    const auto alive = alive_;
    report(PENDING, true);
    if (!*alive || !initialised_) return false;
    // Called before the write, so also for a frame the core then refuses. A repeat by
    // resendFailed() does not come through here.
    if (onFrameSent) onFrameSent(wire, frame);
    if (!core_->Write(DeviceInfo.adresse, lastSentText_)) {
        // Nothing went out, so no answer will come: the line is free again. An intensity
        // change ends here, as one that did not happen.
        const bool phase = arm == Arm::Phase1 || arm == Arm::Phase2;
        // After a refused single frame the queue does not move yet. Its time-out is already armed,
        // and onSingleTimeout() drains the queue when it finds the line free.
        if (arm != Arm::None) releaseLine();
        report(WRITE, WRITEERROR);
        if (!*alive || !initialised_) return false;
        if (phase) giveUpLine(true, false);
        return false;
    }
    return true;
}

void device::writeCommando(Frame frame, int phase) {
    if (!initialised_) return;
    if (!DeviceInfo.connected) {
        report(WRITE, DISCONNECTED);
        return;
    }
    // The frame is captured by value because it may have to wait; the link is tested again when
    // its turn comes.
    whenLineFree([this, frame, phase] { writeCommandoNow(frame, phase); });
}

void device::writeCommandoNow(Frame frame, int phase) {
    if (!DeviceInfo.connected) {
        report(WRITE, DISCONNECTED);
        return;
    }
    Arm arm = Arm::None;
    if (phase == phase::kSingle) {
        arm = Arm::Single;
    } else if (phase == phase::kFirst) {
        // Set for the whole change: the second answer clears it, or dropLine() and giveUpLine() do
        // when the change is cut.
        DeviceInfo.sequenzRunning = true;
        const auto alive = alive_;
        report(SEQUENZRUNNING, true);
        if (!*alive || !initialised_) return;
        // Polling rests until the first phase is answered, where byCode() starts it again, or
        // until giveUpLine() does.
        stopMesswerteTimer();
        arm = Arm::Phase1;
    } else if (phase == phase::kSecond) {
        arm = Arm::Phase2;
    }
    // In the EEPROM variant byte 16 is block data, not a phase.
    if (!workaroundAktiv_) frame[kPhase] = static_cast<std::uint8_t>(phase);
    // Kept before the send: a refused write may let the next frame go inside it.
    lastCommand_ = frame;
    // handleAnswer() sends the copy just kept once more as the second phase. It is still the
    // intensity command then, since other commands wait while the first phase holds the line.
    lastCommandSequenz_ = phase;
    sendPath(frame, arm, true);
}

// Sends a frame with byte 16 as it stands and leaves lastCommand_ alone. Without `armSingle` the
// frame still waits its turn, but then does not hold the line. The lambda is mutable because
// sendPath() takes the captured copy by non-const reference.
void device::sendOutside(Frame frame, bool armSingle) {
    if (!initialised_) return;
    whenLineFree([this, frame, armSingle]() mutable { sendPath(frame, armSingle ? Arm::Single : Arm::None, true); });
}

void device::resendFailed() {
    // The frame that failed, exactly as it was sent: its token is still the current one,
    // since no answer came in between.
    if (!haveLastSent_ || !DeviceInfo.connected) return;
    localTrace(kHandleSender, "WRITEERROR: resend");
    DeviceInfo.pending = true;
    // The resend takes the line only as the frame it repeats did: one without a time-out
    // would hold it for good if no answer came.
    // Its time-out covers the whole exchange: it keeps running from the first send.
    if (lastSentTookLine_ && !inFlight_) {
        inFlight_ = true;
        phaseInFlight_ = lastSentPhase_;
        inFlightSince_ = Loop::current().now();
        inFlightToken_ = lastSentToken_;
    }
    const auto alive = alive_;
    report(PENDING, true);
    if (!*alive || !initialised_) return;
    // A refused repeat brings no answer either. The line is freed, and an intensity change is
    // given up as a whole, with no token to mark.
    if (!core_->Write(DeviceInfo.adresse, lastSentText_)) {
        if (lastSentTookLine_) releaseLine();
        report(WRITE, WRITEERROR);
        if (*alive && initialised_ && lastSentTookLine_ && lastSentPhase_) giveUpLine(true, false);
    }
}

// This and writeDataRaw() bypass the queue: the frame goes out even while another is in flight,
// and does not take the line. It does become the frame that resendFailed() would repeat.
void device::writeDataEncoded(Frame& frame) { sendPath(frame, Arm::None, true); }

void device::writeDataRaw(Frame& frame) { sendPath(frame, Arm::None, false); }

// ---------------------------------------------------------------- commands

void device::VersionGeneratorkontroller() {
    writeCommando(commands_.getCommandDataArray(label::kVersionGenerator), phase::kSingle);
}

void device::ReadMesswerte() { writeCommando(commands_.getCommandDataArray(label::kReadMesswerte), phase::kSingle); }

void device::readRandomData() {
    writeCommando(commands_.getCommandDataArray(label::kLesenRauschBit), phase::kSingle);
}

void device::GeneratorStart() {
    if (!initialised_) return;
    sendOutside(commands_.getCommandDataArray(label::kStartGenerator), true);
    // generatorStatus changes when the command is ordered, not when the device confirms it;
    // mivraStatus is the field that follows the answers.
    DeviceInfo.generatorStatus = GEN_AKTIV;
}

void device::GeneratorHalt() {
    if (!initialised_) return;
    writeCommando(commands_.getCommandDataArray(label::kHaltGenerator), phase::kSingle);
    DeviceInfo.generatorStatus = GEN_ANGEHALTEN;
}

void device::GeneratorWeiter() {
    if (!initialised_) return;
    writeCommando(commands_.getCommandDataArray(label::kWeiterGenerator), phase::kSingle);
    DeviceInfo.generatorStatus = GEN_AKTIV;
}

void device::GeneratorStop() { writeCommando(commands_.getCommandDataArray(label::kStopGenerator), phase::kSingle); }

void device::increment() {
    if (!initialised_) return;
    writeCommando(commands_.getCommandDataArray(label::kInkrement), phase::kFirst);
    // Set here already, even if the command still waits in the queue, so that onMesswerteTick()
    // does not add a poll behind it. The same holds for decrement().
    DeviceInfo.pending = true;
}

void device::decrement() {
    if (!initialised_) return;
    writeCommando(commands_.getCommandDataArray(label::kDekrement), phase::kFirst);
    DeviceInfo.pending = true;
}

void device::MivraBleDisconnectAndPowerOff() {
    if (!initialised_) return;
    // Mutes the time-out reports until the next connect(). The device's answer to the frame below
    // makes byCode() send the power-off frame, which goes out without a time-out.
    blestop_bln_ = true;
    stopMesswerteTimer();
    sendOutside(commands_.getCommandDataArray(label::kBleDisconnect), true);
}

void device::MivraBlePowerOff() { sendOutside(commands_.getCommandDataArray(label::kBlePowerOff), false); }

void device::writeParameterAndSend(const Frame& parameters) {
    if (!initialised_) return;
    // Decided afresh for every parameter frame, so that a variant cut short never stays
    // armed for the next programme.
    const int high = parameters[parameter_offset::kProgHighNibble] >> 4;
    const auto firmware = decimal(DeviceInfo.generatorfirmware);
    // The programme number is split over two places: a high byte of 0x10 and a low byte of 44 give
    // 44 + 256 * 1 = 300. Numbers below 256, an unknown firmware and one above the limit take the
    // plain way. Otherwise byCode() passes the parameter answer to eepromAnswer(), which needs the
    // number stored here.
    workaroundAktiv_ = high >= 1 && firmware && *firmware <= kEepromFirmwareMax;
    if (workaroundAktiv_) DeviceInfo.programmnummer = parameters[parameter_offset::kProgLow] + 256 * high;
    sendOutside(parameters, true);
}

// ---------------------------------------------------------------- answers

Value device::answerValue(const Frame& a) const {
    Value list = Value::list();
    for (auto b : a) list.push(Value(hexByte(b)));
    return list;
}

void device::handleData(const Value& notification) {
    // Only an answer that passes every check ends the exchange of the frame in flight: a
    // spoilt one leaves the line taken and `pending` set (so no poll slips out), and the
    // frame's time-out then runs as for a missing answer.
    const UnpackedAnswer u =
        unpackAnswer(verdictOf(notification.get("crc")), notification.get("hexvalue").asText(), key_);
    if (u.error != AnswerError::None) {
        if (u.error == AnswerError::CheckNibble)
            localTrace(kHandleData, DeviceInfo.adresse + " ERROR");
        else
            localTrace(kHandleData, std::string("answer dropped: ") + answerErrorName(u.error));
        if (onAnswerDropped) onAnswerDropped(u.error, u.plain);
        return;
    }
    const int token = tokenOf(u.plain);
    if (tokens_.stale(token)) {
        // The late answer of a frame given up: dropped alone, the counter stays for the frame
        // now in flight.
        localTrace(kHandleData, "late answer, token " + std::to_string(token));
        if (onAnswerDropped) onAnswerDropped(AnswerError::Token, u.plain);
        return;
    }
    if (!tokens_.check(token)) {
        localTrace(kHandleData, "Token != " + std::to_string(token) + " " + std::to_string(tokens_.lastExpected()));
        if (onAnswerDropped) onAnswerDropped(AnswerError::Token, u.plain);
        return;
    }
    if (sortAnswer(u.plain) == AnswerKind::UnexpectedPhase) {
        // Not an answer the change can go on with: its phase timer gives it up.
        localTrace(kHandleAnswer, "Encode Sequence Device-->Master");
        return;
    }
    // From here on the answer counts. The line is freed before handleAnswer() so that a follow-up
    // frame, such as the second phase or the next step, goes out at once and ahead of the queue,
    // which is drained only at the end.
    releaseLine();
    DeviceInfo.pending = false;
    const auto alive = alive_;
    report(PENDING, false);
    if (!*alive || !initialised_) return;
    if (onAnswer) onAnswer(u.plain);
    handleAnswer(u.plain);
    if (*alive) drainWaiting();
}

void device::handleAnswer(const Frame& a) {
    switch (sortAnswer(a)) {
        case AnswerKind::Plain:
            plainAnswer(a);
            break;
        case AnswerKind::FirstTaken:
            timeOutSeqPhase1_->reset();
            // Sent before byCode() reports the first answer, so the line is taken again by the
            // time a listener reacts to that report with a command of its own.
            writeCommando(lastCommand_, phase::kSecond);
            byCode(a);
            break;
        case AnswerKind::SecondDone:
            timeOutSeqPhase2_->reset();
            startMesswerteTimer();
            DeviceInfo.sequenzRunning = false;
            report(SEQUENZRUNNING, false);
            break;
        case AnswerKind::UnexpectedPhase:
            break;  // kept out by handleData
    }
}

void device::plainAnswer(const Frame& a) {
    // Stopped before the handlers run, because they may send the next frame, which arms the
    // time-out anew.
    resetSingleTimeout();
    switch (a[kCode]) {
        case code::kVersionGenerator: generatorVersionAnswer(a); break;
        case code::kLesenRauschBit: randomAnswer(a); break;
        case code::kSchreibenStep: stepAnswer(); break;
        default: byCode(a); break;
    }
}

void device::byCode(const Frame& a) {
    switch (a[kCode]) {
        case code::kReadParameter:
            report(READPARAMETER, answerValue(a));
            break;
        case code::kWriteParameter:
            // With the EEPROM variant on, this answer opens the detour over the two blocks, and
            // the upload begins only when that is done.
            if (workaroundAktiv_)
                eepromAnswer(a);
            else
                writemesswerte(a);
            break;
        case code::kStartGenerator:
            // mivraStatus is 1 for running, 0 for stopped and 2 for halted. The answer to a resume
            // does not touch it; the next measured values bring it back to 1.
            DeviceInfo.mivraStatus = 1;
            DeviceInfo.compliance_arr = parseCompliance(a);
            report(STARTGENERATOR, answerValue(a));
            break;
        case code::kStopGenerator:
            DeviceInfo.mivraStatus = 0;
            report(STOPGENERATOR, answerValue(a));
            break;
        case code::kHaltGenerator:
            DeviceInfo.mivraStatus = 2;
            report(HALTGENERATOR, answerValue(a));
            break;
        case code::kWeiterGenerator:
            report(WEITERGENERATOR, answerValue(a));
            break;
        case code::kReadMesswerte:
            messwerteAnswer(a);
            break;
        case code::kInkrement:
        case code::kDekrement:
            // Polling resumes with the answer to the first phase. With `pending` cleared a poll
            // may be ordered while the second phase is out, but whenLineFree() holds it back until
            // the line is free.
            startMesswerteTimer();
            DeviceInfo.pending = false;
            report(a[kCode] == code::kInkrement ? INKREMENTANTWORT : DEKREMENTANTWORT, answerValue(a));
            break;
        case code::kSchreibenEeprom:
        case code::kLesenEeprom:
            eepromAnswer(a);
            break;
        case code::kBleDisconnect:
            MivraBlePowerOff();
            break;
        default:
            break;
    }
}

void device::generatorVersionAnswer(const Frame& a) {
    // The payload byte becomes decimal text: 0xE3 gives "227", which decimal() reads back for the
    // EEPROM decision. While the text is empty that variant stays off.
    DeviceInfo.generatorfirmware = std::to_string(a[kPayload]);
    Stati::getInstance().setAppStatus(Stati::FIRMWAREGENERATOR);
    const auto alive = alive_;
    report(FIRMWAREGENERATOR, DeviceInfo.generatorfirmware);
    if (*alive && initialised_) timerFirstRead_->start();
}

void device::onFirstRead() {
    Stati::getInstance().setAppStatus(Stati::LESENRAUSCHBIT);
    readRandomData();
    // The timer may be gone by now: readRandomData() can report, and a listener may have called
    // remove().
    if (timerFirstRead_) timerFirstRead_->reset();
}

void device::randomAnswer(const Frame& a) {
    auto& stati = Stati::getInstance();
    // Only channel 1 passes the text made from the random bytes to the catalogue, under
    // swapAddress if kanalswap is set. A failure is merely traced; the start-up goes on to the
    // measured values either way.
    if (DeviceInfo.kanal == 1) {
        const std::string text = randomText(a, DeviceInfo.adresse);
        stati.setAppStatus(Stati::LESENRAUSCHBITOK);
        const std::string& id = DeviceInfo.kanalswap ? DeviceInfo.swapAddress : DeviceInfo.adresse;
        const bool sent = catalogue_ && catalogue_->sentAdress(id, text);
        localTrace(kRandomAnswer, sent ? "ID sent OK!" : "ID sent NOK!");
        if (!initialised_) return;
    }
    stati.setAppStatus(Stati::READMESSWERTE);
    writeCommando(commands_.getCommandDataArray(label::kReadMesswerte), phase::kSingle);
}

void device::messwerteAnswer(const Frame& a) {
    const Messwerte m = parseMesswerte(a);
    // Provisional: the answer is first taken as "running", and the status bits at the end correct
    // it. Listeners of the READMESSWERTE report therefore still find 1 here.
    DeviceInfo.mivraStatus = 1;
    DeviceInfo.amplitude = m[messwert::kAmplitude];
    DeviceInfo.akkustatus = static_cast<int>(m[messwert::kAkku]);
    DeviceInfo.behandungsdauer = m[messwert::kRestzeit];
    DeviceInfo.frequenz = m[messwert::kFrequenz];
    DeviceInfo.programmnummer = static_cast<int>(m[messwert::kProgrammNr]);
    DeviceInfo.letztesokprogramm = DeviceInfo.programmnummer;
    DeviceInfo.stromform = a[kCode];
    // Both conditions must hold: 156 with an amplitude of 255 sets the flag, 155 with 255 does
    // not.
    DeviceInfo.protokoll_error = DeviceInfo.akkustatus > 155 && DeviceInfo.amplitude == 255;
    const auto alive = alive_;
    report(READMESSWERTE, answerValue(a));
    if (!*alive || !initialised_) return;
    // Only the low two bits count: 7 gives 3 and means halted, 4 gives 0 and means no programme.
    // With 1 or 2 the status stays at running and the poll goes on.
    const int status = static_cast<int>(m[messwert::kGeneratorStatus]) & 3;
    if (status == 0) {
        // No programme runs: the record says so too (a poll after a stop, or a programme that
        // ended on the device, would otherwise leave it "running").
        stopMesswerteTimer();
        DeviceInfo.mivraStatus = 0;
    } else if (status == 3) {
        stopMesswerteTimer();
        DeviceInfo.mivraStatus = 2;
    }
}

// ---------------------------------------------------------------- upload

void device::writemesswerte(const Frame& parameterAnswer) {
    const int count = stepCount(parameterAnswer);
    DeviceInfo.anzahlsteps = count;
    // Without steps the generator is started straight away. Otherwise step 0 goes out from here
    // and the remaining ones from stepAnswer().
    if (count == 0) {
        writeCommando(commands_.getCommandDataArray(label::kStartGenerator), phase::kSingle);
        return;
    }
    localTrace(kWritemesswerte, "Jetzt stepping!");
    sequence_ = catalogue_ ? catalogue_->stepsForChannel(DeviceInfo.kanal) : StepSequence{};
    stepNr_ = 0;
    sendStepSeq(stepNr_, count);
    // stepNr_ is the next step to send. With three steps, 0 goes out above, the first two answers
    // send 1 and 2, and the third answer finds 3 > 2 and ends the upload.
    stepNr_ = 1;
    Stati::getInstance().setAppStatus(Stati::STEPPING);
    DeviceInfo.stepping = true;
    report(STEPPINGSTART, count);
}

void device::sendStepSeq(int n, int count) {
    Frame f = commands_.getCommandDataArray(label::kSchreibenStep);
    // A step the catalogue lacks goes out with zeros.
    ProgrammeStep s;
    if (n >= 0 && static_cast<std::size_t>(n) < sequence_.steps.size()) s = sequence_.steps[static_cast<std::size_t>(n)];
    // The step number is spread over two bytes that do not adjoin: step 300 puts 44 here and 1 in
    // kNumberHigh.
    f[step_offset::kNumberLow] = static_cast<std::uint8_t>(n % 256);
    f[step_offset::kM] = static_cast<std::uint8_t>(s.M);
    f[step_offset::kS] = static_cast<std::uint8_t>(s.S);
    f[step_offset::kI] = static_cast<std::uint8_t>(s.I);
    f[step_offset::kNumberHigh] = static_cast<std::uint8_t>(n / 256);
    putBigEndian(f, step_offset::kF, step_offset::kFBytes, s.F);
    putBigEndian(f, step_offset::kD, step_offset::kDBytes, s.D);
    // The last step carries the check value of the whole sequence; with three steps that is n = 2.
    // In the others these bytes keep the template's zeros.
    if (n >= count - 1)
        putBigEndian(f, step_offset::kGesamtCrc, step_offset::kGesamtCrcBytes, sequence_.gesamtCrc);
    sendOutside(f, true);
}

void device::stepAnswer() {
    if (stepNr_ > DeviceInfo.anzahlsteps - 1) {
        DeviceInfo.stepping = false;
        // The upload ends with a report only; starting the generator takes a further call such as
        // GeneratorStart().
        report(STEPPINGENDE, stepNr_);
    } else if (DeviceInfo.stepping) {
        sendStepSeq(stepNr_, DeviceInfo.anzahlsteps);
        ++stepNr_;
        DeviceInfo.step = stepNr_;
        report(STEPPING, stepNr_);
    } else {
        // Reached when `stepping` was switched off before the last step: the answer then stops the
        // generator instead of sending more.
        writeCommando(commands_.getCommandDataArray(label::kStopGenerator), phase::kSingle);
    }
}

void device::sendEepromRead(int block) {
    Frame f = commands_.getCommandDataArray(label::kLesenEeprom);
    f[eeprom::kAddress] = static_cast<std::uint8_t>(block);
    writeCommando(f, phase::kSingle);
}

void device::eepromAnswer(const Frame& a) {
    // The chain starts with the parameter answer: read block 32, read block 44, write the first,
    // write the second, then do the held-back upload. Each answer picks the next move by its code
    // and the two step counters, so no frame goes out before the one ahead of it is answered.
    if (a[kCode] == code::kWriteParameter) {
        eepromLesenStep_ = 1;
        eepromSchreibenStep_ = 1;
        sendEepromRead(eeprom::kBlock1);
        // Kept for the end of the chain, where writemesswerte() takes the step count from it.
        cmdArr_old_ = a;
        return;
    }
    const auto firmware = decimal(DeviceInfo.generatorfirmware);
    // A disconnect empties the firmware text, so an EEPROM answer that finds no known version goes
    // no further than this.
    if (!workaroundAktiv_ || !firmware || *firmware > kEepromFirmwareMax) return;
    const int prog = DeviceInfo.programmnummer;
    if (a[kCode] == code::kLesenEeprom && eepromLesenStep_ == 1) {
        for (std::size_t i = 1; i < kFrameSize; ++i) eepromArray1_[i] = a[i];
        sendEepromRead(eeprom::kBlock2);
        eepromLesenStep_ = 2;
    } else if (a[kCode] == code::kLesenEeprom && eepromLesenStep_ == 2) {
        for (std::size_t i = 1; i < kFrameSize; ++i) eepromArray2_[i] = a[i];
        eepromSchreibenArray_ = commands_.getCommandDataArray(label::kSchreibenEeprom);
        // Bytes 3 to 16 include the block address in byte 4, so the write goes back to the block
        // the data came from. In this block just the programme byte is replaced: number 300 puts
        // 44 here, and 1 in the second block later.
        for (std::size_t i = eeprom::kCopyFirst; i <= eeprom::kCopyLast; ++i)
            eepromSchreibenArray_[i] = eepromArray1_[i];
        eepromSchreibenArray_[eeprom::kProgByte] = static_cast<std::uint8_t>(prog % 256);
        writeCommando(eepromSchreibenArray_, phase::kSingle);
        eepromSchreibenStep_ = 1;
    } else if (a[kCode] == code::kSchreibenEeprom && eepromSchreibenStep_ == 1) {
        eepromArray2_[eeprom::kProgByte] = static_cast<std::uint8_t>((prog - prog % 256) / 256);
        eepromSchreibenArray_ = commands_.getCommandDataArray(label::kSchreibenEeprom);
        for (std::size_t i = eeprom::kCopyFirst; i <= eeprom::kCopyLast; ++i)
            eepromSchreibenArray_[i] = eepromArray2_[i];
        // The record's check value: the first block as read, then the second block's first two
        // bytes (the programme number's high byte as just set).
        std::uint16_t crc = crc16::kInitial;
        for (std::size_t i = eeprom::kData; i < eeprom::kData + eeprom::kBlockSize; ++i)
            crc = crc_calc16(eepromArray1_[i], crc);
        crc = crc_calc16(eepromArray2_[eeprom::kData], crc);
        crc = crc_calc16(eepromArray2_[eeprom::kProgByte], crc);
        // High byte first: 0xA1B2 is stored as A1, B2. This has to follow the copy above, which
        // would otherwise put the old check value back.
        eepromSchreibenArray_[eeprom::kCrcHigh] = static_cast<std::uint8_t>(crc >> 8);
        eepromSchreibenArray_[eeprom::kCrcLow] = static_cast<std::uint8_t>(crc & 0xFF);
        writeCommando(eepromSchreibenArray_, phase::kSingle);
        eepromSchreibenStep_ = 2;
    } else if (a[kCode] == code::kSchreibenEeprom && eepromSchreibenStep_ == 2) {
        // Cleared before the upload goes on: from here writeCommandoNow() sets the phase byte
        // again, and byCode() takes a parameter answer the plain way.
        workaroundAktiv_ = false;
        writemesswerte(cmdArr_old_);
    }
}

// ---------------------------------------------------------------- timers

void device::armSingleTimeout() {
    // Not preceded by a reset(), unlike the phase timers: after a dropped answer the time-out runs
    // on instead of beginning anew, and onSingleTimeout() allows for that by the age of the frame.
    if (timeOutSingleProt_) timeOutSingleProt_->start();
}

void device::resetSingleTimeout() {
    if (timeOutSingleProt_) timeOutSingleProt_->reset();
}

void device::startMesswerteTimer() {
    if (readMesswerteTimer_) readMesswerteTimer_->start();
}

void device::stopMesswerteTimer() {
    if (readMesswerteTimer_) readMesswerteTimer_->stop();
}

void device::SetMesswerteTimerAndStart(int runs) {
    if (!readMesswerteTimer_) return;
    // The count also holds for later starts, since startMesswerteTimer() does not set one.
    readMesswerteTimer_->setRepeatCount(runs);
    readMesswerteTimer_->reset();
    readMesswerteTimer_->start();
}

void device::MesswerteTimerStartStop(bool on) {
    if (on)
        startMesswerteTimer();
    else
        stopMesswerteTimer();
}

void device::onMesswerteTick() {
    // A poll that meets an open exchange is skipped rather than queued, so polls cannot pile up
    // behind a slow answer.
    if (DeviceInfo.pending) {
        localTrace(kReadMesswerteTimer, "pending");
        return;
    }
    sendOutside(*commands_.byLabel(label::kReadMesswerte), true);
}

void device::onSingleTimeout() {
    const auto alive = alive_;
    if (!blestop_bln_) {
        // Counted from 0, the first two expiries report a repeat and the third the full error,
        // after which the count begins again. While the flag is set, two more repeats are reported
        // and then nothing, until init() or the switching on of notifications clears it.
        if (TIMERSINGLEPROTCAMEREPEATS_ <= 1) {
            report(TIMEOUT, TIMERSINGLEPROTCAMEREPEATS);
            ++TIMERSINGLEPROTCAMEREPEATS_;
        } else if (!TIMERSINGLEPROTFULLERROR_) {
            report(TIMEOUT, TIMERSINGLEPROTFULLERROR);
            TIMERSINGLEPROTFULLERROR_ = true;
            resetSingleTimeout();
            TIMERSINGLEPROTCAMEREPEATS_ = 0;
        }
    }
    if (!*alive || !initialised_) return;
    // The line can be free already, for instance after a refused write. There is nothing to give
    // up then, but waiting commands still need this push.
    if (!inFlight_) {
        drainWaiting();
        return;
    }
    // A phase of an intensity change keeps the line: its own timer gives it up. So does a
    // frame sent less than a time-out ago: the time-out runs on from an earlier exchange whose
    // answer was dropped, and the next expiry is this frame's (armed again should the full
    // error have just stopped it). A real clock may call a little early: kTimerTolerance.
    if (phaseInFlight_) return;
    if (Loop::current().now() - inFlightSince_ < kSingleTimeout - kTimerTolerance) {
        armSingleTimeout();
        return;
    }
    // The answer is not coming: the frame is given up and the next one may go.
    giveUpLine(false, true);
}

void device::onPhaseTimeout(int phase) {
    localTrace(kTimeOutSeqPhase, "no answer to phase " + std::to_string(phase));
    // Only while the phase frame still awaits its answer: after a plain answer another frame
    // may hold the line, and after a lost link there is nothing to give up.
    if (!inFlight_ || !phaseInFlight_) return;
    // The frame did go out: a refused phase frame is given up where it was sent and no longer
    // holds the line.
    giveUpLine(true, true);
}

void device::onNotifyTimer() {
    readNotifyTimer_->stop();
    core_->CharacteristicReadNotify(jsonBuffer_);
}

void device::resetReconnectTimer() {
    if (reconnectTimer_) reconnectTimer_->reset();
    // The member and its copy in the record change together; onReconnectTick() decides by the
    // member.
    anzahlReconnects_ = 0;
    DeviceInfo.numAnzahlReconnects = 0;
}

void device::reconnectTimerStart() {
    anzahlReconnects_ = 0;
    DeviceInfo.numAnzahlReconnects = 0;
    if (reconnectTimer_) reconnectTimer_->start();
}

void device::reconnectTimerStop() {
    anzahlReconnects_ = 0;
    DeviceInfo.numAnzahlReconnects = 0;
    if (reconnectTimer_) reconnectTimer_->stop();
}

void device::reKonnekt(bool on) {
    DeviceInfo.para_RECONNECT = on;
    if (!initialised_) return;
    if (DeviceInfo.para_bltScan)
        core_->Connect(DeviceInfo.adresse);
    else
        resetReconnectTimer();
}

void device::onReconnectTick() {
    // The timer is made with a repeat count of 1, so each tick sets it going again. This comes
    // first, so that the limit check below can still stop it.
    reconnectTimer_->reset();
    reconnectTimer_->start();
    DeviceInfo.sequenzRunning = false;
    const auto alive = alive_;
    report(SEQUENZRUNNING, false);
    if (!*alive || !initialised_) return;
    ++anzahlReconnects_;
    DeviceInfo.numAnzahlReconnects = anzahlReconnects_;
    // With a limit of N, ticks 1 to N pass, and tick N + 1 stops the timer and reports.
    if (anzahlReconnects_ > MAXRECONNECTS) {
        reconnectTimer_->stop();
        report(CONNECT, MAXRECONNECTS_REACHED);
        if (!*alive || !initialised_) return;
    }
    if (DeviceInfo.para_RECONNECT && !DeviceInfo.connected) {
        if (DeviceInfo.para_bltScan)
            core_->Connect(DeviceInfo.adresse);
        else
            resetReconnectTimer();
    }
}

// ---------------------------------------------------------------- error policy

void device::BleErrors(const Value& error) {
    const auto alive = alive_;
    const std::string type = error.get("type").asText();
    const std::string err = error.get("error").asText();
    localTrace(kBleErrors, "BleErrors: " + type + " " + err + " " + DeviceInfo.adresse + " " +
                                error.get("state").toString() + " " + error.get("newstate").toString());
    // Each error is first passed on in full. Only the three cases below also take the link down;
    // other errors change nothing here.
    report(BLEERRORS_OBJ, error);
    if (!*alive || !initialised_) return;
    // The link is lost: its line, poll and time-outs end with it.
    auto markDown = [this] {
        DeviceInfo.connected = false;
        DeviceInfo.servicesAndCharacteristicsOK = false;
        DeviceInfo.disconnect_on_error = true;
        // True if an intensity change was cut. The line is free afterwards, so the dropLine()
        // inside a following BLeDisconnect() finds no change and does not report it a second time.
        return dropLine();
    };
    const std::string both = type + " " + err;
    if (error.get("state").asInt() == 133) {
        report(BLEERRORS, DISCONNECTANDCLOSE);
        if (!*alive || !initialised_) return;
        if (markDown()) reportIntensityUnchanged();
        if (!*alive || !initialised_) return;
        BLeDisconnect();
    } else if (both == "WRITE_ERROR WRITE_FAILED") {
        core_->Disconnect(DeviceInfo.adresse);
        report(BLEERRORS, DISCONNECT);
        if (!*alive || !initialised_) return;
        if (markDown()) reportIntensityUnchanged();
        if (!*alive || !initialised_) return;
        BLeDisconnect();
    } else if (both == "RECONNECTION_ERROR RECONNECT_FAILED") {
        // Goes to the core directly and not through BLeDisconnect(), so shouldClose and
        // disconnect_on_command keep their values in this case.
        core_->Disconnect(DeviceInfo.adresse);
        report(BLEERRORS, RECONNECTONERROR);
        if (!*alive || !initialised_) return;
        if (markDown()) reportIntensityUnchanged();
    }
}

}  // namespace mivra
