#pragma once
// A simulated Bluetooth LE peripheral, as the simulated radio sees it.
//
// The radio asks a peripheral for what it advertises (address, name, signal strength), for
// its GATT layout and for the bytes of a read; it hands it every write that reached it and
// tells it when the link comes up or goes down. The peripheral answers a write by calling
// notify(), at once or later (it may schedule on the loop); the radio turns each notification
// into a "WRITEANDNOTIFY" status with its CRC verdict, provided the link is up and the app
// has switched notifications on for that characteristic. dropLink() ends the link from the
// device side (power off, out of range).
//
// The simulated therapy device implements this interface; BasicPeripheral is a ready-made one
// for tests and the demo whose answer to a write is set by a hook.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mivra::platform {

using Bytes = std::vector<std::uint8_t>;

struct SimService {
    std::string uuid;  // short form, lower case: "bb60"
    std::vector<std::string> characteristics;  // short forms: "bb61"
};

class SimPeripheral {
public:
    virtual ~SimPeripheral() = default;

    // The Bluetooth address, six two-digit hexadecimal groups joined by ":". The radio keys and
    // reports it in upper case.
    virtual std::string address() const = 0;
    // The advertised name; the app keeps only "Mivra".
    virtual std::string name() const { return "Mivra"; }
    // Signal strength in dBm, as a sighting and an "RSSI" status report it.
    virtual int rssi() const { return kDefaultRssi; }
    // The GATT layout; by default the device service "bb60" with its characteristic "bb61" and
    // the device-information service "180a" with the firmware revision "2a26".
    virtual std::vector<SimService> services() const;
    // The bytes of a read, or nothing when the characteristic cannot be read. By default "2a26"
    // answers firmwareRevision() as UTF-8 bytes and everything else cannot be read.
    virtual std::optional<Bytes> read(const std::string& characteristicUuid);
    virtual std::string firmwareRevision() const { return "1.0.0"; }

    // A write that reached the device (after the radio's write latency).
    virtual void onWrite(const std::string& characteristicUuid, const Bytes& bytes) = 0;
    // The link came up / went down (disconnect, close or dropLink()).
    virtual void onConnected() {}
    virtual void onDisconnected() {}

    // Sends a notification of a characteristic to the app. Dropped when the peripheral is not in
    // a radio, the link is down or notifications are off for it.
    void notify(const std::string& characteristicUuid, const Bytes& bytes);
    // Ends the link from the device side: the app sees "CONNECTION" with the given state.
    void dropLink(const std::string& state = "DISCONNECTED");
    // Whether a radio holds this peripheral.
    bool attached() const { return static_cast<bool>(notify_); }

    static constexpr int kDefaultRssi = -60;

private:
    friend class SimRadio;
    std::function<void(const std::string&, const Bytes&)> notify_;
    std::function<void(const std::string&)> drop_;
};

// A peripheral whose answer to a write is set by a hook. Without a hook it answers every
// write with one notification of the same bytes on the same characteristic.
class BasicPeripheral : public SimPeripheral {
public:
    // The notifications that answer one write: each is sent in order.
    using WriteHook = std::function<std::vector<Bytes>(const std::string& characteristicUuid, const Bytes& bytes)>;

    explicit BasicPeripheral(std::string address, std::string name = "Mivra");

    std::string address() const override { return address_; }
    std::string name() const override { return name_; }
    int rssi() const override { return rssi_; }
    std::string firmwareRevision() const override { return firmware_; }
    void onWrite(const std::string& characteristicUuid, const Bytes& bytes) override;
    void onConnected() override { ++connects_; }
    void onDisconnected() override { ++disconnects_; }

    void setName(std::string name) { name_ = std::move(name); }
    void setRssi(int dbm) { rssi_ = dbm; }
    void setFirmwareRevision(std::string text) { firmware_ = std::move(text); }
    void setWriteHook(WriteHook hook) { hook_ = std::move(hook); }

    // What reached the device, in order.
    const std::vector<Bytes>& writes() const { return writes_; }
    int connects() const { return connects_; }
    int disconnects() const { return disconnects_; }

private:
    std::string address_;
    std::string name_;
    int rssi_ = kDefaultRssi;
    std::string firmware_ = "1.0.0";
    WriteHook hook_;
    std::vector<Bytes> writes_;
    int connects_ = 0;
    int disconnects_ = 0;
};

}  // namespace mivra::platform
