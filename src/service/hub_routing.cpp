// The hub's listener: the routing tables of the core's and the engines' reports, the
// app-wide tests over the devices of the mode, and the combining of device answers.
#include <cmath>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "device/bluetooth_core.h"
#include "service/service_sym_handler.h"

namespace mivra {

namespace {

// Members of the reports.
namespace in {
const std::string kState = "state";
const std::string kValue = "value";
}  // namespace in

using H = service_sym_handler;

bool flag(const device* d, bool deviceinfo::*field) { return d && d->DeviceInfo.*field; }
bool ready(const device* d) { return d && d->DeviceInfo.connected && d->DeviceInfo.servicesAndCharacteristicsOK; }
bool hasFirmware(const device* d) { return d && !d->DeviceInfo.firmware.empty(); }

Value message(const std::string& key, Value value) { return signalRecord(key, std::move(value)); }
Value message(const std::string& key, Value value, const std::string& address) {
    Value r = signalRecord(key, std::move(value));
    r.set("address", Value(address));
    return r;
}
// The field order of the folded messages: key, address "", value.
Value folded(const std::string& key, Value value) {
    return Value::record({{"key", Value(key)}, {"address", Value("")}, {"value", std::move(value)}});
}

}  // namespace

// A row: the report's key, the member that the row looks at and the value it wants there
// (null: any), and what the hub does (null: the report is ignored).
struct service_sym_handler::CoreRow {
    const std::string& key;
    const std::string& field;
    const std::string* value;
    void (service_sym_handler::*act)(const Value& report);
};

struct service_sym_handler::DeviceRow {
    const std::string& key;
    const std::string* value;
    void (service_sym_handler::*act)(const Value& report);
};

void service_sym_handler::handleSender(const std::string& source, const Value& record) {
    // Adapter-wide reports of the core.
    static const CoreRow coreRows[] = {
        {bluetoothCore::DEVICE_SCAN, in::kValue, nullptr, &H::ScanStateHandler},
        {bluetoothCore::BLUETOOTH_INIT, in::kValue, nullptr, &H::onBluetoothInit},
        {bluetoothCore::GATT, in::kState, &bluetoothCore::STATE_CLOSED, &H::onAdapterClosed},
    };
    // Reports of the engines, row for row; the first row whose key and value match acts.
    static const DeviceRow deviceRows[] = {
        {DEVICESTATUS, &device::CONNECT, &H::onConnectAccepted},
        {DEVICESTATUS, &device::DISCONNECT, &H::onDisconnectAccepted},
        {DEVICESTATUS, nullptr, nullptr},
        {STARTGENERATOR, nullptr, &H::onAnswer},
        {WEITERGENERATOR, nullptr, &H::onAnswer},
        {READPARAMETER, nullptr, &H::onAnswer},
        {READMESSWERTE, nullptr, &H::onAnswer},
        {INKREMENTANTWORT, nullptr, &H::onAnswer},
        {DEKREMENTANTWORT, nullptr, &H::onAnswer},
        {HALTGENERATOR, nullptr, &H::onAnswer},
        {STOPGENERATOR, nullptr, &H::onAnswer},
        {device::WRITE, &device::DISCONNECTED, &H::onWriteDisconnected},
        {device::WRITE, nullptr, nullptr},
        {CHARACTERISTICREADNOTIFYHANDLER, &GATT_CONNECTED, &H::onGattConnected},
        {GATT, &GATT_CONNECTED, &H::onGattConnected},
        {CHARACTERISTICREADNOTIFYHANDLER, &GATT_DISCONNECTED, &H::onGattDisconnected},
        {GATT, &GATT_DISCONNECTED, &H::onGattDisconnected},
        {CHARACTERISTICREADNOTIFYHANDLER, &GATT_CLOSED, &H::onGattClosed},
        {GATT, &GATT_CLOSED, &H::onGattClosed},
        {CHARACTERISTICREADNOTIFYHANDLER, nullptr, nullptr},
        {GATT, nullptr, nullptr},
        {device::READFIRMWAREBT, nullptr, nullptr},
        {FIRMWAREGENERATOR, nullptr, &H::onFirmwareGenerator},
        {BLEERRORS, &DISCONNECTANDCLOSE, &H::forwardToServiceSym},
        {BLEERRORS, &device::DISCONNECT, &H::forwardToServiceSym},
        {BLEERRORS, &device::RECONNECTONERROR, &H::forwardToServiceSym},
        {BLEERRORS_OBJ, nullptr, &H::forwardToMain},
        {PENDING, nullptr, &H::onPending},
        {SEQUENZRUNNING, nullptr, &H::onSequenzRunning},
        {STEPPINGSTART, nullptr, &H::onSteppingStart},
        {STEPPING, nullptr, &H::onStepping},
        {STEPPINGENDE, nullptr, &H::onSteppingEnde},
        {CONNECT, &MAXRECONNECTS, &H::onMaxReconnects},
        {CONNECT, nullptr, &H::forwardToMain},
        {TIMEOUT, &device::TIMERSINGLEPROTFULLERROR, &H::onTimeoutFull},
        {TIMEOUT, &device::TIMERSINGLEPROTCAMEREPEATS, &H::onTimeoutRepeats},
        {TIMEOUT, nullptr, nullptr},
        {INTENSITYUNCHANGED, nullptr, &H::forwardToMain},
    };

    const std::string& key = record.get("key").asText();
    if (source == bluetoothCore::kSource) {
        for (const auto& row : coreRows)
            if (row.key == key && (!row.value || record.get(row.field).asText() == *row.value)) {
                trace("117.3", "handleSender", key + " " + record.get(row.field).toString());
                (this->*row.act)(record);
                return;
            }
    } else if (source == device::kChannel) {
        const Value value = record.get(in::kValue);
        for (const auto& row : deviceRows)
            if (row.key == key && (!row.value || (value.isText() && value.asText() == *row.value))) {
                if (row.act) (this->*row.act)(record);
                return;
            }
    }
}

void service_sym_handler::handleErrors(const std::string& source, const Value& record) {
    if (source != bluetoothCore::kSource) return;
    trace("117.3", "handleSender", "BLEERRORS " + record.toJson());
    Stati::getInstance().setBlueToothStatus(Stati::ANEINITNOK);
    Value m = message(BLEERRORS, Value(ANEINITNOK));
    m.set("error", record.get("error"));
    dispatch(kServiceSym, m);
}

// ---------------------------------------------------------------- adapter-wide rows

void service_sym_handler::onBluetoothInit(const Value&) {
    Stati::getInstance().setBlueToothStatus(Stati::ANEINITOK);
    if (_os == kAndroid) {
        if (core_->isEnabled())
            BLeStartScan();
        else
            notEnabled();
    } else if (_os == kIos) {
        BLeStartScan();
    }
}

void service_sym_handler::notEnabled() {
    Stati::getInstance().setBlueToothStatus(Stati::NOTENABLED);
    core_->enable();
    dispatch(kServiceSym, message(BLEERRORS, Value(Stati::getInstance().blueToothStatus())));
}

// Every engine goes, whatever its address: the adapter's links are all closed.
void service_sym_handler::onAdapterClosed(const Value&) {
    releaseAll();
    dispatch(kServiceSym, message(DEVICESTATUS, Value(GATT_CLOSED)));
}

// ---------------------------------------------------------------- engine rows

void service_sym_handler::onConnectAccepted(const Value&) {
    dispatch(kForMain, message(DEVICESTATUS, Value(CONNECT_REQUEST_OK)));
}

// The address tells the connection screen which link to close after the disconnect.
void service_sym_handler::onDisconnectAccepted(const Value& report) {
    dispatch(kServiceSym, message(DEVICESTATUS, Value(DISCONNECTANDCLOSE), report.get("address").asText()));
}

void service_sym_handler::onWriteDisconnected(const Value&) {
    Addresses down;
    for (const auto& e : registry_)
        if (!e.engine->DeviceInfo.connected) down.push_back(e.address);
    if (!down.empty()) BLeConnect(down);
}

void service_sym_handler::onGattConnected(const Value& report) {
    if (!checkGattCounter()) return;
    blnConnect = true;
    dispatch(kForMain, message(report.get("key").asText(), Value(GATT_CONNECTED)));
}

void service_sym_handler::onGattDisconnected(const Value& report) {
    blnConnect = false;
    dispatch(kForMain, Value::record({{"key", report.get("key")},
                                      {"address", report.get("address")},
                                      {"value", Value(GATT_DISCONNECTED)}}));
}

void service_sym_handler::onGattClosed(const Value& report) {
    release(report.get("address").asText());
    dispatch(kServiceSym, message(DEVICESTATUS, Value(GATT_CLOSED)));
}

void service_sym_handler::onFirmwareGenerator(const Value& report) {
    if (!checkFirmwareCounter()) return;
    dispatch(kForMain, message(report.get("key").asText(), Value(FIRMWARE_GENERATOR), report.get("address").asText()));
}

void service_sym_handler::forwardToServiceSym(const Value& report) { dispatch(kServiceSym, report); }

void service_sym_handler::forwardToMain(const Value& report) { dispatch(kForMain, report); }

void service_sym_handler::onPending(const Value&) {
    const bool fold = checkPendingChange();
    if (fold == blnIsPending) return;
    blnIsPending = fold;
    dispatch(kServiceSym, folded(PENDING, Value(blnIsPending)));
}

void service_sym_handler::onSequenzRunning(const Value&) {
    const bool fold = checkSequenzRunning();
    if (fold == blnSequenzRunning_) return;
    blnSequenzRunning_ = fold;
    dispatch(kServiceSym, folded(SEQUENZRUNNING, Value(blnSequenzRunning_)));
}

void service_sym_handler::onSteppingStart(const Value& report) {
    if (!checkSteppingStart(report.get("address").asText())) return;
    dispatch(kForMain, folded(STEPPINGSTART, Value(START_STEPPING + std::to_string(numMaxSteps))));
}

void service_sym_handler::onStepping(const Value& report) {
    if (!checkDispatchStepping()) return;
    dispatch(kForMain, folded(STEPPING, Value(STEPPING_TEXT + std::to_string(steppingNumber(report)))));
}

// The generators start before the report goes up.
void service_sym_handler::onSteppingEnde(const Value& report) {
    if (!checkSteppingEnde()) return;
    GeneratorStart(MacArrayForRunmode());
    dispatch(kForMain, folded(STEPPINGENDE, Value(STEPPING_ENDE + report.get("value").toString())));
}

// Once per BLeConnect: the controller hears the limit once per connect attempt.
void service_sym_handler::onMaxReconnects(const Value& report) {
    if (blnMaxReconnectFehlerAusgeloest_) return;
    blnMaxReconnectFehlerAusgeloest_ = true;
    dispatch(kForMain, report);
}

void service_sym_handler::onTimeoutFull(const Value& report) {
    const std::string address = report.get("address").asText();
    dispatch(kErrorhandler, message(TIMEOUT, Value(TIMEOUT_SINGLE_FULL), address));
    dispatch(kForMain, message(TIMEOUT, Value(VERBINDUNG_DEFEKT), address));
}

void service_sym_handler::onTimeoutRepeats(const Value& report) {
    dispatch(kErrorhandler, message(TIMEOUT, Value(TIMEOUT_SINGLE), report.get("address").asText()));
}

// ---------------------------------------------------------------- answer combining

void service_sym_handler::onAnswer(const Value& report) {
    trace("117.4", "checkDispatchSignal", report.get("key").asText());
    const std::string address = report.get("address").asText();
    if (address == macAdress_str)
        objA_ = report;
    else if (address == macAdress_B_str)
        objB_ = report;
    if (!checkDispatchSignal()) return;

    const int modus = MySharedObject::getInstance().modus();
    Value m = Value::record({{"key", report.get("key")}});
    if (modus == 1) {
        m.set(kDeviceA, report);
    } else {
        m.set(kDeviceA, objA_);
        m.set(kDeviceB, objB_);
    }
    bool protocolError = false;
    for (const auto& e : registry_) protocolError = protocolError || e.engine->DeviceInfo.protokoll_error;
    m.set(kProtokollError, Value(protocolError));
    dispatch(kServiceSym, m);
}

std::optional<service_sym_handler::AnswerFields> service_sym_handler::chooseAnswer(
    const AnswerFields& a, const std::optional<AnswerFields>& b, int runmode) {
    if (!b) return a;
    const std::string codeA = a.empty() ? "" : a[0];
    const std::string codeB = b->empty() ? "" : (*b)[0];
    if (codeA == codeB || runmode == 1) return a;
    if (runmode == 2) return codeB != kMesswerteCode ? *b : a;
    return std::nullopt;
}

service_sym_handler::AnswerFields service_sym_handler::answerFields(const Value& answerRecord) {
    AnswerFields out;
    const Value value = answerRecord.get(in::kValue);
    for (std::size_t i = 0; i < value.size(); ++i) out.push_back(value.at(i).toString());
    return out;
}

// ---------------------------------------------------------------- the app-wide tests

bool service_sym_handler::byModus(bool one, bool two) const {
    switch (MySharedObject::getInstance().modus()) {
        case 1: return one;
        case 2: return two;
        default: return false;
    }
}

bool service_sym_handler::checkDispatchSignal() const {
    return byModus(!flag(deviceA(), &deviceinfo::pending),
                   !flag(deviceA(), &deviceinfo::pending) && !flag(deviceB(), &deviceinfo::pending));
}

// With two devices both of B's flags are read from the engine at B's address.
bool service_sym_handler::checkGattCounter() const {
    trace("117.6", "checkGattCounter", "checkGattCounter");
    return byModus(ready(deviceS()), ready(deviceA()) && ready(deviceB()));
}

bool service_sym_handler::checkFirmwareCounter() const {
    trace("117.7", "checkFirmwareCounter", "checkFirmwareCounter");
    return byModus(hasFirmware(deviceS()), hasFirmware(deviceA()) && hasFirmware(deviceB()));
}

bool service_sym_handler::checkPendingChange() const {
    return byModus(flag(deviceS(), &deviceinfo::pending),
                   flag(deviceA(), &deviceinfo::pending) || flag(deviceB(), &deviceinfo::pending));
}

bool service_sym_handler::checkSequenzRunning() const {
    return byModus(flag(deviceA(), &deviceinfo::sequenzRunning),
                   flag(deviceA(), &deviceinfo::sequenzRunning) || flag(deviceB(), &deviceinfo::sequenzRunning));
}

// The reporting engine's upload has begun: its flag stays set for the engine's life.
bool service_sym_handler::checkSteppingStart(const std::string& address) {
    trace("117.10", "checkSteppingStart", address);
    if (device* d = ArrayDevices(address)) d->StartStepping(true);
    const device* a = deviceA();
    const device* b = deviceB();
    switch (MySharedObject::getInstance().runmode()) {
        case 1: return byModus(true, a && a->StartStepping());
        case 2: return byModus(true, a && a->StartStepping() && b && b->StartStepping());
        default: return byModus(true, false);
    }
}

bool service_sym_handler::checkDispatchStepping() const {
    trace("117.12", "checkDispatchStepping", "checkDispatchStepping");
    switch (MySharedObject::getInstance().runmode()) {
        case 1: return byModus(true, true);
        case 2: return byModus(true, flag(deviceA(), &deviceinfo::stepping) || flag(deviceB(), &deviceinfo::stepping));
        default: return byModus(true, false);
    }
}

bool service_sym_handler::checkSteppingEnde() const {
    trace("117.11", "checkSteppingEnde", "checkSteppingEnde");
    return !flag(deviceA(), &deviceinfo::stepping) && !flag(deviceB(), &deviceinfo::stepping);
}

// With two devices the step of the longer upload (B's on equal counts).
int service_sym_handler::steppingNumber(const Value& report) const {
    if (MySharedObject::getInstance().modus() != 2) return report.get(in::kValue).asInt();
    const device* a = deviceA();
    const device* b = deviceB();
    const int stepsA = a ? a->DeviceInfo.anzahlsteps : 0;
    const int stepsB = b ? b->DeviceInfo.anzahlsteps : 0;
    if (stepsA > stepsB) return a->DeviceInfo.step;
    return b ? b->DeviceInfo.step : 0;
}

}  // namespace mivra
