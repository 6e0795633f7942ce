/*
 * Turns method calls into command words for the Bluetooth LE extension and its status
 * notifications into events. Commands go through send(), which reaches the one context shared by
 * the whole process; initialize() has to run first to make it. Statuses come back through
 * onStatus() on the single object whose handler is attached, which filters them and dispatches
 * them to its own listeners. When that object is destroyed the handler is taken off, and the next
 * initialize() of another object can attach its own.
 */
#include "native/zavude.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/user_trace.h"
#include "native/platform_trace_bridge.h"
#include "platform/extension_context.h"

namespace mivra {

namespace {

// Shared by every binding object of the process.
struct ClassState {
    // Shared ownership: dropping this pointer need not end the context, so the handler has to be
    // cleared separately.
    std::shared_ptr<platform::ExtensionContext> context;
    bool initialized = false;  // a binding object got the context
    // Overwritten by every initialize() that gets as far as sending the command, so a later false
    // answer takes back an earlier true one for all objects.
    bool extensionReady = false;  // the extension's "initialize" answered true
    bool debugMode = false;
    const ZAVUde* listener = nullptr;  // the object whose handler the context holds
};

ClassState& state() {
    static ClassState s;
    return s;
}

}  // namespace

const std::vector<std::string>& BluetoothDataEvent::allTypes() {
    static const std::vector<std::string> all = {
        BLUETOOTH_LE_DEVICE_CONNECTSTATE, BLUETOOTH_INSTANCE_ERROR, BLUETOOTH_ENABLED, DEVICE_SCAN,
        BLUETOOTH_LE_DEVICES, CONNECTION, SERVICES, CHARACTERISTICS, CHARACTERISTICREADNOTIFY, WRITEANDNOTIFY,
        RSSI, CLOSE, CONNECTION_ERROR, RECONNECTION_ERROR, SERVICES_ERROR, CHARACTERISTICS_ERROR,
        CHARACTERISTICREADNOTIFY_ERROR, WRITE_ERROR, READ_ERROR, RSSI_ERROR, CLOSE_ERROR, DEVICE_SCAN_ERROR,
        WRITE_CHARACTERISTICS, BLUETOOTH_ENABLE_STATE, CONNECTED, DISCONNECTED, CHARACTERISTICS_CHANGE,
        DESCRIPTOR_WRITE, DESCRIPTORWRITE_ERROR, GATT_ERROR, DEVICE_ERROR, DISCONNECT_ERROR, LOCATION_ENABLED,
    };
    return all;
}

// Decides which status codes become a BluetoothDataEvent. The connect-state type is in allTypes()
// yet is refused here, so "RSSI" passes while that one and unknown codes don't.
bool BluetoothDataEvent::isRaisedStatus(const std::string& code) {
    if (code == BLUETOOTH_LE_DEVICE_CONNECTSTATE) return false;
    for (const auto& t : allTypes())
        if (t == code) return true;
    return false;
}

// The attached handler captures this object's raw pointer, so it must be cleared before the object
// goes. An object that isn't the listener leaves the handler alone, otherwise it would silence the
// one still in use.
ZAVUde::~ZAVUde() {
    auto& s = state();
    if (s.listener != this) return;
    if (s.context) s.context->clearStatusHandler(this);
    s.listener = nullptr;
}

bool ZAVUde::hasContext() { return static_cast<bool>(state().context); }

bool ZAVUde::debugMode() { return state().debugMode; }

void ZAVUde::forgetContext() {
    auto& s = state();
    // The context may outlive this (the process's radio): it must not call a binding object later.
    if (s.context && s.listener) s.context->clearStatusHandler(s.listener);
    // Resets the context, both readiness flags, the debug flag and the listener together, so the
    // next initialize() starts from the beginning.
    s = ClassState{};
}

// Passes an empty argument list. For words that serve as both getter and setter, such as
// "getrssi", this absence of an argument is what marks the read.
Value ZAVUde::send(const std::string& word) {
    auto& ctx = state().context;
    if (!ctx) return Value();
    return ctx->call(word, {});
}

// The argument is always passed on, even when it is an empty text: startscan() with its default
// sends "startscan" with "", not the bare word.
Value ZAVUde::send(const std::string& word, Value arg) {
    auto& ctx = state().context;
    if (!ctx) return Value();
    return ctx->call(word, {std::move(arg)});
}

bool ZAVUde::sendBool(const std::string& word) { return send(word).asBool(); }

bool ZAVUde::sendBool(const std::string& word, Value arg) { return send(word, std::move(arg)).asBool(); }

// Dispatched directly and not through the loop, so listeners run before initialize() returns
// false. They must be added before that call to hear it.
void ZAVUde::raiseInstanceError() {
    const Value record = Value::record({{"error", Value(kNotInitialized)}});
    dispatchEvent(BluetoothDataEvent(BluetoothDataEvent::BLUETOOTH_INSTANCE_ERROR, record.toJson()));
}

// May be called repeatedly, by one object or several: the context is made once and the handler
// attached once, but the "initialize" command is sent every time. On a failed creation the flag
// stays false, so the next call tries again.
bool ZAVUde::initialize() {
    installPlatformTrace();
    auto& s = state();
    if (!s.initialized) {
        if (!s.context) s.context = platform::Extensions::createContext(kExtensionId, kContextType);
        if (!s.context) {
            UserTrace::getInstance().consoleLine("initialize Kontext kann nicht erstellt werden");
            raiseInstanceError();
            return false;
        }
        s.initialized = true;
    }
    // Attached before "initialize" is sent, so that statuses the command sets off have a receiver.
    // If another object's handler is already there it stays, and this object only sends commands.
    if (!s.context->hasStatusHandler()) {
        s.context->setStatusHandler(this, [this](const std::string& code, const std::string& level) {
            onStatus(code, level);
        });
        // Remembered so that the destructor and forgetContext() clear the handler for the right
        // object.
        s.listener = this;
    }
    s.extensionReady = send("initialize").asBool();
    if (!s.extensionReady) {
        raiseInstanceError();
        return false;
    }
    return true;
}

// The order of the tests matters: the initialised code gets its own event type without the level,
// then unknown codes are dropped, and only then is the level's nesting checked.
void ZAVUde::onStatus(const std::string& code, const std::string& level) {
    if (code == BluetoothEvent::BLUETOOTH_ANE_INITIALIZED) {
        dispatchEvent(BluetoothEvent(code));
        return;
    }
    if (!BluetoothDataEvent::isRaisedStatus(code)) return;  // any other code is dropped without a trace
    // Status data nested deeper than any record of the extension is refused before anyone
    // converts it.
    if (!Value::nestingWithin(level)) {
        UserTrace::getInstance().print("ZAVUde.onStatus", Value(code + ": " + Value::kTooDeep));
        return;
    }
    dispatchEvent(BluetoothDataEvent(code, level));
}

bool ZAVUde::isSupported() { return sendBool("isSupported"); }
void ZAVUde::enableState(bool on) { send("enableState", Value(on)); }
void ZAVUde::enable() { send("enable"); }
void ZAVUde::disable() { send("disable"); }
void ZAVUde::enableBluetooth() { send("enableBluetooth"); }
bool ZAVUde::connect(const std::string& address) { return sendBool("connect", Value(address)); }
bool ZAVUde::disconnect(const std::string& address) { return sendBool("disconnect", Value(address)); }
void ZAVUde::startscan(const std::string& uuid) { send("startscan", Value(uuid)); }
void ZAVUde::stopscan() { send("stopscan"); }

// Getter and setter use two different words here, unlike the pairs below that share one word and
// differ only by the argument.
bool ZAVUde::autoconnect() { return sendBool("getautoconnect"); }
void ZAVUde::autoconnect(bool on) { send("setautoconnect", Value(on)); }
bool ZAVUde::writeresponse() { return sendBool("writeresponse"); }
void ZAVUde::writeresponse(bool on) { send("writeresponse", Value(on)); }
bool ZAVUde::getvalueasHEX() { return sendBool("getvalueasHEX"); }
void ZAVUde::getvalueasHEX(bool on) { send("getvalueasHEX", Value(on)); }
bool ZAVUde::getvalueasDEZ() { return sendBool("getvalueasDEZ"); }
void ZAVUde::getvalueasDEZ(bool on) { send("getvalueasDEZ", Value(on)); }
bool ZAVUde::getvalueasBase64() { return sendBool("getvalueasBase64"); }
void ZAVUde::getvalueasBase64(bool on) { send("getvalueasBase64", Value(on)); }
bool ZAVUde::getrssi() { return sendBool("getrssi"); }
void ZAVUde::getrssi(bool on) { send("getrssi", Value(on)); }

bool ZAVUde::services(const std::string& address) { return sendBool("services", Value(address)); }
bool ZAVUde::read(const std::string& json) { return sendBool("read", Value(json)); }
bool ZAVUde::write(const std::string& json) { return sendBool("write", Value(json)); }
bool ZAVUde::isNotificationEnabled(const std::string& json) { return sendBool("isNotificationEnabled", Value(json)); }
bool ZAVUde::rssi(const std::string& address) { return sendBool("rssi", Value(address)); }

// Reads shared state without asking the extension, so it can be true on an object that never
// called initialize() itself.
bool ZAVUde::isInitialized() const { return state().context && state().extensionReady; }

bool ZAVUde::isEnabled() { return sendBool("isEnabled"); }
bool ZAVUde::isScanning() { return sendBool("isScanning"); }
bool ZAVUde::isConnected(const std::string& address) { return sendBool("isConnected", Value(address)); }
bool ZAVUde::reconnect(const std::string& address) { return sendBool("reconnect", Value(address)); }
bool ZAVUde::close(const std::string& address) { return sendBool("close", Value(address)); }

int ZAVUde::Scanperiod() {
    // The extension answers a number; the binding cuts it to whole milliseconds.
    const double ms = send("getScanperiod").asNumber(0);
    // The range checks must come before the cast, since converting a double outside int's range is
    // undefined behaviour. NaN and infinities give 0, too large or too small values are held at
    // int's limits, and the rest loses its fraction: 2500.9 becomes 2500.
    if (!std::isfinite(ms)) return 0;
    if (ms >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (ms <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(ms));
}

void ZAVUde::Scanperiod(double ms) { send("setScanperiod", Value(ms)); }
bool ZAVUde::KelvaroAutoRead() { return sendBool("KelvaroAutoRead"); }
void ZAVUde::KelvaroAutoRead(bool on) { send("setKelvaroAutoRead", Value(on)); }

void ZAVUde::CharacteristicReadNotify(const std::string& json) { send("CharacteristicReadNotify", Value(json)); }
bool ZAVUde::isDiscovered(const std::string& address) { return sendBool("isDiscovered", Value(address)); }
void ZAVUde::enableLocation() { send("enableLocation"); }
bool ZAVUde::isEnabledLocation() { return sendBool("isEnabledLocation"); }
std::string ZAVUde::getOsVersion() { return send("getOsVersion").asText(); }

// The flag is stored even when there is no context to send it to; initialize() doesn't send it
// again later.
void ZAVUde::setDebugMode(bool on) {
    state().debugMode = on;
    send("setDebugMode", Value(on));
}

}  // namespace mivra
