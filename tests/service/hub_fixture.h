#pragma once
// The device hub over engines against simulated devices on the simulated radio, on the
// virtual clock, with every message of the hub kept in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "device/bluetooth_core.h"
#include "device/device_fixture.h"
#include "native/zavude.h"
#include "platform/extension_context.h"
#include "platform/sim_radio.h"
#include "service/service_sym_handler.h"
#include "sim/sim_device.h"
#include "support/fixtures.h"

namespace mivra::test {

inline constexpr const char* kC = "E1:E2:E3:E4:E5:E6";

using H = service_sym_handler;

class HubTest : public VirtualClockTest {
protected:
    HubTest() {
        service_sym_handler::resetInstance();
        freshDeviceLayer();
        radio = platform::SimRadio::shared();
        devA = addDevice(kA);
        hub().setCatalogue(catalogue);
        hub().signal.add([this](const std::string& channel, const Value& record) {
            heard.push_back({channel, record});
        });
    }
    ~HubTest() override {
        service_sym_handler::resetInstance();
        bluetoothCore::resetInstance();
        ZAVUde::forgetContext();
        platform::SimRadio::resetShared();
    }

    static service_sym_handler& hub() { return service_sym_handler::getInstance(); }
    static bluetoothCore& core() { return bluetoothCore::getInstance(); }
    static MySharedObject& settings() { return MySharedObject::getInstance(); }

    std::shared_ptr<sim::SimDevice> addDevice(const std::string& address, const std::string& name = "Mivra") {
        auto d = std::make_shared<sim::SimDevice>(address, name);
        radio->addPeripheral(d);
        return d;
    }

    void initialize() {
        core().Initialize();
        runDue();
        advance(10);
    }

    // The stored devices and the device mode, as the connection screen leaves them.
    void store(const std::string& a, const std::string& b, int modus, int runmode) {
        settings().setAddress(a);
        if (!b.empty()) settings().setAddress_B(b);
        settings().setModus(modus);
        settings().setRunmode(runmode);
    }

    // Connects one device (modus 1) or two (modus 2) and waits for their first measured values.
    void connect(const std::vector<std::string>& addresses) {
        const int mode = static_cast<int>(addresses.size());
        store(addresses[0], mode > 1 ? addresses[1] : "", mode, mode);
        hub().macAdress_str = addresses[0];
        hub().macAdress_B_str = mode > 1 ? addresses[1] : "";
        initialize();
        hub().BLeConnect(addresses);
        advance(3000);
        for (const auto& a : addresses) ASSERT_TRUE(hub().ArrayDevices(a)) << a;
        for (const auto& a : addresses) ASSERT_TRUE(hub().ArrayDevices(a)->DeviceInfo.connected) << a;
        heard.clear();
    }

    // A heard message as "channel|key|value" (the value left out when there is none).
    static std::string text(const std::string& channel, const Value& r) {
        std::string t = channel + "|" + r.get("key").asText();
        if (!r.get("value").isUndefined()) t += "|" + r.get("value").toString();
        return t;
    }
    std::vector<std::string> texts(const std::string& channel = "") const {
        std::vector<std::string> out;
        for (const auto& [c, r] : heard)
            if (channel.empty() || c == channel) out.push_back(text(c, r));
        return out;
    }
    int count(const std::string& channel, const std::string& key, const std::string& value = "") const {
        int n = 0;
        for (const auto& [c, r] : heard)
            n += c == channel && r.get("key").asText() == key && (value.empty() || r.get("value").toString() == value);
        return n;
    }
    // The records of one channel and key.
    std::vector<Value> records(const std::string& channel, const std::string& key) const {
        std::vector<Value> out;
        for (const auto& [c, r] : heard)
            if (c == channel && r.get("key").asText() == key) out.push_back(r);
        return out;
    }
    // The codes of the commands a device received from a point on.
    static std::vector<int> codesFrom(const sim::SimDevice& d, std::size_t from) {
        const auto all = d.commandCodes();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    int radioCalls(const std::string& word) const {
        int n = 0;
        for (const auto& c : radio->calls()) n += c.word == word;
        return n;
    }

    struct Heard {
        std::string channel;
        Value record;
    };
    std::shared_ptr<platform::SimRadio> radio;
    std::shared_ptr<sim::SimDevice> devA;
    std::shared_ptr<FakeCatalogue> catalogue = std::make_shared<FakeCatalogue>();
    std::vector<Heard> heard;
};

}  // namespace mivra::test
