#pragma once
// The protocol engine of one therapy device.
//
// The device hub makes one engine per device address, sets it up, drives it through the
// operations below and listens to its reports; nothing else creates or calls an engine.
// The engine hears the Bluetooth core's reports for its own address, runs the connection
// sequence up to the first measured values, frames its commands and checks the answers,
// uploads programmes and drives the generator, keeps all its time-outs and the reconnect
// watchdog, and reports everything on `signal` as ("device", {key, value, address}).
//
// One command is in flight per device: a frame that goes out while another awaits its
// answer waits until that answer arrives or its time-out runs out (two frames in flight
// would share one token, and the device answers only one of them).

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/bluetooth_core.h"
#include "device/command_table.h"
#include "device/device_catalogue.h"
#include "device/deviceinfo.h"
#include "device/frame.h"
#include "runtime/signal.h"
#include "runtime/timer.h"
#include "runtime/value.h"

namespace mivra {

// A method's trace number and name (device.cpp).
struct TraceMethod;

class device {
public:
    // Public status words, each equal to its name.
    inline static const std::string STATECHANGE = "STATECHANGE";
    inline static const std::string CONNECTED = "CONNECTED";
    inline static const std::string DISCONNECTED = "DISCONNECTED";
    inline static const std::string GEN_ANGEHALTEN = "GEN_ANGEHALTEN";
    inline static const std::string GEN_AKTIV = "GEN_AKTIV";
    inline static const std::string WRITE = "WRITE";
    inline static const std::string DEVICESTATUS = "DEVICESTATUS";
    inline static const std::string BLEERRORS = "BLEERRORS";
    inline static const std::string BLEERRORS_OBJ = "BLEERRORS_OBJ";
    inline static const std::string WRITEERROR = "WRITEERROR";
    inline static const std::string DISCONNECTANDCLOSE = "DISCONNECTANDCLOSE";
    inline static const std::string CLOSEREQUEST = "CLOSEREQUEST";
    inline static const std::string SERVICEERROR = "SERVICEERROR";
    inline static const std::string RECONNECTONERROR = "RECONNECTONERROR";
    inline static const std::string DISCONNECT = "DISCONNECT";
    inline static const std::string kChannel = "device";

    // Keys of the engine's reports (channel "device", records {key, value, address}); the
    // status words above serve as keys too ("DEVICESTATUS", "WRITE", "BLEERRORS", "BLEERRORS_OBJ").
    // PENDING: true when a frame goes out, false when its answer came or it was given up.
    inline static const std::string PENDING = "PENDING";
    // SEQUENZRUNNING: an intensity change runs (true) or ended (false).
    inline static const std::string SEQUENZRUNNING = "SEQUENZRUNNING";
    // TIMEOUT: TIMERSINGLEPROTCAMEREPEATS or TIMERSINGLEPROTFULLERROR.
    inline static const std::string TIMEOUT = "TIMEOUT";
    // CONNECT: MAXRECONNECTS_REACHED (and "CONNECT" is a DEVICESTATUS value).
    inline static const std::string CONNECT = "CONNECT";
    // GATT: GATT_DISCONNECTED or GATT_CLOSED.
    inline static const std::string GATT = "GATT";
    // CHARACTERISTICREADNOTIFYHANDLER: GATT_CONNECTED, notifications are on.
    inline static const std::string CHARACTERISTICREADNOTIFYHANDLER = "CHARACTERISTICREADNOTIFYHANDLER";
    inline static const std::string READFIRMWAREBT = "READFIRMWAREBT";        // "TRUE"
    inline static const std::string FIRMWAREGENERATOR = "FIRMWAREGENERATOR";  // generator firmware, decimal text
    inline static const std::string STEPPINGSTART = "STEPPINGSTART";          // step count
    inline static const std::string STEPPING = "STEPPING";                    // number of steps sent
    inline static const std::string STEPPINGENDE = "STEPPINGENDE";            // last step number
    // Answer reports: the value is the answer, 20 two-digit upper-case hexadecimal texts.
    inline static const std::string READPARAMETER = "READPARAMETER";
    inline static const std::string STARTGENERATOR = "STARTGENERATOR";
    inline static const std::string HALTGENERATOR = "HALTGENERATOR";
    inline static const std::string WEITERGENERATOR = "WEITERGENERATOR";
    inline static const std::string STOPGENERATOR = "STOPGENERATOR";
    inline static const std::string READMESSWERTE = "READMESSWERTE";
    inline static const std::string INKREMENTANTWORT = "INKREMENTANTWORT";  // on the first phase's answer
    inline static const std::string DEKREMENTANTWORT = "DEKREMENTANTWORT";
    // An intensity change that was given up (a phase unanswered, its answer spoilt, its write
    // refused, or the link lost meanwhile): the change did not happen as announced. The value is
    // the intensity the device last reported in its measured values (a number); the poll that
    // follows reads the device's real intensity.
    inline static const std::string INTENSITYUNCHANGED = "INTENSITYUNCHANGED";
    // The eight answer keys, in the order above.
    static const std::vector<std::string>& answerKeys();

    // Values of the engine's reports.
    // Passed on as the core reports it.
    inline static const std::string& GATT_CONNECTED = bluetoothCore::GATT_CONNECTED;
    inline static const std::string GATT_DISCONNECTED = "GATT_DISCONNECTED";
    inline static const std::string GATT_CLOSED = "GATT_CLOSED";
    inline static const std::string TIMERSINGLEPROTCAMEREPEATS = "TIMERSINGLEPROTCAMEREPEATS";
    inline static const std::string TIMERSINGLEPROTFULLERROR = "TIMERSINGLEPROTFULLERROR";
    inline static const std::string MAXRECONNECTS_REACHED = "MAXRECONNECTS!";

    // Periods of the seven timers, milliseconds.
    static constexpr double kMesswertePeriod = 2000;
    static constexpr double kSingleTimeout = 2100;
    static constexpr double kPhaseTimeout = 2000;
    static constexpr double kFirstReadDelay = 400;
    static constexpr double kReconnectPeriod = 7000;
    static constexpr double kNotifyDelay = 1000;
    // How much earlier than its period a timer on a real clock may call.
    static constexpr double kTimerTolerance = 50;
    // The engine's own reconnect limit (the record's para_MAXRECONNECTS does not change it).
    static constexpr int MAXRECONNECTS = 3;
    // Generator firmware up to this version needs the EEPROM variant for programme numbers >= 256.
    static constexpr int kEepromFirmwareMax = eeprom::kFirmwareMax;

    device();
    ~device();
    device(const device&) = delete;
    device& operator=(const device&) = delete;

    deviceinfo DeviceInfo;
    ChannelSignal signal;

    // ---- set-up and lifecycle
    // The catalogue used for steps and the device identity; the app's store unless set before init.
    void setCatalogue(std::shared_ptr<DeviceCatalogue> catalogue) { catalogue_ = std::move(catalogue); }
    void init();
    void remove();
    void connect(bool on);
    void Adresse(const std::string& address);
    const std::string& Adresse() const { return DeviceInfo.adresse; }
    void Kanal(int kanal) { DeviceInfo.kanal = kanal; }
    void SwapAdresse(const std::string& address) { DeviceInfo.swapAddress = address; }
    void kanalSwap(bool on) { DeviceInfo.kanalswap = on; }
    void devicetype(const std::string& name) { DeviceInfo.devicetype = name; }
    const std::string& devicetype() const { return DeviceInfo.devicetype; }
    void randomByteStr(const std::string& text) { DeviceInfo.randomByte_str = text; }
    const std::string& randomByteStr() const { return DeviceInfo.randomByte_str; }
    void Pending(bool on) { DeviceInfo.pending = on; }
    bool Pending() const { return DeviceInfo.pending; }
    void StartStepping(bool on) { blnStartStepping_ = on; }
    bool StartStepping() const { return blnStartStepping_; }
    const std::string& Firmware() const { return DeviceInfo.firmware; }
    const std::string& Generatorfirmware() const { return DeviceInfo.generatorfirmware; }
    bool Connected() const { return DeviceInfo.connected; }
    double Rssi() const { return DeviceInfo.rssi; }

    // ---- commands
    void ReadRSSI(bool on);
    void VersionGeneratorkontroller();
    void ReadMesswerte();
    void readrandomdata() { readRandomData(); }
    void readRandomData();
    void SetMesswerteTimerAndStart(int runs);
    void MesswerteTimerStartStop(bool on);
    void resetReconnectTimer();
    void reconnectTimerStart();
    void reconnectTimerStop();
    void reKonnekt(bool on);
    bool BLeDisconnect();

    // ---- upload and generator control
    // The parameter row, completed by the connection screen (20 entries).
    void writeParameterAndSend(const Frame& parameters);
    // The row as the catalogue store or the connection screen holds it (numbers or decimal texts).
    void writeParameterAndSend(const Value& entries) { writeParameterAndSend(frameFromEntries(entries)); }
    void writeParameterAndSend(const std::array<int, kFrameSize>& entries) {
        writeParameterAndSend(frameFromEntries(entries));
    }
    void GeneratorStart();
    void GeneratorHalt();
    void GeneratorWeiter();
    void GeneratorStop();
    void increment();
    void decrement();
    void MivraBleDisconnectAndPowerOff();
    void MivraBlePowerOff();

    // ---- frame layer
    Frame getCommandDataArray(const std::string& label) const { return commands_.getCommandDataArray(label); }
    void writeDataEncoded(Frame& frame);
    void writeDataRaw(Frame& frame);

    // ---- read access for the hub, the tool and tests
    int tokenMaster() const { return tokens_.value(); }
    void setTokenMaster(int token) { tokens_.set(token); }
    const FrameKey& frameKey() const { return key_; }
    bool workaroundAktiv() const { return workaroundAktiv_; }
    bool inFlight() const { return inFlight_; }
    std::size_t waitingFrames() const { return waiting_.size(); }
    int anzahlReconnects() const { return anzahlReconnects_; }
    bool initialised() const { return initialised_; }
    bool localTrace() const { return blnLocalTrace_; }
    void setLocalTrace(bool on) { blnLocalTrace_ = on; }
    // Every frame handed to the core (wire bytes) and every answer that passed its checks
    // (plain bytes), for the tool's listing; off unless a listener is set.
    std::function<void(const Frame& wire, const Frame& plain)> onFrameSent;
    std::function<void(const Frame& plain)> onAnswer;
    // Every answer dropped by a check, with the reason (plain bytes from the check nibble on).
    std::function<void(AnswerError why, const Frame& plain)> onAnswerDropped;

private:
    enum class Arm { None, Single, Phase1, Phase2 };

    void handleSender(const std::string& source, const Value& record);
    void report(const std::string& key, Value value);
    // A local trace line (only while the local trace is on), tagged with the method's trace
    // number and name and the device address: "97.33 device_package device.handleSender/<address>".
    void localTrace(const TraceMethod& method, const std::string& text) const;

    // Sending.
    void writeCommando(Frame frame, int phase);
    void writeCommandoNow(Frame frame, int phase);
    void sendOutside(Frame frame, bool armSingle);
    bool sendPath(Frame& frame, Arm arm, bool encode);
    void whenLineFree(std::function<void()> op);
    void releaseLine();
    // Ends the line when the link is lost: the frame in flight and those waiting are dropped,
    // the time-outs and the poll stopped. True when an intensity change was cut off by it
    // (`sequenzRunning` is then cleared; the caller reports it when it may report).
    bool dropLine();
    // Gives up the frame in flight (its time-out ran out, or its write was refused): frees the
    // line and `pending`; an intensity change is reported as one that did not happen and the
    // poll runs again; a frame that went out leaves its token behind (TokenCounter::giveUp).
    void giveUpLine(bool phase, bool frameWentOut);
    void reportIntensityUnchanged();
    void drainWaiting();
    void resendFailed();

    // Answers.
    void handleData(const Value& notification);
    void handleAnswer(const Frame& a);
    void plainAnswer(const Frame& a);
    void byCode(const Frame& a);
    void generatorVersionAnswer(const Frame& a);
    void randomAnswer(const Frame& a);
    void messwerteAnswer(const Frame& a);
    Value answerValue(const Frame& a) const;

    // Upload.
    void writemesswerte(const Frame& parameterAnswer);
    void sendStepSeq(int n, int count);
    void stepAnswer();
    void eepromAnswer(const Frame& a);
    void sendEepromRead(int block);

    // Timers.
    void armSingleTimeout();
    void resetSingleTimeout();
    void startMesswerteTimer();
    void stopMesswerteTimer();
    void onMesswerteTick();
    void onSingleTimeout();
    void onPhaseTimeout(int phase);
    void onFirstRead();
    void onNotifyTimer();
    void onReconnectTick();
    void reconnectStep();
    void BleErrors(const Value& error);

    bluetoothCore* core_ = nullptr;
    std::shared_ptr<DeviceCatalogue> catalogue_;
    bool initialised_ = false;

    FrameKey key_;
    TokenCounter tokens_;
    CommandoArray commands_;
    Frame lastCommand_{};
    int lastCommandSequenz_ = 0;
    bool blnRewrite_ = false;
    bool blnStartStepping_ = false;
    std::string jsonBuffer_;
    bool blnLocalTrace_ = false;

    // The line to the device: the frame in flight and the operations waiting behind it.
    bool inFlight_ = false;
    bool phaseInFlight_ = false;  // the frame in flight is a phase of an intensity change
    double inFlightSince_ = 0;    // loop time at which the frame in flight went out
    int inFlightToken_ = 0;       // the token it went out with
    std::deque<std::function<void()>> waiting_;
    // The last frame handed to the core, as sent, for the resend after a write error.
    std::string lastSentText_;
    bool haveLastSent_ = false;
    bool lastSentTookLine_ = false;  // the last frame sent awaits an answer (has a time-out)
    bool lastSentPhase_ = false;     // ... as a phase of an intensity change
    int lastSentToken_ = 0;

    std::unique_ptr<Timer> readMesswerteTimer_;
    std::unique_ptr<Timer> timeOutSingleProt_;
    std::unique_ptr<Timer> timeOutSeqPhase1_;
    std::unique_ptr<Timer> timeOutSeqPhase2_;
    std::unique_ptr<Timer> timerFirstRead_;
    std::unique_ptr<Timer> reconnectTimer_;
    std::unique_ptr<Timer> readNotifyTimer_;

    int TIMERSINGLEPROTCAMEREPEATS_ = 0;
    bool TIMERSINGLEPROTFULLERROR_ = false;
    int anzahlReconnects_ = 0;
    bool blestop_bln_ = false;

    int stepNr_ = 0;
    bool workaroundAktiv_ = false;
    int eepromLesenStep_ = 0;
    int eepromSchreibenStep_ = 0;
    Frame eepromArray1_{};
    Frame eepromArray2_{};
    Frame eepromSchreibenArray_{};
    Frame cmdArr_old_{};
    StepSequence sequence_;  // the steps of the upload under way, read at its start

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mivra
