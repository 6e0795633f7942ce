// The hub's registry: the one instance, the engines it makes and releases, and the
// devices of the mode.
#include "service/service_sym_handler.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "core/my_shared_object.h"
#include "core/user_trace.h"
#include "device/bluetooth_core.h"

namespace mivra {

namespace {
std::unique_ptr<service_sym_handler>& instanceSlot() {
    static std::unique_ptr<service_sym_handler> one;
    return one;
}
bool& constructing() {
    static bool flag = false;
    return flag;
}
}  // namespace

void service_sym_handler::trace(const char* number, const char* method, const Value& text) {
    UserTrace::getInstance().print(std::string(number) + " service_sym_handler_package service_sym_handler." + method,
                                   text);
}

service_sym_handler& service_sym_handler::getInstance() {
    // The core's instance first: what is made first ends last, so at the process's end the
    // hub (which leaves the core's signals) goes before the core.
    bluetoothCore::getInstance();
    auto& slot = instanceSlot();
    if (!slot) {
        constructing() = true;
        slot.reset(new service_sym_handler());
        constructing() = false;
        trace("117.2", "getInstance", "getInstance");
    }
    return *slot;
}

void service_sym_handler::resetInstance() { instanceSlot().reset(); }

service_sym_handler::service_sym_handler() : core_(&bluetoothCore::getInstance()) {
    if (!constructing())
        throw std::logic_error(
            "service_sym_handler kann nur mittels service_sym_handler.getInstance() erzeugt werden");
    trace("117.1", "service_sym_handler", "service_sym_handler");
    core_->signal.add(this, [this](const std::string& source, const Value& r) { handleSender(source, r); });
    core_->signalErrors.add(this, [this](const std::string& source, const Value& r) { handleErrors(source, r); });
    MySharedObject::getInstance();
}

service_sym_handler::~service_sym_handler() {
    core_->signal.remove(this);
    core_->signalErrors.remove(this);
    if (releaseTask_ && Loop::hasCurrent()) Loop::current().cancel(releaseTask_);
    for (auto& e : registry_) {
        e.engine->signal.remove(this);
        releasing_.push_back(std::move(e.engine));
    }
    registry_.clear();
    finishReleases();
}

void service_sym_handler::dispatch(const std::string& channel, Value record) { signal.dispatch(channel, record); }

// ---------------------------------------------------------------- the registry

device* service_sym_handler::ArrayDevices(const std::string& address) const {
    for (const auto& e : registry_)
        if (e.address == address) return e.engine.get();
    return nullptr;
}

service_sym_handler::Addresses service_sym_handler::registeredAddresses() const {
    Addresses out;
    for (const auto& e : registry_) out.push_back(e.address);
    return out;
}

bool service_sym_handler::isSystemID(const std::string& text) {
    static const std::regex pattern("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$");
    return text != MySharedObject::kNoDevice && std::regex_match(text, pattern);
}

// Set up in the order the engine needs: its address, its timers and the core, our listener
// (so that its first reports are heard), the connect, then what only later steps read.
device* service_sym_handler::makeEngine(const std::string& address, int kanal) {
    registry_.push_back({address, std::make_unique<device>()});
    device& d = *registry_.back().engine;
    auto& so = MySharedObject::getInstance();
    d.Adresse(address);
    if (catalogue_) d.setCatalogue(catalogue_);
    d.init();
    d.signal.add(this, [this](const std::string& source, const Value& r) { handleSender(source, r); });
    d.connect(true);
    d.Kanal(kanal);
    d.SwapAdresse(storedAddress());
    d.kanalSwap(so.kanalswap());
    for (std::size_t i = 0; i < AryBLeDevices.size(); ++i)
        if (AryBLeDevices.at(i).get(bluetoothCore::kSystemID).asText() == address) {
            d.devicetype(AryBLeDevices.at(i).get(bluetoothCore::kName).asText());
            break;
        }
    return &d;
}

// The engine leaves the registry and our listener now; it may be inside one of its own
// reports, so its remove and its end wait for the next turn of the loop.
void service_sym_handler::release(const std::string& address) {
    auto it = std::find_if(registry_.begin(), registry_.end(), [&](const Entry& e) { return e.address == address; });
    if (it == registry_.end()) return;
    it->engine->signal.remove(this);
    releasing_.push_back(std::move(it->engine));
    registry_.erase(it);
    if (!releaseTask_)
        releaseTask_ = Loop::current().post([this] {
            releaseTask_ = 0;
            finishReleases();
        });
}

void service_sym_handler::releaseAll() {
    for (const auto& address : registeredAddresses()) release(address);
}

void service_sym_handler::finishReleases() {
    auto engines = std::move(releasing_);
    releasing_.clear();
    for (auto& e : engines) e->remove();
}

void service_sym_handler::deleteArrays() {
    trace("117.39", "deleteArrays", "deleteArrays");
    releaseAll();
    AryBLeDevices = Value::list();
}

// ---------------------------------------------------------------- devices of the mode

std::string service_sym_handler::storedAddress() const {
    return MySharedObject::getInstance().address().value_or(MySharedObject::kNoDevice);
}

std::string service_sym_handler::storedAddressB() const {
    return MySharedObject::getInstance().address_B().value_or(MySharedObject::kNoDevice);
}

device* service_sym_handler::deviceS() const {
    return MySharedObject::getInstance().kanalswap() ? ArrayDevices(storedAddressB()) : deviceA();
}

void service_sym_handler::forListed(const Addresses& addresses, void (device::*command)()) {
    for (const auto& a : addresses)
        if (device* d = ArrayDevices(a)) (d->*command)();
}

}  // namespace mivra
