/*
 * Keeps a map from address to engine, fills it on the first connect and collects what the engines
 * signal in one list. Calls go to the engines by address, and reports come back through a listener
 * that stores the record and then calls onReport. The query methods filter that list and return
 * copies.
 */
#include "sim/sim_device_hub.h"

namespace mivra::sim {

SimDeviceHub::SimDeviceHub(std::shared_ptr<DeviceCatalogue> catalogue) : catalogue_(std::move(catalogue)) {}

SimDeviceHub::~SimDeviceHub() {
    // Done in the destructor's body, while reports_ and onReport still exist for a listener that
    // is called during remove().
    for (auto& [address, e] : engines_) e->remove();
}

void SimDeviceHub::BLeConnect(const std::vector<std::string>& addresses) {
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        auto& slot = engines_[addresses[i]];
        // Only a new address is set up. An existing engine keeps its channel and its single
        // listener, so connecting again does not record reports twice.
        if (!slot) {
            slot = std::make_unique<device>();
            slot->Adresse(addresses[i]);
            slot->Kanal(static_cast<int>(i) + 1);
            if (catalogue_) slot->setCatalogue(catalogue_);
            slot->init();
            slot->signal.add(this, [this](const std::string&, const Value& record) {
                reports_.push_back(record);
                // The record is the signal's own, not the stored copy, so a callback may call
                // clearReports() and still read it.
                if (onReport) onReport(record);
            });
        }
        slot->connect(true);
    }
}

// Pairs by position up to the shorter list; an address without an engine is skipped.
void SimDeviceHub::writeParameterAndSend(const std::vector<std::string>& addresses, const std::vector<Frame>& frames) {
    for (std::size_t i = 0; i < addresses.size() && i < frames.size(); ++i)
        if (device* d = engine(addresses[i])) d->writeParameterAndSend(frames[i]);
}

device* SimDeviceHub::engine(const std::string& address) {
    // Uses find() because operator[] would leave an empty slot in the map, which the destructor
    // would then dereference.
    auto it = engines_.find(address);
    return it == engines_.end() ? nullptr : it->second.get();
}

std::vector<Value> SimDeviceHub::reportsOf(const std::string& key, const std::string& address) const {
    std::vector<Value> out;
    for (const auto& r : reports_)
        if (r.get("key").asText() == key && (address.empty() || r.get("address").asText() == address))
            out.push_back(r);
    return out;
}

// An empty value or address matches anything, so count("WRITE", "DISCONNECTED") adds up all
// devices.
int SimDeviceHub::count(const std::string& key, const std::string& value, const std::string& address) const {
    int n = 0;
    for (const auto& r : reportsOf(key, address))
        if (value.empty() || r.get("value").toString() == value) ++n;
    return n;
}

}  // namespace mivra::sim
