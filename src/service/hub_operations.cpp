// What the connection screen, its facade and the controller ask of the hub: Bluetooth and the
// scan, connecting and closing, questions about the devices, and every device command fanned
// out over a list of addresses.
#include <charconv>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "device/bluetooth_core.h"
#include "service/service_sym_handler.h"

namespace mivra {

namespace {
std::string joined(const service_sym_handler::Addresses& addresses) {
    std::string out;
    for (const auto& a : addresses) out += (out.empty() ? "" : ",") + a;
    return out;
}

std::vector<std::string> parts(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const auto dot = text.find('.', at);
        out.push_back(text.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
        if (dot == std::string::npos) return out;
        at = dot + 1;
    }
}

// A version part as a whole decimal number; one that is not a number counts as 0.
long number(const std::string& part) {
    long v = 0;
    const auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    return ec == std::errc() && p == part.data() + part.size() ? v : 0;
}
}  // namespace

// ---------------------------------------------------------------- Bluetooth and the scan

void service_sym_handler::BLeInitialize() {
    trace("117.15", "BLeInitialize", "BLeInitialize");
    core_->Initialize();
}

void service_sym_handler::BLeStartScan() {
    trace("117.16", "BLeStartScan", "BLeStartScan");
    if (!core_->isEnabled()) {
        notEnabled();
        return;
    }
    auto& stati = Stati::getInstance();
    auto& so = MySharedObject::getInstance();
    if (storedAddress() == MySharedObject::kNoDevice) {
        if (!blnScanActive_) {
            deleteArrays();
            stati.setBlueToothStatus(Stati::STARTSCANADR_00);
            core_->startscan();
        } else {
            stati.setBlueToothStatus(Stati::STOPSCAN);
            core_->stopscan();
        }
    } else if (firstScanDone_) {
        if (so.modus() == 1) {
            // In the swapped state the stored B device is the single device.
            macAdress_str = so.kanalswap() ? storedAddressB() : storedAddress();
            macAdress_B_str.clear();
            BLeConnect({macAdress_str});
        } else {
            macAdress_str = storedAddress();
            macAdress_B_str = storedAddressB();
            BLeConnect({macAdress_str, macAdress_B_str});
        }
    } else {
        stati.setBlueToothStatus(Stati::STARTSCANADR_XX);
        core_->startscan();
    }
}

void service_sym_handler::BLeIntentEnable() {
    if (_os == kAndroid) core_->enableIntent();
}

void service_sym_handler::BLeEnable() { core_->enable(); }

void service_sym_handler::reKonnekt(bool bltScan) {
    trace("117.34", "reKonnekt", bltScan);
    BLeStartScan();
}

// ---------------------------------------------------------------- connection

void service_sym_handler::BLeConnect(const Addresses& addresses) {
    trace("117.17", "BLeConnect", joined(addresses));
    blnMaxReconnectFehlerAusgeloest_ = false;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::string& address = addresses[i];
        if (!isSystemID(address)) {
            trace("117.17", "BLeConnect", "keine System-ID: \"" + address + "\"");
            continue;
        }
        if (device* d = ArrayDevices(address))
            d->connect(true);
        else
            makeEngine(address, static_cast<int>(i) + 1);
    }
    blnConnect = true;
}

void service_sym_handler::BLeDisconnect(const Addresses& addresses) {
    trace("117.19", "BLeDisconnect", joined(addresses));
    for (const auto& a : addresses)
        if (device* d = ArrayDevices(a); d && d->DeviceInfo.connected) d->connect(false);
    blnConnect = false;
}

void service_sym_handler::BLeClose() { BLeClose(macAdress_str); }

void service_sym_handler::BLeClose(const std::string& address) {
    trace("117.20", "BLeClose", address);
    core_->Close(address);
}

// ---------------------------------------------------------------- address lists and questions

// The devices of a mode: [A] for 1 (also when A is ""), A and B that are set for 2, none else.
service_sym_handler::Addresses service_sym_handler::addressesFor(int mode) const {
    Addresses out;
    if (mode == 1) out.push_back(macAdress_str);
    if (mode == 2)
        for (const std::string* a : {&macAdress_str, &macAdress_B_str})
            if (!a->empty()) out.push_back(*a);
    return out;
}

service_sym_handler::Addresses service_sym_handler::MacArray() const {
    trace("117.41", "MacArray", "MacArray");
    return addressesFor(MySharedObject::getInstance().modus());
}

service_sym_handler::Addresses service_sym_handler::MacArrayForRunmode() const {
    trace("117.40", "MacArrayForRunmode", "MacArrayForRunmode");
    return addressesFor(MySharedObject::getInstance().runmode());
}

service_sym_handler::Addresses service_sym_handler::readMac() const {
    trace("117.23", "readMac", "readMac");
    Addresses out{macAdress_str};
    if (!macAdress_B_str.empty()) out.push_back(macAdress_B_str);
    return out;
}

int service_sym_handler::MivraStatus() const {
    trace("117.42", "MivraStatus", "MivraStatus");
    if (registry_.empty()) return -1;
    const double first = registry_.front().engine->DeviceInfo.mivraStatus;
    for (const auto& e : registry_)
        if (e.engine->DeviceInfo.mivraStatus != first) return -1;
    return static_cast<int>(first);
}

std::map<std::string, std::string> service_sym_handler::Firmware(const Addresses& addresses) const {
    trace("117.44", "Firmware", joined(addresses));
    std::map<std::string, std::string> out;
    for (const auto& a : addresses) {
        const device* d = ArrayDevices(a);
        out[a] = d ? d->DeviceInfo.firmware : "";
    }
    return out;
}

std::map<std::string, std::string> service_sym_handler::Generatorfirmware(const Addresses& addresses) const {
    trace("117.45", "Generatorfirmware", joined(addresses));
    std::map<std::string, std::string> out;
    for (const auto& a : addresses) {
        const device* d = ArrayDevices(a);
        out[a] = d ? d->DeviceInfo.generatorfirmware : "";
    }
    return out;
}

int service_sym_handler::checkFirmware(const std::string& a, const std::string& b) {
    const auto pa = parts(a);
    const auto pb = parts(b);
    if (pa.size() != pb.size()) return -99;
    if (a == b) return 0;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        const long na = number(pa[i]);
        const long nb = number(pb[i]);
        if (na > nb) return -1;
        if (na < nb) return 1;
    }
    return -99;
}

std::vector<double> service_sym_handler::getRSSI(const Addresses& addresses) {
    trace("117.21", "getRSSI", joined(addresses));
    std::vector<double> out;
    for (const auto& a : addresses) {
        device* d = ArrayDevices(a);
        if (d) d->ReadRSSI(true);
        out.push_back(d ? d->DeviceInfo.rssi : 0);
    }
    return out;
}

// ---------------------------------------------------------------- device commands

void service_sym_handler::SetMesswerteTimerAndStart(int runs) {
    trace("117.25", "SetMesswerteTimerAndStart", runs);
    for (const auto& address : registeredAddresses())
        if (device* d = ArrayDevices(address)) d->SetMesswerteTimerAndStart(runs);
}

void service_sym_handler::MesswerteTimerStartStop(const Addresses& addresses, bool on) {
    trace("117.26", "MesswerteTimerStartStop", joined(addresses) + (on ? " an" : " aus"));
    for (const auto& a : addresses)
        if (device* d = ArrayDevices(a)) d->MesswerteTimerStartStop(on);
}

// An intensity step never goes out while a command is in flight.
void service_sym_handler::intensityStep(const char* number, const char* method, const Addresses& addresses,
                                        void (device::*step)()) {
    trace(number, method, joined(addresses));
    if (blnIsPending) return;
    forListed(addresses, step);
    blnIsPending = true;
}

void service_sym_handler::InkrementIntensitaet(const Addresses& addresses) {
    intensityStep("117.27", "InkrementIntensitaet", addresses, &device::increment);
}

void service_sym_handler::DekrementIntensitaet(const Addresses& addresses) {
    intensityStep("117.28", "DekrementIntensitaet", addresses, &device::decrement);
}

void service_sym_handler::GeneratorHalt(const Addresses& addresses) {
    trace("117.29", "GeneratorHalt", joined(addresses));
    forListed(addresses, &device::GeneratorHalt);
}

void service_sym_handler::GeneratorWeiter(const Addresses& addresses) {
    trace("117.30", "GeneratorWeiter", joined(addresses));
    forListed(addresses, &device::GeneratorWeiter);
}

void service_sym_handler::ReadMesswerte(const Addresses& addresses) {
    trace("117.31", "ReadMesswerte", joined(addresses));
    forListed(addresses, &device::ReadMesswerte);
}

void service_sym_handler::GeneratorStop(const Addresses& addresses) {
    trace("117.32", "GeneratorStop", joined(addresses));
    forListed(addresses, &device::GeneratorStop);
}

void service_sym_handler::GeneratorStart(const Addresses& addresses) {
    trace("117.33", "GeneratorStart", joined(addresses));
    forListed(addresses, &device::GeneratorStart);
}

void service_sym_handler::MivraBleDisconnectAndPowerOff(const Addresses& addresses) {
    forListed(addresses, &device::MivraBleDisconnectAndPowerOff);
}

void service_sym_handler::reconnectTimerStart(const Addresses& addresses) {
    trace("117.47", "reconnectTimerStart", joined(addresses));
    forListed(addresses, &device::reconnectTimerStart);
}

void service_sym_handler::writeParameterAndSend(const Addresses& addresses, const std::vector<Frame>& frames) {
    trace("117.36", "writeParameterAndSend", joined(addresses));
    for (std::size_t i = 0; i < addresses.size() && i < frames.size(); ++i)
        if (device* d = ArrayDevices(addresses[i])) d->writeParameterAndSend(frames[i]);
}

void service_sym_handler::LesenRauschBit() {
    trace("117.46", "LesenRauschBit", macAdress_str);
    forListed({macAdress_str}, &device::readrandomdata);
}

// ---------------------------------------------------------------- settings of the engines

void service_sym_handler::setOS(const std::string& word) {
    trace("117.49", "setOS", word);
    _os = word;
}

void service_sym_handler::setStepping(bool on) {
    trace("117.50", "setStepping", on);
    for (const auto& a : MacArray())
        if (device* d = ArrayDevices(a)) d->DeviceInfo.stepping = on;
}

void service_sym_handler::setDeviceParameter(const DeviceParameter& p) {
    trace("117.52", "setDeviceParameter", "setDeviceParameter");
    for (const auto& a : MacArray())
        if (device* d = ArrayDevices(a)) {
            d->DeviceInfo.para_bltScan = p.bltScan;
            d->DeviceInfo.para_MAXRECONNECTS = p.MAXRECONNECTS;
            d->DeviceInfo.para_RECONNECT = p.RECONNECT;
        }
}

}  // namespace mivra
