#include "sim/sim_device_hub.h"

namespace mivra::sim {

SimDeviceHub::SimDeviceHub(std::shared_ptr<DeviceCatalogue> catalogue) : catalogue_(std::move(catalogue)) {}

SimDeviceHub::~SimDeviceHub() {
    for (auto& [address, e] : engines_) e->remove();
}

void SimDeviceHub::BLeConnect(const std::vector<std::string>& addresses, const std::string& swapAddress,
                              bool kanalswap) {
    int made = 0;
    for (const auto& address : addresses) {
        if (auto it = engines_.find(address); it != engines_.end()) {
            it->second->connect(true);
            continue;
        }
        auto e = std::make_unique<device>();
        device& d = *e;
        engines_[address] = std::move(e);
        d.Adresse(address);
        if (catalogue_) d.setCatalogue(catalogue_);
        d.init();
        d.signal.add(this, [this](const std::string&, const Value& record) { handleSender(record); });
        d.connect(true);
        d.Kanal(++made);
        d.SwapAdresse(swapAddress);
        d.kanalSwap(kanalswap);
        d.devicetype("Mivra");
    }
    if (runAddresses_.empty()) runAddresses_ = addresses;
}

void SimDeviceHub::writeParameterAndSend(const std::vector<std::string>& addresses, const std::vector<Frame>& frames) {
    for (std::size_t i = 0; i < addresses.size() && i < frames.size(); ++i)
        if (device* d = engine(addresses[i])) d->writeParameterAndSend(frames[i]);
}

void SimDeviceHub::GeneratorStart(const std::vector<std::string>& addresses) {
    forEach(addresses, [](device& d) { d.GeneratorStart(); });
}

void SimDeviceHub::setStepping(bool on) {
    for (auto& [address, e] : engines_) e->DeviceInfo.stepping = on;
}

void SimDeviceHub::forEach(const std::vector<std::string>& addresses, const std::function<void(device&)>& fn) {
    for (const auto& a : addresses)
        if (device* d = engine(a)) fn(*d);
}

device* SimDeviceHub::engine(const std::string& address) {
    auto it = engines_.find(address);
    return it == engines_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SimDeviceHub::addresses() const {
    std::vector<std::string> out;
    for (const auto& [a, e] : engines_) out.push_back(a);
    return out;
}

std::vector<Value> SimDeviceHub::reportsOf(const std::string& key, const std::string& address) const {
    std::vector<Value> out;
    for (const auto& r : reports_)
        if (r.get("key").asText() == key && (address.empty() || r.get("address").asText() == address))
            out.push_back(r);
    return out;
}

int SimDeviceHub::count(const std::string& key, const std::string& value, const std::string& address) const {
    int n = 0;
    for (const auto& r : reportsOf(key, address))
        if (value.empty() || r.get("value").toString() == value) ++n;
    return n;
}

void SimDeviceHub::handleSender(const Value& record) {
    reports_.push_back(record);
    if (onReport) onReport(record);
    const std::string key = record.get("key").asText();
    const std::string value = record.get("value").toString();
    const std::string address = record.get("address").asText();

    if (key == device::WRITE && value == device::DISCONNECTED && autoReconnect_) {
        std::vector<std::string> down;
        for (const auto& [a, e] : engines_)
            if (!e->DeviceInfo.connected) down.push_back(a);
        BLeConnect(down);
    } else if (key == device::STEPPINGENDE && autoStart_) {
        bool stepping = false;
        for (const auto& [a, e] : engines_) stepping = stepping || e->DeviceInfo.stepping;
        if (!stepping) GeneratorStart(runAddresses_);
    } else if (key == device::GATT && value == device::GATT_CLOSED) {
        auto it = engines_.find(address);
        if (it != engines_.end()) {
            it->second->signal.remove(this);
            it->second->remove();
            // The engine is still inside its report: keep it alive until the hub goes.
            removed_.push_back(std::move(it->second));
            engines_.erase(it);
        }
    }
}

}  // namespace mivra::sim
