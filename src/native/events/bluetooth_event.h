#pragma once
// Events of the Bluetooth LE binding.
//
// BluetoothEvent carries a type alone; BluetoothDataEvent a type and its data, a text or
// nothing, fixed when the event is made (two events raised one after the other each keep
// their own). The value of each type constant is its name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/event.h"
#include "runtime/value.h"

namespace mivra {

class BluetoothEvent : public Event {
public:
    static inline const std::string BLUETOOTH_ANE_INITIALIZED = "BLUETOOTH_ANE_INITIALIZED";
    // Declared by the extension's interface; nothing raises it.
    static inline const std::string DEVICE_NOT_FOUND = "DEVICE_NOT_FOUND";

    explicit BluetoothEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<BluetoothEvent>(type(), bubbles(), cancelable());
    }
    std::string toString() const override { return formatToString("BluetoothEvent"); }
};

class BluetoothDataEvent : public Event {
public:
    // Never raised: the binding drops the status of this code.
    static inline const std::string BLUETOOTH_LE_DEVICE_CONNECTSTATE = "BLUETOOTH_LE_DEVICE_CONNECTSTATE";
    static inline const std::string BLUETOOTH_INSTANCE_ERROR = "BLUETOOTH_INSTANCE_ERROR";
    static inline const std::string BLUETOOTH_ENABLED = "BLUETOOTH_ENABLED";
    static inline const std::string DEVICE_SCAN = "DEVICE_SCAN";
    static inline const std::string BLUETOOTH_LE_DEVICES = "BLUETOOTH_LE_DEVICES";
    static inline const std::string CONNECTION = "CONNECTION";
    static inline const std::string SERVICES = "SERVICES";
    static inline const std::string CHARACTERISTICS = "CHARACTERISTICS";
    static inline const std::string CHARACTERISTICREADNOTIFY = "CHARACTERISTICREADNOTIFY";
    static inline const std::string WRITEANDNOTIFY = "WRITEANDNOTIFY";
    static inline const std::string RSSI = "RSSI";
    static inline const std::string CLOSE = "CLOSE";
    static inline const std::string CONNECTION_ERROR = "CONNECTION_ERROR";
    static inline const std::string RECONNECTION_ERROR = "RECONNECTION_ERROR";
    static inline const std::string SERVICES_ERROR = "SERVICES_ERROR";
    static inline const std::string CHARACTERISTICS_ERROR = "CHARACTERISTICS_ERROR";
    static inline const std::string CHARACTERISTICREADNOTIFY_ERROR = "CHARACTERISTICREADNOTIFY_ERROR";
    static inline const std::string WRITE_ERROR = "WRITE_ERROR";
    static inline const std::string READ_ERROR = "READ_ERROR";
    static inline const std::string RSSI_ERROR = "RSSI_ERROR";
    static inline const std::string CLOSE_ERROR = "CLOSE_ERROR";
    static inline const std::string DEVICE_SCAN_ERROR = "DEVICE_SCAN_ERROR";
    static inline const std::string WRITE_CHARACTERISTICS = "WRITE_CHARACTERISTICS";
    static inline const std::string BLUETOOTH_ENABLE_STATE = "BLUETOOTH_ENABLE_STATE";
    static inline const std::string CONNECTED = "CONNECTED";
    static inline const std::string DISCONNECTED = "DISCONNECTED";
    static inline const std::string CHARACTERISTICS_CHANGE = "CHARACTERISTICS_CHANGE";
    static inline const std::string DESCRIPTOR_WRITE = "DESCRIPTOR_WRITE";
    static inline const std::string DESCRIPTORWRITE_ERROR = "DESCRIPTORWRITE_ERROR";
    static inline const std::string GATT_ERROR = "GATT_ERROR";
    static inline const std::string DEVICE_ERROR = "DEVICE_ERROR";
    static inline const std::string DISCONNECT_ERROR = "DISCONNECT_ERROR";
    static inline const std::string LOCATION_ENABLED = "LOCATION_ENABLED";

    // All 33 types, in the order above.
    static const std::vector<std::string>& allTypes();
    // The 32 status codes that the binding raises as a data event (all but CONNECTSTATE).
    static bool isRaisedStatus(const std::string& code);

    explicit BluetoothDataEvent(std::string type, std::optional<std::string> data = std::nullopt,
                                bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}

    const std::optional<std::string>& data() const { return data_; }
    // The data as text, "" for none.
    const std::string& text() const {
        static const std::string empty;
        return data_ ? *data_ : empty;
    }

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<BluetoothDataEvent>(type(), data_, bubbles(), cancelable());
    }
    std::string toString() const override {
        return formatToString("BluetoothDataEvent", {{"data", data_ ? *data_ : std::string("null")}});
    }

private:
    std::optional<std::string> data_;
};

// Further event forms of the extension's interface. No status is turned into either.
class BluetoothByteArrayEvent : public Event {
public:
    BluetoothByteArrayEvent(std::string type, std::vector<std::uint8_t> bytes, bool bubbles = false,
                            bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), bytes_(std::move(bytes)) {}
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::unique_ptr<Event> clone() const override {
        return std::make_unique<BluetoothByteArrayEvent>(type(), bytes_, bubbles(), cancelable());
    }

private:
    std::vector<std::uint8_t> bytes_;
};

class BluetoothDataObjectEvent : public Event {
public:
    BluetoothDataObjectEvent(std::string type, Value object, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), object_(std::move(object)) {}
    const Value& object() const { return object_; }
    std::unique_ptr<Event> clone() const override {
        return std::make_unique<BluetoothDataObjectEvent>(type(), object_, bubbles(), cancelable());
    }

private:
    Value object_;
};

}  // namespace mivra
