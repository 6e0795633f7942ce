#pragma once
// The simulated Bluetooth LE radio: our native side of the Bluetooth LE extension.
//
// It holds simulated peripherals and answers the extension's command words as the phone's
// extension does, raising the status notifications that the binding and the Bluetooth core
// read. Every status is delivered through the current loop after the operation's latency,
// never inside the call. Latencies (milliseconds) and faults are settable per device, so that
// tests and the demo can drive every path; see docs/simulated-radio.md.
//
// Connection model, per address: no link object, connecting, connected, disconnected (the
// link object is kept until "close", as on Android). Results of operations still in flight
// when the link goes down are dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ble_port.h"
#include "platform/sim_peripheral.h"
#include "runtime/loop.h"

namespace mivra::platform {

// Milliseconds from the request to its status.
struct SimLatency {
    double sighting = 200;  // scan start to the device's "BLUETOOTH_LE_DEVICES"
    double connect = 150;
    double absentConnect = 30000;  // connect to a missing or out-of-range device: its error
    double services = 100;
    double notifySwitch = 50;  // "CharacteristicReadNotify" to "CHARACTERISTICREADNOTIFY"
    double read = 50;
    double write = 20;  // write to "WRITE_CHARACTERISTICS" and the device getting the bytes
    double notification = 30;  // the device's notify() to "WRITEANDNOTIFY"
    double rssi = 30;
    double disconnect = 80;
    double close = 50;
};

// What an error status carries besides the address.
struct SimError {
    std::string error;
    int state = 0;
    int newstate = 0;
};

// Faults of one device. A refused request answers false and raises nothing; an error raises
// the error status (with its record) in place of the success status. Faults stay until changed.
struct SimFaults {
    bool advertising = true;  // seen by scans
    bool inRange = true;  // false: connect requests end with "CONNECTION_ERROR" state 133
    bool refuseConnect = false;
    bool refuseDisconnect = false;
    bool refuseServices = false;
    bool refuseRead = false;
    bool refuseWrite = false;
    bool refuseRssi = false;
    bool refuseClose = false;
    bool refuseReconnect = false;
    std::optional<SimError> connectError;  // "CONNECTION_ERROR"
    std::optional<SimError> reconnectError;  // "RECONNECTION_ERROR"
    std::optional<SimError> servicesError;  // "SERVICES_ERROR"
    std::optional<SimError> notifyError;  // "CHARACTERISTICREADNOTIFY_ERROR"
    std::optional<SimError> readError;  // "READ_ERROR"
    std::optional<SimError> writeError;  // "WRITE_ERROR"; the device does not get the bytes
    std::optional<SimError> rssiError;  // "RSSI_ERROR"
    std::optional<SimError> closeError;  // "CLOSE_ERROR"; the link stays as it is
    // The state that a disconnect reports: "DISCONNECTED", or "DISCONNECTNOK" (the link stays up).
    std::string disconnectState = ble::kStateDisconnected;
};

// One command as the radio received it.
struct SimCall {
    std::string word;
    Value arg;  // undefined when the word came alone
};

class SimRadio : public ble::BlePort {
public:
    static constexpr double kDefaultScanPeriodMs = 10000;

    // The radio of the process: what a new Bluetooth context gets by default.
    static std::shared_ptr<SimRadio> shared();
    // A fresh radio for the process (tests); a binding must forget its context too.
    static void resetShared();

    SimRadio();
    ~SimRadio() override;

    // Devices. Adding a device of a known address replaces it (its link ends silently).
    void addPeripheral(std::shared_ptr<SimPeripheral> peripheral);
    void removePeripheral(const std::string& address);
    std::shared_ptr<SimPeripheral> peripheral(const std::string& address) const;
    // Per-device settings, made from the defaults on first use; the address in any letter case.
    SimLatency& latency(const std::string& address);
    SimFaults& faults(const std::string& address);
    // What a device gets when its settings are first made.
    SimLatency& defaultLatency() { return defaultLatency_; }

    // The radio.
    void setSupported(bool on) { supported_ = on; }
    void setInitializeAnswer(bool ok) { initializeAnswer_ = ok; }
    bool adapterEnabled() const { return adapterOn_; }
    // Switches the adapter; a change raises "BLUETOOTH_ENABLED" and switching off ends every link.
    void setAdapterEnabled(bool on);
    // Whether the user agrees when "enableBluetooth" asks to switch Bluetooth on.
    void setUserAcceptsEnable(bool yes) { userAcceptsEnable_ = yes; }
    void setLocationEnabled(bool on) { locationOn_ = on; }
    void setOsVersion(std::string text) { osVersion_ = std::move(text); }
    // How a close of a link that is still up ends. Android's stack drops the link silently;
    // iOS's reports the disconnection first ("CONNECTION" "DISCONNECTED", then "CLOSE").
    void setCloseReportsDisconnect(bool on) { closeReportsDisconnect_ = on; }
    double scanPeriod() const { return scanPeriod_; }
    bool scanning() const { return scanning_; }
    bool debugMode() const { return debug_; }

    // State of one device's link, for tests.
    bool connected(const std::string& address) const;
    bool notificationsOn(const std::string& address, const std::string& characteristicUuid) const;

    // Raises an error status for a device now (through the loop): any of the error codes.
    void raiseError(const std::string& code, const std::string& address, const SimError& error);
    // The device ends its link (see SimPeripheral::dropLink).
    void dropLink(const std::string& address, const std::string& state = ble::kStateDisconnected);

    // Every command received, in order.
    const std::vector<SimCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    Value command(const std::string& word, const Value& arg) override;

private:
    enum class Link { None, Connecting, Connected, Disconnected };
    struct Device {
        std::shared_ptr<SimPeripheral> peripheral;
        SimLatency latency;
        SimFaults faults;
        Link link = Link::None;
        std::uint64_t linkGen = 0;  // bumped whenever the link changes; stale results are dropped
        std::set<std::string> notifying;
        bool discovered = false;
    };

    Device& device(const std::string& address);
    const Device* findDevice(const std::string& address) const;
    // Runs fn after delay on the loop, unless the radio is gone by then.
    void later(double delayMs, std::function<void(SimRadio&)> fn);
    // Runs fn after delay unless the device's link changed in between.
    void laterOnLink(const std::string& address, double delayMs, std::function<void(SimRadio&, Device&)> fn);
    void raise(const std::string& code, const std::string& level);
    void raiseRecord(const std::string& code, const Value& record);
    void raiseErrorNow(const std::string& code, const std::string& address, const SimError& error);
    void linkDown(Device& d, const std::string& address);
    void attach(const std::string& address, SimPeripheral& p);

    bool startConnect(const std::string& address, bool reconnecting);
    bool disconnect(const std::string& address);
    bool close(const std::string& address);
    void startScan(const std::string& serviceFilter);
    void scheduleSighting(const std::string& key, const Device& d);
    void endScan();
    bool services(const std::string& address);
    void switchNotify(const std::string& json);
    bool read(const std::string& json);
    bool write(const std::string& json);
    bool rssi(const std::string& address);
    void deviceNotified(const std::string& address, const std::string& characteristicUuid, const Bytes& bytes);
    std::string serviceOf(const Device& d, const std::string& characteristicUuid) const;
    void debug(const std::string& text) const;

    std::map<std::string, Device> devices_;  // by upper-case address
    SimLatency defaultLatency_;
    std::vector<SimCall> calls_;

    bool supported_ = true;
    bool initializeAnswer_ = true;
    bool adapterOn_ = true;
    bool userAcceptsEnable_ = true;
    bool locationOn_ = true;
    std::string osVersion_;  // empty: the platform profile's
    bool closeReportsDisconnect_ = false;
    bool debug_ = true;
    bool enableState_ = false;
    bool autoconnect_ = false;
    bool writeResponse_ = true;
    bool valueAsHex_ = true;
    bool valueAsDez_ = false;
    bool valueAsBase64_ = false;
    bool readRssi_ = false;
    bool kelvaroAutoRead_ = false;
    double scanPeriod_ = kDefaultScanPeriodMs;

    bool scanning_ = false;
    std::string scanFilter_;  // lower case; empty for none
    std::uint64_t scanGen_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Upper-case form of a Bluetooth address.
std::string upperAddress(const std::string& address);
// Two-digit upper-case hexadecimal texts separated by single blanks.
std::string hexWithBlanks(const Bytes& bytes);

}  // namespace mivra::platform
