/*
 * Plays a Bluetooth LE radio: command() maps a command word to a query, a setting or an operation.
 * Operations such as connect, read and write check the request at once, answer whether it was
 * accepted, and deliver the outcome later as a status through the loop. devices_ holds one entry
 * per upper-case address with its peripheral, latency, faults and link state. Late callbacks are
 * filtered: linkGen retires results of an earlier link, scanGen_ those of an earlier scan, and
 * alive_ silences them once the radio is gone. Writes reach the peripheral, whose notifications
 * return through the hooks set by attach().
 */
#include "platform/sim_radio.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/crc16.h"
#include "platform/crypto_backend.h"
#include "platform/platform_profile.h"
#include "platform/platform_trace.h"
#include "runtime/text.h"

namespace mivra::platform {

namespace {

const char* kTag = "SimRadio";

// Error texts the radio puts into its error records when a fault names none.
const std::string kConnectFailed = "CONNECT_FAILED";
const std::string kNotConnected = "NOT_CONNECTED";
const std::string kReadFailed = "READ_FAILED";
const std::string kScanFailed = "SCAN_FAILED";
// Android's GATT_ERROR: what a connect to a device that never answers ends with.
constexpr int kGattError = 133;

std::shared_ptr<SimRadio>& sharedSlot() {
    static std::shared_ptr<SimRadio> radio;
    return radio;
}

// Commands with several fields carry them as JSON text. An argument that is not text, does not
// parse or is not an object gives nothing, which callers treat as a refused request.
std::optional<Value> parseRecord(const Value& arg) {
    if (!arg.isText()) return std::nullopt;
    auto v = Value::fromJson(arg.asText());
    if (!v || !v->isRecord()) return std::nullopt;
    return v;
}

std::string trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// "DEZ": byte values in decimal joined by ","; every item a whole number 0 to 255.
std::optional<Bytes> parseDecimal(const std::string& text) {
    Bytes out;
    std::size_t start = 0;
    // The bound includes text.size() so that an empty last item is still looked at: "5," fails on
    // the item after the comma, and "" fails on its only item. Without a further comma, start
    // becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = trim(std::string_view(text).substr(start, comma - start));
        unsigned value = 0;
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // The end check refuses trailing characters as in "12x". A sign is refused by from_chars
        // itself for an unsigned value, and "256" parses but is out of range. One bad item rejects
        // the whole text.
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || value > 255) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(value));
        start = comma + 1;
    }
    return out;
}

// "HEX": two hexadecimal digits a byte; blanks between them are ignored.
std::optional<Bytes> parseHex(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
    // Blanks are gone by now, so they may even split a pair: "0 A0B" gives the bytes 0A and 0B,
    // while "A0B" has an odd count and is refused.
    if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
    Bytes out;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, value, 16);
        // from_chars accepts "4G" as 4 and stops early; only the end check catches that second
        // digit.
        if (ec != std::errc() || end != digits.data() + i + 2) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(value));
    }
    return out;
}

// What "CONNECTION" carries: the address and the link's state.
Value connectionRecord(const std::string& address, const std::string& state) {
    return Value::record({{"address", Value(address)}, {"state", Value(state)}});
}

Value errorRecord(const std::string& address, const SimError& e) {
    Value r = Value::record();
    // A scan error belongs to no device, so its record has no address member at all.
    if (!address.empty()) r.set("address", Value(address));
    r.set("error", Value(e.error));
    r.set("state", Value(e.state));
    r.set("newstate", Value(e.newstate));
    return r;
}

}  // namespace

// Addresses are map keys in this form, so "aa:bb:cc:dd:ee:ff" and its upper-case spelling reach
// the same entry.
std::string upperAddress(const std::string& address) {
    return text::upper(address);
}

// The high half of each byte comes first: the bytes 10 and 255 give "0A FF". Empty input gives an
// empty text.
std::string hexWithBlanks(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out.push_back(' ');
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

// Made on first use. After resetShared() the next call makes a new radio, while anyone still
// holding the old pointer keeps that one alive.
std::shared_ptr<SimRadio> SimRadio::shared() {
    auto& radio = sharedSlot();
    if (!radio) radio = std::make_shared<SimRadio>();
    return radio;
}

void SimRadio::resetShared() { sharedSlot().reset(); }

SimRadio::SimRadio() = default;

// Peripherals are shared and may outlive the radio, so their hooks are emptied here. The flag is
// cleared first because alive_ itself still exists during this body and a weak pointer to it would
// still lock.
SimRadio::~SimRadio() {
    *alive_ = false;
    for (auto& [address, d] : devices_)
        if (d.peripheral) {
            d.peripheral->notify_ = nullptr;
            d.peripheral->drop_ = nullptr;
        }
}

// ---- devices and settings ----

SimRadio::Device& SimRadio::device(const std::string& address) {
    // Looks the entry up and makes it when absent, so latency and faults can be set for an address
    // before its peripheral is added. The default latency is copied into the entry when it is
    // made.
    const std::string key = upperAddress(address);
    auto it = devices_.find(key);
    if (it != devices_.end()) return it->second;
    Device d;
    d.latency = defaultLatency_;
    return devices_.emplace(key, std::move(d)).first->second;
}

// Lookup for queries: unlike device() it adds no entry for an unknown address.
const SimRadio::Device* SimRadio::findDevice(const std::string& address) const {
    auto it = devices_.find(upperAddress(address));
    return it == devices_.end() ? nullptr : &it->second;
}

void SimRadio::attach(const std::string& address, SimPeripheral& p) {
    std::weak_ptr<bool> alive = alive_;
    // The hook holds a bare this, so it checks the alive flag before using it. The address is
    // captured by value, since the peripheral may call long after attach() has returned.
    p.notify_ = [this, alive, address](const std::string& uuid, const Bytes& bytes) {
        if (auto a = alive.lock(); a && *a) deviceNotified(address, uuid, bytes);
    };
    p.drop_ = [this, alive, address](const std::string& state) {
        if (auto a = alive.lock(); a && *a) dropLink(address, state);
    };
}

void SimRadio::addPeripheral(std::shared_ptr<SimPeripheral> peripheral) {
    if (!peripheral) return;
    const std::string address = upperAddress(peripheral->address());
    Device& d = device(address);
    // Adding the same peripheral again leaves its link and notifications as they are; only a
    // different one resets the entry.
    if (d.peripheral && d.peripheral != peripheral) {
        // The old device's link ends silently; results still in flight are dropped.
        d.peripheral->notify_ = nullptr;
        d.peripheral->drop_ = nullptr;
        d.link = Link::None;
        d.notifying.clear();
        d.discovered = false;
        ++d.linkGen;
    }
    d.peripheral = std::move(peripheral);
    attach(address, *d.peripheral);
    scheduleSighting(address, d);  // a running scan sees a device that comes on the air
}

void SimRadio::removePeripheral(const std::string& address) {
    auto it = devices_.find(upperAddress(address));
    if (it == devices_.end() || !it->second.peripheral) return;
    // Gone from the air: a live link ends as it would when the device powers off.
    dropLink(address);
    it->second.peripheral->notify_ = nullptr;
    it->second.peripheral->drop_ = nullptr;
    // Only the peripheral goes; the entry keeps its latency and faults for a later device at this
    // address. dropLink() above does not touch a connect still pending, which will find no
    // peripheral when due and end in an error status.
    it->second.peripheral.reset();
}

std::shared_ptr<SimPeripheral> SimRadio::peripheral(const std::string& address) const {
    const Device* d = findDevice(address);
    return d ? d->peripheral : nullptr;
}

SimLatency& SimRadio::latency(const std::string& address) { return device(address).latency; }

SimFaults& SimRadio::faults(const std::string& address) { return device(address).faults; }

bool SimRadio::connected(const std::string& address) const {
    const Device* d = findDevice(address);
    return d && d->link == Link::Connected;
}

bool SimRadio::notificationsOn(const std::string& address, const std::string& characteristicUuid) const {
    const Device* d = findDevice(address);
    return d && d->link == Link::Connected && d->notifying.count(text::lower(characteristicUuid)) > 0;
}

// ---- delivery ----

void SimRadio::later(double delayMs, std::function<void(SimRadio&)> fn) {
    std::weak_ptr<bool> alive = alive_;
    // Negative delays count as zero. The callback runs only while the radio lives, which is why
    // callers may take the radio as a reference.
    Loop::current().schedule(std::max(0.0, delayMs), [this, alive, fn = std::move(fn)] {
        if (auto a = alive.lock(); a && *a) fn(*this);
    });
}

void SimRadio::laterOnLink(const std::string& address, double delayMs,
                           std::function<void(SimRadio&, Device&)> fn) {
    const std::string key = upperAddress(address);
    // The link's generation is noted now and compared when the callback is due. If a read is
    // queued at generation 4 and the link then drops, linkGen is 5 and the read ends without any
    // status. Code that changes the link itself must therefore raise linkGen before calling this,
    // not after.
    const std::uint64_t gen = device(key).linkGen;
    later(delayMs, [key, gen, fn = std::move(fn)](SimRadio& radio) {
        Device& d = radio.device(key);
        if (d.linkGen != gen) return;  // the link changed meanwhile: the result is stale
        fn(radio, d);
    });
}

// Even with no delay the status goes through the loop, so a listener is not called from inside the
// command that caused it. It is not tied to a link generation and survives a link change.
void SimRadio::raise(const std::string& code, const std::string& level) {
    later(0, [code, level](SimRadio& radio) { radio.deliverStatus(code, level); });
}

void SimRadio::raiseRecord(const std::string& code, const Value& record) { raise(code, record.toJson()); }

// For callbacks already running on the loop: the status goes out at once. The address is used as
// given, so it must already be in upper case; raiseError() converts it and posts instead.
void SimRadio::raiseErrorNow(const std::string& code, const std::string& address, const SimError& error) {
    deliverStatus(code, errorRecord(address, error).toJson());
}

void SimRadio::raiseError(const std::string& code, const std::string& address, const SimError& error) {
    raiseRecord(code, errorRecord(upperAddress(address), error));
}

void SimRadio::debug(const std::string& text) const {
    if (debug_) trace(kTag, text);
}

// ---- the adapter ----

void SimRadio::setAdapterEnabled(bool on) {
    // Setting the state the adapter already has raises no status.
    if (on == adapterOn_) return;
    adapterOn_ = on;
    if (!on) {
        for (auto& [address, d] : devices_)
            if (d.link == Link::Connected || d.link == Link::Connecting) {
                // Noted before linkDown() overwrites the state. A pending connect is dropped
                // without a CONNECTION status, and its callback lapses because the generation has
                // moved.
                const bool wasConnected = d.link == Link::Connected;
                linkDown(d, address);
                if (wasConnected)
                    raiseRecord(ble::status::CONNECTION, connectionRecord(address, ble::kStateDisconnected));
            }
        // The scan's end is posted before the adapter status below.
        if (scanning_) endScan();
    }
    raise(ble::status::BLUETOOTH_ENABLED, on ? ble::kTrue : ble::kFalse);
}

// Common end of a link. It sends no status, so each caller decides what the app hears. State,
// notifications and generation change before onDisconnected() runs, so a peripheral that calls
// notify() from there finds the link down and nothing is sent.
void SimRadio::linkDown(Device& d, const std::string& address) {
    const bool wasUp = d.link == Link::Connected;
    d.link = Link::Disconnected;
    d.notifying.clear();
    ++d.linkGen;
    debug("link down " + address);
    if (wasUp && d.peripheral) d.peripheral->onDisconnected();
}

void SimRadio::dropLink(const std::string& address, const std::string& state) {
    const std::string key = upperAddress(address);
    Device& d = device(key);
    // Only a link that is up can be dropped from the device side; a repeated call raises no second
    // status.
    if (d.link != Link::Connected) return;
    linkDown(d, key);
    raiseRecord(ble::status::CONNECTION, connectionRecord(key, state));
}

// ---- scan ----

void SimRadio::startScan(const std::string& serviceFilter) {
    if (!adapterOn_) {
        raiseError(ble::status::DEVICE_SCAN_ERROR, "", SimError{kScanFailed, 0, 0});
        return;
    }
    // This also replaces the filter of a scan already running. It is applied when a sighting is
    // scheduled, so sightings already queued still arrive.
    scanFilter_ = text::lower(serviceFilter);
    if (scanning_) {
        // A scan already running goes on (one "STARTED" and one "STOPPED" per scan), but every
        // device is seen again, as the phone keeps hearing advertisements.
        for (auto& [address, d] : devices_) scheduleSighting(address, d);
        return;
    }
    scanning_ = true;
    // Ties sightings and the period's timer to this scan. If a scan has generation 1, stopping
    // makes it 2 and the next start 3, so the first scan's timer, still holding 1, cannot end the
    // second scan.
    const std::uint64_t gen = ++scanGen_;
    debug("scan started");
    raise(ble::status::DEVICE_SCAN, ble::kStarted);
    for (auto& [address, d] : devices_) scheduleSighting(address, d);
    later(scanPeriod_, [gen](SimRadio& radio) {
        if (radio.scanning_ && radio.scanGen_ == gen) radio.endScan();
    });
}

void SimRadio::scheduleSighting(const std::string& key, const Device& d) {
    if (!scanning_ || !d.peripheral || !d.faults.advertising) return;
    // An empty filter lets every device through; otherwise one of the services must match,
    // ignoring case.
    if (!scanFilter_.empty()) {
        const auto svcs = d.peripheral->services();
        const bool offers = std::any_of(svcs.begin(), svcs.end(),
                                        [&](const SimService& s) { return text::lower(s.uuid) == scanFilter_; });
        if (!offers) return;
    }
    const std::uint64_t gen = scanGen_;
    later(d.latency.sighting, [key, gen](SimRadio& radio) {
        if (!radio.scanning_ || radio.scanGen_ != gen) return;
        Device& dev = radio.device(key);
        // Checked again when due, as the device may have been removed or told to stop advertising
        // since. Name and signal strength are also read at this point, so a change made in between
        // shows.
        if (!dev.peripheral || !dev.faults.advertising) return;
        Value record = Value::record({{"address", Value(key)},
                                      {"name", Value(dev.peripheral->name())},
                                      {"rssi", Value(dev.peripheral->rssi())}});
        radio.deliverStatus(ble::status::BLUETOOTH_LE_DEVICES, record.toJson());
    });
}

void SimRadio::endScan() {
    // Stopping twice, or stopping after the period has ended, raises no second "STOPPED".
    if (!scanning_) return;
    scanning_ = false;
    ++scanGen_;  // pending sightings and the period's end of this scan lapse
    debug("scan stopped");
    raise(ble::status::DEVICE_SCAN, ble::kStopped);
}

// ---- links ----

bool SimRadio::startConnect(const std::string& address, bool reconnecting) {
    // Each false here is a refusal with no status to follow; true promises a later one unless the
    // link changes first.
    if (!adapterOn_ || address.empty()) return false;
    const std::string key = upperAddress(address);
    Device& d = device(key);
    if (reconnecting ? d.faults.refuseReconnect : d.faults.refuseConnect) return false;
    // The link is None after close(), so a closed device needs a plain connect before it can be
    // reconnected.
    if (reconnecting && d.link == Link::None) return false;  // nothing to reconnect
    // A second request joins the pending one: it answers true, and the single pending callback
    // reports for both.
    if (d.link == Link::Connecting) return true;
    if (d.link == Link::Connected) {
        // Already up: the state is reported again.
        laterOnLink(key, d.latency.connect, [key](SimRadio& radio, Device&) {
            radio.deliverStatus(ble::status::CONNECTION, connectionRecord(key, ble::kStateConnected).toJson());
        });
        return true;
    }
    d.link = Link::Connecting;
    // Raised before laterOnLink() notes it, so the callback belongs to this attempt and leftovers
    // of the previous link lapse.
    ++d.linkGen;
    debug((reconnecting ? "reconnect " : "connect ") + key);
    // Fixed at the moment of the call: a device that comes into range during the longer wait does
    // not rescue this attempt, while one that leaves makes it fail.
    const bool present = d.peripheral && d.faults.inRange;
    const double delay = present ? d.latency.connect : d.latency.absentConnect;
    laterOnLink(key, delay, [key, present, reconnecting](SimRadio& radio, Device& dev) {
        // Faults are read when the connect is due, so one set during the wait still takes effect.
        // It also takes precedence over the plain out-of-range error.
        const auto& fault = reconnecting ? dev.faults.reconnectError : dev.faults.connectError;
        const std::string& code = reconnecting ? ble::status::RECONNECTION_ERROR : ble::status::CONNECTION_ERROR;
        // The device may have left the air meanwhile.
        const bool here = present && dev.peripheral && dev.faults.inRange;
        if (fault || !here) {
            dev.link = Link::Disconnected;
            ++dev.linkGen;
            radio.raiseErrorNow(code, key, fault ? *fault : SimError{kConnectFailed, kGattError, 0});
            return;
        }
        dev.link = Link::Connected;
        // The generation moves again on success, so from generation 7 while connecting the live
        // link runs at 8. Results for this link must be queued after this point.
        ++dev.linkGen;
        // The peripheral learns of the link before the app does. Notifications are still off for
        // it, since they are switched on per link.
        if (dev.peripheral) dev.peripheral->onConnected();
        radio.deliverStatus(ble::status::CONNECTION, connectionRecord(key, ble::kStateConnected).toJson());
    });
    return true;
}

bool SimRadio::disconnect(const std::string& address) {
    if (address.empty()) return false;
    const std::string key = upperAddress(address);
    Device& d = device(key);
    if (d.faults.refuseDisconnect) return false;
    if (d.link == Link::Connecting) {
        // The pending connect is given up: it will never report.
        d.link = Link::Disconnected;
        ++d.linkGen;
    } else if (d.link != Link::Connected) {
        // Without a live or pending link there is nothing to end, and no status follows.
        return false;
    }
    // Queued after the generation moved above, otherwise giving up a connect would also drop its
    // own report. A live link stays up until this is due, so a second disconnect is accepted too;
    // once the first has taken the link down, the second lapses and only one status goes out.
    laterOnLink(key, d.latency.disconnect, [key](SimRadio& radio, Device& dev) {
        const std::string state = dev.faults.disconnectState;
        // The failed-disconnect state leaves a live link up with its notifications, and only the
        // status tells the app.
        if (state != ble::kStateDisconnectNok) radio.linkDown(dev, key);
        radio.deliverStatus(ble::status::CONNECTION, connectionRecord(key, state).toJson());
    });
    return true;
}

bool SimRadio::close(const std::string& address) {
    if (address.empty()) return false;
    const std::string key = upperAddress(address);
    Device& d = device(key);
    if (d.faults.refuseClose) return false;
    // Uses later() and not laterOnLink(), because a close must report even if the link drops or
    // changes during the wait. It is accepted whatever the link's state, also for an address
    // without a peripheral.
    later(d.latency.close, [key](SimRadio& radio) {
        Device& dev = radio.device(key);
        if (dev.faults.closeError) {
            radio.raiseErrorNow(ble::status::CLOSE_ERROR, key, *dev.faults.closeError);
            return;
        }
        // The link object goes; a link still up ends without a state report (Android) or
        // reports its disconnection first (iOS).
        const bool wasUp = dev.link == Link::Connected;
        if (wasUp || dev.link == Link::Connecting) radio.linkDown(dev, key);
        if (wasUp && radio.closeReportsDisconnect_)
            radio.deliverStatus(ble::status::CONNECTION, connectionRecord(key, ble::kStateDisconnected).toJson());
        // None differs from Disconnected in that a reconnect is refused. linkDown() keeps the
        // discovered mark, so it is cleared here.
        dev.link = Link::None;
        dev.discovered = false;
        radio.deliverStatus(ble::status::CLOSE, Value::record({{"address", Value(key)}}).toJson());
    });
    return true;
}

bool SimRadio::services(const std::string& address) {
    const std::string key = upperAddress(address);
    Device& d = device(key);
    if (d.link != Link::Connected || d.faults.refuseServices || !d.peripheral) return false;
    laterOnLink(key, d.latency.services, [key](SimRadio& radio, Device& dev) {
        if (dev.faults.servicesError) {
            radio.raiseErrorNow(ble::status::SERVICES_ERROR, key, *dev.faults.servicesError);
            return;
        }
        Value list = Value::list();
        // The peripheral is still set at this point: removing or replacing it on a live link moves
        // linkGen, and this callback would have lapsed. The read and signal-strength callbacks
        // rely on the same rule.
        for (const SimService& s : dev.peripheral->services()) {
            Value chars = Value::list();
            for (const auto& c : s.characteristics) chars.push(Value(text::lower(c)));
            list.push(Value::record({{"uuid", Value(text::lower(s.uuid))}, {"characteristics", chars}}));
        }
        // Set when the layout is reported, not when it is asked for, and left unset if the request
        // ends in an error.
        dev.discovered = true;
        radio.deliverStatus(ble::status::SERVICES,
                            Value::record({{"address", Value(key)}, {"Services", list}}).toJson());
    });
    return true;
}

// Returns the first service, in layout order, that lists the characteristic, ignoring case. Empty
// means the device does not offer it, which callers use as their existence test.
std::string SimRadio::serviceOf(const Device& d, const std::string& characteristicUuid) const {
    if (!d.peripheral) return "";
    const std::string c = text::lower(characteristicUuid);
    for (const SimService& s : d.peripheral->services())
        for (const auto& sc : s.characteristics)
            if (text::lower(sc) == c) return text::lower(s.uuid);
    return "";
}

void SimRadio::switchNotify(const std::string& json) {
    const auto rec = parseRecord(Value(json));
    if (!rec) {
        // This command has no answer value, so an unreadable record leaves only a debug line and
        // no status.
        debug("CharacteristicReadNotify: no record");
        return;
    }
    const std::string key = upperAddress(rec->get("address").asText());
    if (key.empty()) return;
    const std::string service = text::lower(rec->get("serviceUuid").asText());
    const std::string characteristic = text::lower(rec->get("characteristicUuid").asText());
    // upperAddress() serves as plain upper-casing here. Any value that does not then equal
    // ble::kTrue, a missing one included, switches notifications off.
    const bool on = upperAddress(rec->get("value").asText()) == ble::kTrue;
    Device& d = device(key);
    if (d.link != Link::Connected || serviceOf(d, characteristic).empty()) {
        // An unknown characteristic is reported with the same error as a missing link. It is
        // posted, as this still runs inside the command.
        raiseError(ble::status::CHARACTERISTICREADNOTIFY_ERROR, key, SimError{kNotConnected, 0, 0});
        return;
    }
    laterOnLink(key, d.latency.notifySwitch, [key, service, characteristic, on](SimRadio& radio, Device& dev) {
        // On a fault the set is left unchanged, so notifications stay as they were before the
        // request.
        if (dev.faults.notifyError) {
            radio.raiseErrorNow(ble::status::CHARACTERISTICREADNOTIFY_ERROR, key, *dev.faults.notifyError);
            return;
        }
        if (on)
            dev.notifying.insert(characteristic);
        else
            dev.notifying.erase(characteristic);
        Value r = Value::record({{"address", Value(key)},
                                 {"serviceUuid", Value(service)},
                                 {"characteristicUuid", Value(characteristic)},
                                 {"value", Value(on ? ble::kTrue : ble::kFalse)}});
        radio.deliverStatus(ble::status::CHARACTERISTICREADNOTIFY, r.toJson());
    });
}

bool SimRadio::read(const std::string& json) {
    const auto rec = parseRecord(Value(json));
    if (!rec) return false;
    const std::string key = upperAddress(rec->get("address").asText());
    const std::string service = text::lower(rec->get("serviceUuid").asText());
    const std::string characteristic = text::lower(rec->get("characteristicUuid").asText());
    // The service is only echoed in the result, so it may be missing; address and characteristic
    // may not.
    if (key.empty() || characteristic.empty()) return false;
    Device& d = device(key);
    if (d.link != Link::Connected || d.faults.refuseRead || !d.peripheral) return false;
    laterOnLink(key, d.latency.read, [key, service, characteristic](SimRadio& radio, Device& dev) {
        if (dev.faults.readError) {
            radio.raiseErrorNow(ble::status::READ_ERROR, key, *dev.faults.readError);
            return;
        }
        // The layout is not consulted for a read: the peripheral decides, and no bytes become a
        // READ_FAILED error.
        const auto bytes = dev.peripheral->read(characteristic);
        if (!bytes) {
            radio.raiseErrorNow(ble::status::READ_ERROR, key, SimError{kReadFailed, 0, 0});
            return;
        }
        // The value travels as Base64 of the raw bytes: the firmware text "1.0.0" arrives as
        // "MS4wLjA=".
        Value r = Value::record({{"address", Value(key)},
                                 {"serviceUuid", Value(service)},
                                 {"characteristicUuid", Value(characteristic)},
                                 {"value", Value(digest::base64Encode(std::string(bytes->begin(), bytes->end())))}});
        radio.deliverStatus(ble::status::CHARACTERISTICS, r.toJson());
    });
    return true;
}

bool SimRadio::write(const std::string& json) {
    const auto rec = parseRecord(Value(json));
    if (!rec) return false;
    const std::string key = upperAddress(rec->get("address").asText());
    const std::string service = text::lower(rec->get("serviceUuid").asText());
    const std::string characteristic = text::lower(rec->get("characteristicUuid").asText());
    const std::string type = upperAddress(rec->get("type").asText());
    if (key.empty() || characteristic.empty()) return false;
    std::optional<Bytes> bytes;
    if (type == ble::kTypeDecimal)
        bytes = parseDecimal(rec->get("value").asText());
    else if (type == ble::kTypeHex)
        bytes = parseHex(rec->get("value").asText());
    // Covers an unknown type as well as a malformed value, since both leave bytes empty.
    if (!bytes) {
        debug("write refused: value is not of type " + type);
        return false;
    }
    Device& d = device(key);
    if (d.link != Link::Connected || d.faults.refuseWrite || !d.peripheral) return false;
    // Unlike a read, a write to a characteristic outside the layout is refused at once.
    if (serviceOf(d, characteristic).empty()) return false;
    laterOnLink(key, d.latency.write, [key, service, characteristic, bytes = *bytes](SimRadio& radio, Device& dev) {
        if (dev.faults.writeError) {
            radio.raiseErrorNow(ble::status::WRITE_ERROR, key, *dev.faults.writeError);
            return;
        }
        // Held here: a listener of the status below may remove the device from the radio.
        auto peripheral = dev.peripheral;
        // The app is told of the write before the peripheral sees it, so the confirmation comes
        // ahead of any notification that answers it.
        radio.deliverStatus(ble::status::WRITE_CHARACTERISTICS,
                            Value::record({{"address", Value(key)},
                                           {"serviceUuid", Value(service)},
                                           {"characteristicUuid", Value(characteristic)}})
                                .toJson());
        // If a listener removed the device just now, its hooks are empty and attached() is false,
        // so the write no longer reaches it.
        if (peripheral && peripheral->attached()) peripheral->onWrite(characteristic, bytes);
    });
    return true;
}

void SimRadio::deviceNotified(const std::string& address, const std::string& characteristicUuid, const Bytes& bytes) {
    const std::string key = upperAddress(address);
    Device& d = device(key);
    const std::string characteristic = text::lower(characteristicUuid);
    // A notification sent while the link is down or before the app has switched it on is lost, not
    // kept for later.
    if (d.link != Link::Connected || !d.notifying.count(characteristic)) return;
    const std::string service = serviceOf(d, characteristic);
    laterOnLink(key, d.latency.notification, [key, service, characteristic, bytes](SimRadio& radio, Device& dev) {
        // Switching notifications off does not move linkGen, so one already in flight has to be
        // checked again here.
        if (!dev.notifying.count(characteristic)) return;
        // The checksum verdict is only reported: a frame that fails it is still delivered with its
        // bytes.
        Value r = Value::record({{"address", Value(key)},
                                 {"serviceUuid", Value(service)},
                                 {"characteristicUuid", Value(characteristic)},
                                 {"crc", Value(crc16::frameCrcOk(bytes))},
                                 {"hexvalue", Value(hexWithBlanks(bytes))}});
        radio.deliverStatus(ble::status::WRITEANDNOTIFY, r.toJson());
    });
}

bool SimRadio::rssi(const std::string& address) {
    const std::string key = upperAddress(address);
    Device& d = device(key);
    if (d.link != Link::Connected || d.faults.refuseRssi || !d.peripheral) return false;
    laterOnLink(key, d.latency.rssi, [key](SimRadio& radio, Device& dev) {
        if (dev.faults.rssiError) {
            radio.raiseErrorNow(ble::status::RSSI_ERROR, key, *dev.faults.rssiError);
            return;
        }
        // The strength is read when due, so the status shows the value at that moment.
        radio.deliverStatus(ble::status::RSSI,
                            Value::record({{"address", Value(key)}, {"value", Value(dev.peripheral->rssi())}}).toJson());
    });
    return true;
}

// ---- the entry point ----

Value SimRadio::command(const std::string& word, const Value& arg) {
    namespace w = ble::word;
    // Recorded before the word is looked at, so refused and unknown commands are in the list too.
    calls_.push_back({word, arg});
    // An argument that is not text becomes "": connect, disconnect and close refuse it, while
    // startscan takes it as no filter.
    const std::string text = arg.isText() ? arg.asText() : std::string();

    if (word == w::isSupported) return Value(supported_);
    if (word == w::initialize) {
        if (!supported_ || !initializeAnswer_) return Value(false);
        // The true answer comes back first and this status follows on the loop; a refused
        // initialize raises none.
        raise(ble::status::BLUETOOTH_ANE_INITIALIZED, "");
        return Value(true);
    }
    if (word == w::enableState) {
        enableState_ = arg.asBool();
        return Value();
    }
    if (word == w::enable) {
        setAdapterEnabled(true);
        return Value();
    }
    if (word == w::disable) {
        setAdapterEnabled(false);
        return Value();
    }
    if (word == w::enableBluetooth) {
        // The system's dialog: the user's answer comes a moment later.
        if (!adapterOn_ && userAcceptsEnable_) later(defaultLatency_.connect, [](SimRadio& r) { r.setAdapterEnabled(true); });
        return Value();
    }
    if (word == w::connect) return Value(startConnect(text, false));
    if (word == w::reconnect) return Value(startConnect(text, true));
    if (word == w::disconnect) return Value(disconnect(text));
    if (word == w::close) return Value(close(text));
    if (word == w::startscan) {
        startScan(text);
        return Value();
    }
    if (word == w::stopscan) {
        endScan();
        return Value();
    }
    if (word == w::services) return Value(services(text));
    if (word == w::read) return Value(read(text));
    if (word == w::write) return Value(write(text));
    if (word == w::CharacteristicReadNotify) {
        switchNotify(text);
        return Value();
    }
    if (word == w::rssi) return Value(rssi(text));
    if (word == w::isNotificationEnabled) {
        const auto rec = parseRecord(arg);
        return Value(rec && notificationsOn(rec->get("address").asText(), rec->get("characteristicUuid").asText()));
    }
    if (word == w::isEnabled) return Value(adapterOn_);
    if (word == w::isScanning) return Value(scanning_);
    if (word == w::isConnected) return Value(connected(text));
    if (word == w::isDiscovered) {
        const Device* d = findDevice(text);
        return Value(d && d->discovered);
    }
    if (word == w::getScanperiod) return Value(scanPeriod_);
    if (word == w::setScanperiod) {
        // Zero, negative and non-numeric values are ignored. A running scan keeps the period it
        // was started with, since its timer is already set.
        if (arg.isNumber() && arg.asNumber() > 0) scanPeriod_ = arg.asNumber();
        return Value();
    }
    if (word == w::enableLocation) {
        // Only the change from off to on raises a status.
        if (!locationOn_) {
            locationOn_ = true;
            raise(ble::status::LOCATION_ENABLED, ble::kTrue);
        }
        return Value();
    }
    if (word == w::isEnabledLocation) return Value(locationOn_);
    // A version set on the radio itself wins over that of the current phone profile.
    if (word == w::getOsVersion) return Value(osVersion_.empty() ? PlatformProfile::current().osVersion : osVersion_);
    if (word == w::setDebugMode) {
        debug_ = arg.asBool();
        return Value();
    }

    // Getter without an argument, setter with the Boolean.
    auto flag = [&](bool& slot) -> Value {
        // The test is for a missing argument, not a false one: false is a value to store. The
        // setter branch answers an empty Value, not the new state.
        if (arg.isUndefined()) return Value(slot);
        slot = arg.asBool();
        return Value();
    };
    if (word == w::getautoconnect) return Value(autoconnect_);
    if (word == w::setautoconnect) {
        autoconnect_ = arg.asBool();
        return Value();
    }
    if (word == w::writeresponse) return flag(writeResponse_);
    if (word == w::getvalueasHEX) return flag(valueAsHex_);
    if (word == w::getvalueasDEZ) return flag(valueAsDez_);
    if (word == w::getvalueasBase64) return flag(valueAsBase64_);
    if (word == w::getrssi) return flag(readRssi_);
    if (word == w::KelvaroAutoRead) return Value(kelvaroAutoRead_);
    if (word == w::setKelvaroAutoRead) {
        kelvaroAutoRead_ = arg.asBool();
        return Value();
    }
    // An unknown word is no error for the caller: it gets an empty Value, and a trace line appears
    // only in debug mode.
    debug("unknown command word " + word);
    return Value();
}

}  // namespace mivra::platform
