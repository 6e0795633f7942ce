#pragma once
// Engines against simulated devices on the simulated radio, on the virtual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "catalogue/parameter_row.h"
#include "core/user_trace.h"
#include "device/bluetooth_core.h"
#include "device/device.h"
#include "native/zavude.h"
#include "platform/extension_context.h"
#include "platform/sim_radio.h"
#include "sim/sim_device.h"
#include "sim/sim_device_hub.h"
#include "support/fixtures.h"

namespace mivra::test {

inline constexpr const char* kA = "C4:7F:51:0A:23:9E";
inline constexpr const char* kB = "D0:11:22:33:44:55";

// The catalogue as the engine sees it: steps per channel, and the identities handed over.
class FakeCatalogue : public DeviceCatalogue {
public:
    StepSequence stepsForChannel(int kanal) override { return kanal == 2 ? stepsB : stepsA; }
    bool sentAdress(const std::string& address, const std::string& randomText) override {
        sent.emplace_back(address, randomText);
        return true;
    }
    StepSequence stepsA, stepsB;
    std::vector<std::pair<std::string, std::string>> sent;
};

// A parameter row as the catalogue builds it and the connection screen completes it:
// amplitude, frequency (tenths of a hertz), minutes, programme number and step count.
inline Frame parameterRow(int programme, int minutes, int steps = 0, int amplitude = 20, long tenthsHz = 1000) {
    using namespace parameter_offset;
    Frame f{};
    f[kAmplitude] = static_cast<std::uint8_t>(amplitude);
    for (std::size_t b = 0; b < kFrequencyBytes; ++b)
        f[kFrequency + b] = static_cast<std::uint8_t>((tenthsHz >> (8 * (kFrequencyBytes - 1 - b))) & 0xFF);
    f[kMinutes] = static_cast<std::uint8_t>(minutes);
    completeParameterRow(f, programme, steps);
    return f;
}

inline StepSequence stepsOf(int n, long gesamtCrc = 0xBEEF) {
    StepSequence s;
    for (int i = 0; i < n; ++i)
        s.steps.push_back({i % 3, 1, 2, 1000L + 10L * i, 600L + i});  // 60 s and a little each
    s.gesamtCrc = gesamtCrc;
    return s;
}

// A fresh radio, Bluetooth binding and core, state registry and settings, as a new process
// would have.
inline void freshDeviceLayer() {
    ZAVUde::forgetContext();
    platform::SimRadio::resetShared();
    platform::Extensions::restoreDefaults();
    bluetoothCore::resetInstance();
    Stati::resetInstance();
    MySharedObject::resetInstance();
}

// The Bluetooth extension's context cannot be made while `fail` is set (its initialisation
// fails); otherwise it is the simulated radio.
inline void failingBluetoothExtension(const bool& fail) {
    platform::Extensions::setFactory(ZAVUde::kExtensionId,
                                     [&fail](const std::string&) -> std::shared_ptr<platform::ExtensionContext> {
                                         return fail ? nullptr : platform::SimRadio::shared();
                                     });
}

class DeviceTest : public VirtualClockTest {
protected:
    DeviceTest() {
        freshDeviceLayer();
        radio = platform::SimRadio::shared();
        devA = addDevice(kA);
        core().Initialize();
        runDue();
        advance(10);
    }
    ~DeviceTest() override {
        hub.reset();
        bluetoothCore::resetInstance();
        ZAVUde::forgetContext();
        platform::SimRadio::resetShared();
    }

    std::shared_ptr<sim::SimDevice> addDevice(const std::string& address) {
        auto d = std::make_shared<sim::SimDevice>(address);
        radio->addPeripheral(d);
        return d;
    }
    static bluetoothCore& core() { return bluetoothCore::getInstance(); }

    // Connects the devices and waits for the first measured values of each.
    void connectAll(const std::vector<std::string>& addresses) {
        hub->BLeConnect(addresses);
        advance(3000);
        for (const auto& a : addresses) ASSERT_EQ(hub->count(device::READMESSWERTE, "", a), 1) << a;
    }
    device& engine(const std::string& address = kA) { return *hub->engine(address); }
    // Each engine's generator starts when its upload has ended (the device hub starts them
    // once no device of the mode is stepping).
    void startGeneratorAfterUpload() {
        hub->onReport = [this](const Value& r) {
            if (r.get("key").asText() == device::STEPPINGENDE) engine(r.get("address").asText()).GeneratorStart();
        };
    }

    // The codes and tokens of the commands a device received, from a point on.
    static std::vector<int> codesFrom(const sim::SimDevice& d, std::size_t from) {
        std::vector<int> out;
        const auto all = d.commandCodes();
        for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i]);
        return out;
    }

    std::shared_ptr<platform::SimRadio> radio;
    std::shared_ptr<sim::SimDevice> devA;
    std::shared_ptr<FakeCatalogue> catalogue = std::make_shared<FakeCatalogue>();
    std::unique_ptr<sim::SimDeviceHub> hub = std::make_unique<sim::SimDeviceHub>(catalogue);
};

}  // namespace mivra::test
