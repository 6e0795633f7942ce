/*
 * Supplies the default layout and read of a simulated peripheral and passes its notifications and
 * link drops to hooks that stay empty until a radio attaches, so both calls do nothing before
 * that.
 */
#include "platform/sim_peripheral.h"

#include "platform/ble_port.h"

namespace mivra::platform {

std::vector<SimService> SimPeripheral::services() const {
    return {{ble::kDeviceService, {ble::kDeviceCharacteristic}}, {ble::kInfoService, {ble::kFirmwareCharacteristic}}};
}

std::optional<Bytes> SimPeripheral::read(const std::string& characteristicUuid) {
    if (characteristicUuid != ble::kFirmwareCharacteristic) return std::nullopt;
    const std::string text = firmwareRevision();
    return Bytes(text.begin(), text.end());
}

void SimPeripheral::notify(const std::string& characteristicUuid, const Bytes& bytes) {
    if (notify_) notify_(characteristicUuid, bytes);
}

void SimPeripheral::dropLink(const std::string& state) {
    if (drop_) drop_(state);
}

BasicPeripheral::BasicPeripheral(std::string address, std::string name)
    : address_(std::move(address)), name_(std::move(name)) {}

void BasicPeripheral::onWrite(const std::string& characteristicUuid, const Bytes& bytes) {
    // Recorded before any answer goes out, so the hook already finds this write in writes(). A
    // hook that returns an empty list leaves the write unanswered.
    writes_.push_back(bytes);
    if (!hook_) {
        notify(characteristicUuid, bytes);
        return;
    }
    for (const Bytes& answer : hook_(characteristicUuid, bytes)) notify(characteristicUuid, answer);
}

}  // namespace mivra::platform
