#pragma once
// A stand-in for the device hub, for tests, the tool's scenarios and the benchmarks.
//
// It does with the device engines what the app's hub does and no more: makes and sets up
// one engine per address, listens to their reports, connects again when an engine reports
// "WRITE" "DISCONNECTED", starts the generators once no engine is still stepping, removes
// an engine that reports "GATT" "GATT_CLOSED", and passes the hub's operations on to the
// engines. Every report is kept in order for the caller to read.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/device_catalogue.h"
#include "runtime/value.h"

namespace mivra::sim {

class SimDeviceHub {
public:
    explicit SimDeviceHub(std::shared_ptr<DeviceCatalogue> catalogue = nullptr);
    ~SimDeviceHub();

    // For each address without an engine: make one and set it up (channel 1 for the first
    // made in the call, 2 for the second); an address with an engine is only connected.
    void BLeConnect(const std::vector<std::string>& addresses, const std::string& swapAddress = "",
                    bool kanalswap = false);
    // Frame i to the engine of address i.
    void writeParameterAndSend(const std::vector<std::string>& addresses, const std::vector<Frame>& frames);
    void GeneratorStart(const std::vector<std::string>& addresses);
    void setStepping(bool on);
    void forEach(const std::vector<std::string>& addresses, const std::function<void(device&)>& fn);

    device* engine(const std::string& address);
    std::vector<std::string> addresses() const;
    // The run's addresses for the automatic generator start after the upload.
    void setRunAddresses(std::vector<std::string> addresses) { runAddresses_ = std::move(addresses); }
    // Off: the hub does not start the generators after the upload (tests that start by hand).
    void setAutoStart(bool on) { autoStart_ = on; }
    // Off: the hub does not connect again on "WRITE" "DISCONNECTED".
    void setAutoReconnect(bool on) { autoReconnect_ = on; }

    // Every engine report, in order: records {key, value, address}.
    const std::vector<Value>& reports() const { return reports_; }
    void clearReports() { reports_.clear(); }
    // The reports of one key (and address, when given).
    std::vector<Value> reportsOf(const std::string& key, const std::string& address = "") const;
    int count(const std::string& key, const std::string& value = "", const std::string& address = "") const;
    std::function<void(const Value&)> onReport;

private:
    void handleSender(const Value& record);

    std::shared_ptr<DeviceCatalogue> catalogue_;
    std::map<std::string, std::unique_ptr<device>> engines_;
    std::vector<std::unique_ptr<device>> removed_;  // dropped after the report that closed them
    std::vector<std::string> runAddresses_;
    std::vector<Value> reports_;
    bool autoStart_ = true;
    bool autoReconnect_ = true;
};

}  // namespace mivra::sim
