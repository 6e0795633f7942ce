#include "sim/sim_device.h"

#include "device/command_table.h"
#include "platform/ble_port.h"
#include "runtime/loop.h"

namespace mivra::sim {

SimDevice::SimDevice(std::string address, std::string name)
    : address_(std::move(address)), name_(std::move(name)), protocol_(address_) {}

SimDevice::~SimDevice() { *alive_ = false; }

std::vector<int> SimDevice::commandCodes() const {
    std::vector<int> out;
    out.reserve(exchanges_.size());
    for (const auto& e : exchanges_) out.push_back(e.command[frame_offset::kCode]);
    return out;
}

void SimDevice::onWrite(const std::string& characteristicUuid, const platform::Bytes& bytes) {
    if (characteristicUuid != ble::kDeviceCharacteristic || bytes.size() != kFrameSize) return;
    Frame wire{};
    std::copy(bytes.begin(), bytes.end(), wire.begin());
    const double now = Loop::current().now();
    SimDeviceProtocol::Result r = protocol_.handle(wire, now);

    Exchange ex;
    ex.command = r.command;
    ex.answer = r.answer;
    ex.answered = r.wire.has_value();

    const std::uint8_t code = r.command[frame_offset::kCode];
    if (code == code::kWriteParameter) stepsThisUpload_ = 0;
    if (code == code::kSchreibenStep && disconnectAfterSteps_ >= 0 &&
        ++stepsThisUpload_ >= disconnectAfterSteps_) {
        // Carried away mid-upload: the step arrived but its answer never leaves.
        disconnectAfterSteps_ = -1;
        ex.answered = false;
        exchanges_.push_back(ex);
        dropLink();
        return;
    }
    if (!r.wire || silent_) {
        ex.answered = false;
        exchanges_.push_back(ex);
        return;
    }
    if (dropAnswers_ > 0) {
        --dropAnswers_;
        ex.answered = false;
        exchanges_.push_back(ex);
        return;
    }
    Frame out = *r.wire;
    if (corruptAnswers_ > 0) {
        --corruptAnswers_;
        out[frame_offset::kCrcLow] ^= 0x5A;
    }
    const double delay = answerDelayMs_ + extraDelayMs_;
    extraDelayMs_ = 0;
    exchanges_.push_back(ex);
    if (onExchange) onExchange(ex);
    send(out, delay, r.powerOff);
}

void SimDevice::send(const Frame& wire, double delayMs, bool thenPowerOff) {
    const auto alive = alive_;
    Loop::current().schedule(delayMs, [this, alive, wire, thenPowerOff] {
        if (!*alive) return;
        notify(ble::kDeviceCharacteristic, platform::Bytes(wire.begin(), wire.end()));
        if (thenPowerOff) {
            poweredOff_ = true;
            dropLink();
        }
    });
}

}  // namespace mivra::sim
