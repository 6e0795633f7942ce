#pragma once
// A driver of the device tests: it makes and sets up one engine per address, hands the
// tests' calls to the engines and keeps every report in order for the test to read.
//
// It decides nothing on a report. Connecting again after "WRITE" "DISCONNECTED", starting the
// generators after an upload and releasing an engine whose link closed are the device hub's
// (src/service); a device test that needs one of them does it itself.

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

    // Asks each address's engine to connect; an address without one gets an engine first, its
    // channel its place in the list (1 or 2).
    void BLeConnect(const std::vector<std::string>& addresses);
    // Frame i to the engine of address i.
    void writeParameterAndSend(const std::vector<std::string>& addresses, const std::vector<Frame>& frames);
    // The engine of an address, or null.
    device* engine(const std::string& address);

    // Every engine report, in order: records {key, value, address}.
    const std::vector<Value>& reports() const { return reports_; }
    void clearReports() { reports_.clear(); }
    // The reports of one key (and address, when given).
    std::vector<Value> reportsOf(const std::string& key, const std::string& address = "") const;
    int count(const std::string& key, const std::string& value = "", const std::string& address = "") const;
    // Called with every report after it was kept.
    std::function<void(const Value&)> onReport;

private:
    std::shared_ptr<DeviceCatalogue> catalogue_;
    std::map<std::string, std::unique_ptr<device>> engines_;
    std::vector<Value> reports_;
};

}  // namespace mivra::sim
