#pragma once
// The device hub: the one object between the device layer (the Bluetooth core and one
// protocol engine per device) and the connection screen above it.
//
// It keeps the registry of engines, one per device address, and knows which addresses
// serve as channel A (`macAdress_str`) and channel B (`macAdress_B_str`). It hears the
// core's adapter-wide reports and every engine's reports and turns them into the app's
// messages on `signal`, under three channel names:
//   kServiceSym   for the connection screen (its relay and interpreter),
//   kForMain      for the controller (relayed by the connection screen),
//   kErrorhandler protocol time-outs, for the controller's error handling.
// It folds the per-device flags into app-wide ones (pending, two-phase command running,
// link ready, firmware known, step upload), combines the answers of one or two devices
// into one device answer message, evaluates a finished scan against the stored addresses,
// and fans every device command out over a list of addresses.
//
// Files: registry and lifetime service_sym_handler.cpp, report routing and combining
// hub_routing.cpp, scan evaluation scan_evaluation.cpp, operations hub_operations.cpp.
//
// Devices of the mode. The settings hold `modus` (1 one device, 2 two), `runmode` (1 a
// programme runs on A only, 2 on both) and `kanalswap` (the stored B address serves as the
// single device). A is the engine at `macAdress_str`, B the one at `macAdress_B_str`, and
// the single device S the one at the stored `address_B` when `kanalswap` is set, else A.
// An address without an engine counts as not pending, not connected, not set up, without
// firmware, not stepping; every operation skips it.
//
// Lifetimes. The hub owns every engine. An engine is released (unsubscribed, then taken out
// of the registry) when it reports its link closed, when the adapter closes and when a scan
// for a first device starts; its `remove` and its destruction follow on a later turn of the
// loop, never inside a report of its own. A `device*` handed out stays valid until that
// turn. One thread: every report and every message is dispatched synchronously, so a
// listener of `signal` may call back into the hub while one of its rows runs; each row makes
// its changes and its calls before it dispatches.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/device_catalogue.h"
#include "device/frame.h"
#include "runtime/loop.h"
#include "runtime/signal.h"
#include "runtime/value.h"

namespace mivra {

class bluetoothCore;

class service_sym_handler {
public:
    using Addresses = std::vector<std::string>;
    // The fields of one device answer: its answer bytes as two-digit hexadecimal texts,
    // field 0 the answer code (and whatever a caller appended behind them).
    using AnswerFields = std::vector<std::string>;

    // ---- channels of `signal`
    inline static const std::string kServiceSym = "ServiceSym";
    inline static const std::string kForMain = "ForMain";
    inline static const std::string kErrorhandler = "Errorhandler";

    // ---- public status words (each equal to its name)
    inline static const std::string SCANSTATEHANDLER = "SCANSTATEHANDLER";
    inline static const std::string NODEVICEFOUND = "NODEVICEFOUND";
    inline static const std::string ONEDEVICEFOUND = "ONEDEVICEFOUND";
    inline static const std::string ONE00DEVICEFOUND = "ONE00DEVICEFOUND";
    inline static const std::string SOMEDEVICEFOUND = "SOMEDEVICEFOUND";
    inline static const std::string LISTELEER = "LISTELEER";
    inline static const std::string SCANSTARTED = "SCANSTARTED";
    inline static const std::string& BLEERRORS = device::BLEERRORS;

    // ---- the other words of the hub's messages: {key, value[, address]}
    // Scan (kServiceSym {SCANSTATEHANDLER, SCANSTARTED | SCANSTOPPED},
    // kServiceSym {blueToothStatus, LISTELEER | NODEVICEFOUND | ONE00DEVICEFOUND | NEWDEVICEFOUND
    // | SOMEDEVICEFOUND}, kForMain {blueToothStatus, EIN_DEVICE_GEFUNDEN}, kForMain {GUI, AKTUALISIEREN}).
    inline static const std::string SCANSTOPPED = "SCANSTOPPED";
    inline static const std::string NEWDEVICEFOUND = "NEWDEVICEFOUND";
    inline static const std::string blueToothStatus = "blueToothStatus";
    inline static const std::string EIN_DEVICE_GEFUNDEN = "Ein Device gefunden!";
    inline static const std::string GUI = "GUI";
    inline static const std::string AKTUALISIEREN = "aktualisieren";
    // kServiceSym {BLEERRORS, NOTENABLED}: the adapter is off (the hub has asked for it to be
    // switched on). kServiceSym {BLEERRORS, ANEINITNOK}: the Bluetooth extension could not be
    // initialised (`error` carries the extension's reason).
    inline static const std::string NOTENABLED = "NOTENABLED";
    inline static const std::string ANEINITNOK = "ANEINITNOK";
    // kServiceSym {BLEERRORS, DISCONNECTANDCLOSE | DISCONNECT | RECONNECTONERROR, address}: an
    // engine's error report, unchanged. kForMain {BLEERRORS_OBJ, the core's error record, address}.
    inline static const std::string& BLEERRORS_OBJ = device::BLEERRORS_OBJ;
    // kForMain {DEVICESTATUS, CONNECT_REQUEST_OK}; kServiceSym {DEVICESTATUS, DISCONNECTANDCLOSE,
    // address} (an accepted disconnect, the address of its device); kServiceSym {DEVICESTATUS,
    // GATT_CLOSED} (a device's link or the adapter closed).
    inline static const std::string& DEVICESTATUS = device::DEVICESTATUS;
    inline static const std::string CONNECT_REQUEST_OK = "Connect Request OK!";
    inline static const std::string& DISCONNECTANDCLOSE = device::DISCONNECTANDCLOSE;
    // kForMain {CHARACTERISTICREADNOTIFYHANDLER | GATT, GATT_CONNECTED} once the devices of the
    // mode are ready; kForMain {the same key, GATT_DISCONNECTED, address} on a link loss.
    inline static const std::string& CHARACTERISTICREADNOTIFYHANDLER = device::CHARACTERISTICREADNOTIFYHANDLER;
    inline static const std::string& GATT = device::GATT;
    inline static const std::string& GATT_CONNECTED = device::GATT_CONNECTED;
    inline static const std::string& GATT_DISCONNECTED = device::GATT_DISCONNECTED;
    inline static const std::string& GATT_CLOSED = device::GATT_CLOSED;
    // kForMain {FIRMWAREGENERATOR, FIRMWARE_GENERATOR, address} once the firmware of the mode's
    // devices is known.
    inline static const std::string& FIRMWAREGENERATOR = device::FIRMWAREGENERATOR;
    inline static const std::string FIRMWARE_GENERATOR = "Firmware Generator:";
    // kServiceSym {PENDING | SEQUENZRUNNING, Boolean, address ""}: edges of the app-wide folds.
    inline static const std::string& PENDING = device::PENDING;
    inline static const std::string& SEQUENZRUNNING = device::SEQUENZRUNNING;
    // kForMain {STEPPINGSTART, START_STEPPING + numMaxSteps}, {STEPPING, STEPPING_TEXT + step
    // number}, {STEPPINGENDE, STEPPING_ENDE + last step number}, each with address "".
    inline static const std::string& STEPPINGSTART = device::STEPPINGSTART;
    inline static const std::string& STEPPING = device::STEPPING;
    inline static const std::string& STEPPINGENDE = device::STEPPINGENDE;
    inline static const std::string START_STEPPING = "Start Stepping!";
    inline static const std::string STEPPING_TEXT = "Stepping!";
    inline static const std::string STEPPING_ENDE = "Stepping Ende!";
    // kForMain {CONNECT, MAXRECONNECTS, address}: the reconnect limit, once per BLeConnect; any
    // other CONNECT report of an engine goes to kForMain unchanged too.
    inline static const std::string& CONNECT = device::CONNECT;
    inline static const std::string& MAXRECONNECTS = device::MAXRECONNECTS_REACHED;
    // kErrorhandler {TIMEOUT, TIMEOUT_SINGLE | TIMEOUT_SINGLE_FULL, address}; after the full one
    // kForMain {TIMEOUT, VERBINDUNG_DEFEKT, address}, on which the controller recovers.
    inline static const std::string& TIMEOUT = device::TIMEOUT;
    inline static const std::string TIMEOUT_SINGLE = "Timeout Timer Single Prot!";
    inline static const std::string TIMEOUT_SINGLE_FULL = "Timeout Timer Single Prot Full!";
    inline static const std::string VERBINDUNG_DEFEKT = "Verbindung_defekt!";
    // kForMain {INTENSITYUNCHANGED, the intensity last measured, address}: an intensity step
    // that the device did not take (the engine gave it up); the control shows the real one.
    inline static const std::string& INTENSITYUNCHANGED = device::INTENSITYUNCHANGED;

    // ---- the device answer message on kServiceSym: {key, deviceA, [deviceB], protokoll_error}
    // key: the answer key that released it (one of the eight below). deviceA: with modus 1 the answer
    // record just received, with modus 2 the last one of device A; deviceB (modus 2 only): the
    // last one of device B, an empty record while B has not answered. An answer record is the
    // engine's own {key, value (20 two-digit hexadecimal texts), address}: listeners copy it
    // before they change it. protokoll_error: some registered device reported a protocol error.
    inline static const std::string kDeviceA = "deviceA";
    inline static const std::string kDeviceB = "deviceB";
    inline static const std::string kProtokollError = "protokoll_error";
    inline static const std::string& STARTGENERATOR = device::STARTGENERATOR;
    inline static const std::string& WEITERGENERATOR = device::WEITERGENERATOR;
    inline static const std::string& READPARAMETER = device::READPARAMETER;
    inline static const std::string& READMESSWERTE = device::READMESSWERTE;
    inline static const std::string& INKREMENTANTWORT = device::INKREMENTANTWORT;
    inline static const std::string& DEKREMENTANTWORT = device::DEKREMENTANTWORT;
    inline static const std::string& HALTGENERATOR = device::HALTGENERATOR;
    inline static const std::string& STOPGENERATOR = device::STOPGENERATOR;
    // The answer code of measured values, which yields to a command answer of the other device.
    inline static const std::string kMesswerteCode = "03";

    // Platform words for setOS.
    inline static const std::string kAndroid = "AND";
    inline static const std::string kIos = "IOS";
    // Advertised names of the devices, in the order the scan evaluation takes them.
    inline static const std::vector<std::string> DEVICENAMEARRAY = {"Mivra", "ZKP42"};

    // The one hub of the process, made with the Bluetooth core on first use.
    static service_sym_handler& getInstance();
    // Ends the one hub (tests, the tool's runs): every engine is removed at once. Reset the hub
    // before the Bluetooth core, never after.
    static void resetInstance();

    service_sym_handler(const service_sym_handler&) = delete;
    service_sym_handler& operator=(const service_sym_handler&) = delete;
    ~service_sym_handler();

    // (channel, record); the connection screen is its listener.
    ChannelSignal signal;

    // ---- state that the connection screen and the controller read or write
    // Address of channel A: "" until a scan evaluation, a scan start or the connect button sets it.
    std::string macAdress_str;
    // Address of channel B: "" while one device is used.
    std::string macAdress_B_str;
    // The device list of the last finished scan, as the core delivered it ({SystemID, Name, ...}).
    Value AryBLeDevices = Value::list();
    // True after BLeConnect and once the mode's devices are ready; false after BLeDisconnect and
    // on a link loss.
    bool blnConnect = false;
    // The app-wide pending state last forwarded; the intensity steps set it, the connection
    // screen clears it when a programme continues.
    bool blnIsPending = false;
    // Step count of the longer step sequence being written (set by the programme transfer).
    int numMaxSteps = 0;

    // ---- the registry
    // The engine registered under exactly this address, or null. The hub owns it.
    device* ArrayDevices(const std::string& address) const;
    // The registered addresses, in the order their engines were made.
    Addresses registeredAddresses() const;

    // The catalogue that engines made from now on use for their steps and the device
    // identity; null (the default) for the app's catalogue store.
    void setCatalogue(std::shared_ptr<DeviceCatalogue> catalogue) { catalogue_ = std::move(catalogue); }

    // ---- Bluetooth and the scan
    // Initialises the Bluetooth layer; its readiness ("BLUETOOTH_INIT") leads to the first
    // scan on a known platform (setOS), its failure to {BLEERRORS, ANEINITNOK}.
    void BLeInitialize();
    // Adapter off: status "NOTENABLED", the adapter asked to switch on, {BLEERRORS, NOTENABLED}.
    // No address stored: a scan for a first device (the registry emptied first), or, while
    // that scan runs, its stop. An address stored after an evaluated scan: the stored devices
    // are connected without a scan (in the swapped state the stored B address as the single
    // device). Otherwise a scan for the stored devices.
    void BLeStartScan();
    // Android only: the system asks the user to switch Bluetooth on.
    void BLeIntentEnable();
    // Asks the adapter to switch on; the outcome comes as a "BLUETOOTH_INIT" report.
    void BLeEnable();
    // The scan again; the argument (the caller's scan setting) is only traced.
    void reKonnekt(bool bltScan);

    // ---- connection
    // Connects the addresses in order: an address without an engine gets one (its channel
    // is its position in the list, 1 or 2), one with an engine is asked to connect again.
    // Only a system ID (isSystemID) is connected; anything else is skipped with a trace line.
    // Clears the reconnect-limit latch and sets blnConnect. The engines report at once.
    void BLeConnect(const Addresses& addresses);
    // Asks each listed connected engine to disconnect; blnConnect becomes false. An accepted
    // disconnect reports {DEVICESTATUS, DISCONNECTANDCLOSE, address} before this returns, so a
    // caller that closes the link after the disconnect sets its close request first.
    void BLeDisconnect(const Addresses& addresses);
    // Asks the core to close the link of an address (device A's when none is given; "" closes
    // nothing). The close completes as the adapter's "GATT" "CLOSED", which releases every engine.
    void BLeClose();
    void BLeClose(const std::string& address);
    // The anchored address pattern: six two-digit hexadecimal groups joined by colons, and not
    // the "no device" address. The hub connects nothing else; the connection screen stores
    // nothing else.
    static bool isSystemID(const std::string& text);

    // ---- address lists and questions
    // [A] with modus 1 (also when A is ""); A and B, each when not "", with modus 2; [] else.
    Addresses MacArray() const;
    // The same by runmode: the devices that run the current programme.
    Addresses MacArrayForRunmode() const;
    // [A], then B when not "".
    Addresses readMac() const;
    // The generator state of the registered engines: 0 stopped, 1 running, 2 halted; -1 when
    // none is registered or their states differ.
    int MivraStatus() const;
    // Address to the Bluetooth module's firmware text ("" unknown or no engine).
    std::map<std::string, std::string> Firmware(const Addresses& addresses) const;
    // Address to the generator firmware as decimal text ("" unknown or no engine).
    std::map<std::string, std::string> Generatorfirmware(const Addresses& addresses) const;
    // Compares two dotted version texts: 0 equal, -1 a is newer, 1 b is newer, -99 when the part
    // counts differ or the parts are equal as numbers but not as texts.
    static int checkFirmware(const std::string& a, const std::string& b);
    // Each listed engine's last signal strength (0 before the first reading or without an
    // engine), and a fresh reading asked of each listed engine.
    std::vector<double> getRSSI(const Addresses& addresses);
    // The answer that a caller acts on when one or two devices answered: a's fields without b;
    // a's when both codes are equal or with runmode 1; with runmode 2 b's unless b is measured
    // values ("03"); none with another runmode. The connection screen's interpreter and the
    // controller both choose with this.
    static std::optional<AnswerFields> chooseAnswer(const AnswerFields& a, const std::optional<AnswerFields>& b,
                                                    int runmode);
    // The fields of an answer record as the engine sends it (its `value` list).
    static AnswerFields answerFields(const Value& answerRecord);

    // ---- device commands, each handed to the engine of every listed address
    // The measuring poll of every registered engine: n runs (0 for ever), restarted.
    void SetMesswerteTimerAndStart(int runs);
    void MesswerteTimerStartStop(const Addresses& addresses, bool on);
    // One intensity step for the listed engines, only while blnIsPending is clear; then
    // blnIsPending is set (also when no listed engine exists). A step while pending is dropped.
    void InkrementIntensitaet(const Addresses& addresses);
    void DekrementIntensitaet(const Addresses& addresses);
    void GeneratorHalt(const Addresses& addresses);
    void GeneratorWeiter(const Addresses& addresses);
    void ReadMesswerte(const Addresses& addresses);
    void GeneratorStop(const Addresses& addresses);
    void GeneratorStart(const Addresses& addresses);
    void MivraBleDisconnectAndPowerOff(const Addresses& addresses);
    void reconnectTimerStart(const Addresses& addresses);
    // Frame i ("Write Parameter", completed by the caller) to the engine of address i. The step
    // upload, and once no device of the mode is stepping the generator start of the run's
    // devices, follow from the answers.
    void writeParameterAndSend(const Addresses& addresses, const std::vector<Frame>& frames);
    // Device A reads its random value; a channel-1 engine then registers with the server link.
    void LesenRauschBit();

    // ---- settings of the engines of the mode
    // "AND" or "IOS": decides what "BLUETOOTH_INIT" does.
    void setOS(const std::string& word);
    // The step-upload flag of the engines of the mode; false aborts an upload.
    void setStepping(bool on);
    // The reconnect parameters of the engines of the mode. The engines keep `MAXRECONNECTS` as
    // `para_MAXRECONNECTS` but reconnect by their own limit of three watchdog ticks: the value
    // a caller passes (the controller facade passes 1 before a reconnect) changes no limit.
    struct DeviceParameter {
        bool bltScan = true;
        int MAXRECONNECTS = 1;
        bool RECONNECT = true;
    };
    void setDeviceParameter(const DeviceParameter& parameter);

    // ---- read-only state, for the connection screen and tests
    const std::string& os() const { return _os; }
    bool firstScanDone() const { return firstScanDone_; }
    bool blnScanActive() const { return blnScanActive_; }
    bool blnSequenzRunning() const { return blnSequenzRunning_; }
    bool blnMaxReconnectFehlerAusgeloest() const { return blnMaxReconnectFehlerAusgeloest_; }
    // The last answer records of device A and B (empty records until one came).
    const Value& objA() const { return objA_; }
    const Value& objB() const { return objB_; }

private:
    service_sym_handler();

    struct Entry {
        std::string address;
        std::unique_ptr<device> engine;
    };

    // Registry (service_sym_handler.cpp).
    device* makeEngine(const std::string& address, int kanal);
    void release(const std::string& address);
    void releaseAll();
    void deleteArrays();
    void finishReleases();
    device* deviceA() const { return ArrayDevices(macAdress_str); }
    device* deviceB() const { return ArrayDevices(macAdress_B_str); }
    device* deviceS() const;
    std::string storedAddress() const;
    std::string storedAddressB() const;
    void forListed(const Addresses& addresses, void (device::*command)());
    Addresses addressesFor(int mode) const;
    void intensityStep(const char* number, const char* method, const Addresses& addresses, void (device::*step)());
    void dispatch(const std::string& channel, Value record);
    // One trace line under the hub's tag "117.<n> ... service_sym_handler.<method>".
    static void trace(const char* number, const char* method, const Value& text);

    // Routing (hub_routing.cpp).
    struct CoreRow;
    struct DeviceRow;
    void handleSender(const std::string& source, const Value& record);
    void handleErrors(const std::string& source, const Value& record);
    void onScanStarted(const Value& report);
    void onScanStopped(const Value& report);
    void onBluetoothInit(const Value& report);
    void onAdapterClosed(const Value& report);
    void notEnabled();
    void onConnectAccepted(const Value& report);
    void onDisconnectAccepted(const Value& report);
    void onAnswer(const Value& report);
    void onWriteDisconnected(const Value& report);
    void onGattConnected(const Value& report);
    void onGattDisconnected(const Value& report);
    void onGattClosed(const Value& report);
    void onFirmwareGenerator(const Value& report);
    void forwardToServiceSym(const Value& report);
    void forwardToMain(const Value& report);
    void onPending(const Value& report);
    void onSequenzRunning(const Value& report);
    void onSteppingStart(const Value& report);
    void onStepping(const Value& report);
    void onSteppingEnde(const Value& report);
    void onMaxReconnects(const Value& report);
    void onTimeoutFull(const Value& report);
    void onTimeoutRepeats(const Value& report);
    // The app-wide tests; byModus picks a test's value for the stored modus (false for others).
    bool byModus(bool one, bool two) const;
    bool checkDispatchSignal() const;
    bool checkGattCounter() const;
    bool checkFirmwareCounter() const;
    bool checkPendingChange() const;
    bool checkSequenzRunning() const;
    bool checkSteppingStart(const std::string& address);
    bool checkDispatchStepping() const;
    bool checkSteppingEnde() const;
    int steppingNumber(const Value& report) const;

    // Scan evaluation (scan_evaluation.cpp).
    void ScanStateHandler(const Value& report);
    void evaluateScan();
    void evaluateOne(bool kanalswap);
    void evaluateTwo();
    static Value filterDeviceList(const Value& list, const std::vector<std::string>& names);
    void setStatus(const std::string& word);
    void sendStatus(const std::string& word);

    bluetoothCore* core_;  // the process's core; outlives the hub
    std::shared_ptr<DeviceCatalogue> catalogue_;
    std::vector<Entry> registry_;
    // Engines taken out of the registry, waiting for their remove on the next turn.
    std::vector<std::unique_ptr<device>> releasing_;
    TaskId releaseTask_ = 0;

    std::string _os;
    bool firstScanDone_ = false;
    bool blnScanActive_ = false;
    bool blnSequenzRunning_ = false;
    bool blnMaxReconnectFehlerAusgeloest_ = false;
    Value objA_ = Value::record();
    Value objB_ = Value::record();
};

}  // namespace mivra
