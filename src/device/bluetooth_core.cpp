#include "device/bluetooth_core.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "platform/ble_port.h"
#include "native/events/bluetooth_event.h"
#include "native/zavude.h"
#include "runtime/text.h"

namespace mivra {

namespace {
std::unique_ptr<bluetoothCore>& instanceSlot() {
    static std::unique_ptr<bluetoothCore> one;
    return one;
}
bool& constructing() {
    static bool flag = false;
    return flag;
}

std::string tag(const char* number, const char* method) {
    return std::string(number) + " bluetoothCore_package bluetoothCore." + method;
}

void trace(const char* number, const char* method, const Value& text) {
    UserTrace::getInstance().print(tag(number, method), text);
}

bool equalsNoCase(const std::string& a, const std::string& b) { return text::lower(a) == text::lower(b); }

// A record of the extension with key (and value) set in front of its own members.
Value keyed(const std::string& key, Value record) {
    Value out = Value::record({{"key", Value(key)}});
    if (const auto* m = record.members())
        for (const auto& [k, v] : *m) out.set(k, v);
    return out;
}
}  // namespace

bluetoothCore& bluetoothCore::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        constructing() = true;
        slot.reset(new bluetoothCore());
        constructing() = false;
    }
    return *slot;
}

void bluetoothCore::resetInstance() { instanceSlot().reset(); }

bluetoothCore::bluetoothCore() : binding_(std::make_unique<ZAVUde>()) {
    if (!constructing())
        throw std::logic_error("bluetooth kann nur mittels bluetoothCore.getInstance() erzeugt werden");
    // The state registry and the settings are taken here so that both exist before any report.
    Stati::getInstance();
    MySharedObject::getInstance();
    trace("94.1", "bluetoothCore", "bluetoothCore");
}

bluetoothCore::~bluetoothCore() = default;

void bluetoothCore::report(const std::string& source, Value record) { signal.dispatch(source, record); }

Value bluetoothCore::parse(const std::string& data) {
    // Event data that is no JSON object reads as an empty record: the members this core
    // looks for are then missing and the event reports nothing about a device.
    auto v = Value::fromJson(data);
    if (!v || !v->isRecord()) return Value::record();
    return *v;
}

void bluetoothCore::hookEvents() {
    if (hooked_) return;
    hooked_ = true;
    ZAVUde& b = *binding_;
    auto on = [&b, this](const std::string& type, void (bluetoothCore::*handler)(const std::string&)) {
        b.addEventListener(type, this, [this, handler](Event& e) {
            const auto* data = dynamic_cast<BluetoothDataEvent*>(&e);
            (this->*handler)(data ? data->text() : std::string());
        });
    };
    b.addEventListener(BluetoothEvent::BLUETOOTH_ANE_INITIALIZED, this, [this](Event&) { InitEventHandler(); });
    using E = BluetoothDataEvent;
    on(E::BLUETOOTH_ENABLED, &bluetoothCore::BLeEnabledhandler);
    on(E::DEVICE_SCAN, &bluetoothCore::ScanStateHandler);
    on(E::BLUETOOTH_LE_DEVICES, &bluetoothCore::DeviceHandler);
    on(E::CONNECTION, &bluetoothCore::ConnectionHandler);
    on(E::SERVICES, &bluetoothCore::ServicesHandler);
    on(E::CHARACTERISTICS, &bluetoothCore::ReadHandler);
    on(E::CHARACTERISTICREADNOTIFY, &bluetoothCore::CharacteristicReadNotifyHandler);
    b.addEventListener(E::WRITE_CHARACTERISTICS, this, [](Event&) {});  // nothing to do
    on(E::RSSI, &bluetoothCore::RssiHandler);
    on(E::CLOSE, &bluetoothCore::CloseHandler);
    on(E::WRITEANDNOTIFY, &bluetoothCore::DataHandler);
    on(E::BLUETOOTH_INSTANCE_ERROR, &bluetoothCore::InitErrorHandler);
    b.addEventListener(E::DEVICE_SCAN_ERROR, this, [this](Event& e) {
        const auto* data = dynamic_cast<BluetoothDataEvent*>(&e);
        trace("94.16", "DeviceScanErrorHandler", data ? data->text() : std::string());
        report(kSource, parse(data ? data->text() : std::string()));
    });
    struct ErrorRow {
        const std::string& type;
        const std::string& key;
        bool fromDevice;
    };
    const ErrorRow errors[] = {
        {E::CONNECTION_ERROR, CONNECTIONERROR, true},
        {E::RECONNECTION_ERROR, RECONNECTONERROR, true},
        {E::SERVICES_ERROR, SERVICEERROR, true},
        {E::CHARACTERISTICS_ERROR, CHARACTERISTICSERROR, true},
        {E::CHARACTERISTICREADNOTIFY_ERROR, CHARACTERISTICREADNOTIFYERROR, true},
        {E::WRITE_ERROR, WRITEERROR, true},
        {E::READ_ERROR, READERROR, false},
        {E::RSSI_ERROR, RSSIERROR, false},
        {E::CLOSE_ERROR, CLOSEERROR, false},
    };
    for (const auto& row : errors) {
        const std::string type = row.type, key = row.key;
        const bool fromDevice = row.fromDevice;
        b.addEventListener(type, this, [this, type, key, fromDevice](Event& e) {
            const auto* data = dynamic_cast<BluetoothDataEvent*>(&e);
            ErrorHandler(type, key, fromDevice, data ? data->text() : std::string());
        });
    }
}

void bluetoothCore::Initialize() {
    trace("94.2", "Initialize", "Initialize");
    if (!blnBleinitialized_) {
        hookEvents();
        binding_->initialize();
    } else {
        report(kSource, Value::record({{"key", Value(BLUETOOTH_INIT)}, {"value", Value("TRUE")}}));
    }
    if (ZAVUde::hasContext()) binding_->setDebugMode(extensionDebug);
}

void bluetoothCore::InitEventHandler() {
    binding_->Scanperiod(scanDauer);
    binding_->autoconnect(BLUETOOTHAUTOCONNECT);
    report(kSource, Value::record({{"key", Value(BLUETOOTH_INIT)}, {"value", Value("TRUE")}}));
    trace("94.3", "InitEventHandler", "Init");
    blnBleinitialized_ = true;
}

void bluetoothCore::InitErrorHandler(const std::string& data) {
    trace("94.15", "InitErrorHandler", data);
    signalErrors.dispatch(kSource, parse(data));
}

void bluetoothCore::BLeEnabledhandler(const std::string& data) {
    Value r = Value::record({{"key", Value(BLUETOOTH_INIT)}});
    if (data == "TRUE") {
        r.set("value", Value("BLUETOOTH_ENABLED"));
        trace("94.4", "BLeEnabledhandler", "BLUETOOTH_ENABLED");
    } else if (data == "FALSE") {
        r.set("value", Value("BLUETOOTH_DISABLED"));
        trace("94.4", "BLeEnabledhandler", "BLUETOOTH_DISABLED");
    }
    report(kSource, r);
}

void bluetoothCore::startscan() {
    trace("94.26", "startscan", "startscan");
    aryBLeDevices = Value::list();  // a new list: one handed out before stays as it was
    aryServices_.clear();
    binding_->startscan("");
    intDeviceCounter_ = 0;
}

void bluetoothCore::stopscan() {
    trace("94.27", "stopscan", "stopscan");
    binding_->stopscan();
}

bool bluetoothCore::isEnabled() {
    trace("94.28", "isEnabled", "isEnabled");
    return binding_->isEnabled();
}

void bluetoothCore::enable() {
    trace("94.29", "enable", "enable");
    binding_->enable();
}

void bluetoothCore::enableIntent() { binding_->enableBluetooth(); }

void bluetoothCore::ScanStateHandler(const std::string& data) {
    trace("94.5", "ScanStateHandler", "ScanStateHandler " + data);
    if (data == "STARTED") {
        trace("94.5", "ScanStateHandler", "ScanStateHandler: Started");
        report(kSource, Value::record({{"key", Value(DEVICE_SCAN)}, {"value", Value(SCAN_STARTED)}}));
    } else if (data == "STOPPED") {
        trace("94.5", "ScanStateHandler", "ScanStateHandler:Stopped");
        report(kSource, Value::record({{"key", Value(DEVICE_SCAN)},
                                       {"value", Value(SCAN_STOPPED)},
                                       {kScanRecords, aryBLeDevices}}));
    }
}

void bluetoothCore::DeviceHandler(const std::string& data) {
    // Parsed first, renamed after: the record's text is never edited, so an address or a
    // name that happens to contain the member names cannot change what is read.
    Value rec = parse(data);
    if (auto* members = rec.members()) {
        bool addressDone = false, nameDone = false;
        for (auto& [k, v] : *members) {
            if (!addressDone && k == "address") {
                k = kSystemID;
                addressDone = true;
            } else if (!nameDone && k == "name") {
                k = kName;
                nameDone = true;
            }
        }
    }
    if (rec.get(kName).asText() != kProductName) return;
    const std::string found = rec.get(kSystemID).asText();
    for (std::size_t i = 0; i < aryBLeDevices.size(); ++i)
        if (equalsNoCase(aryBLeDevices.at(i).get(kSystemID).asText(), found)) return;

    auto& so = MySharedObject::getInstance();
    const std::string a = so.address().value_or("");
    const std::string b = so.address_B().value_or("");
    const int kanal = so.kanal();
    trace("94.6", "DeviceHandler", "SOAdress A: " + a);
    trace("94.6", "DeviceHandler", "SOAdress B: " + b);
    trace("94.6", "DeviceHandler", "SO-Kanal: " + std::to_string(kanal));
    trace("94.6", "DeviceHandler", "Länge AryBLeDevices: " + std::to_string(aryBLeDevices.size()));
    trace("94.6", "DeviceHandler", "BLeDeviceHandler regex " + rec.toJson());
    trace("94.6", "DeviceHandler", "SOAdress A: " + a + " SOAdress B: " + b + " bleobject.SystemID: " + found);

    if (a == kNoAddress) aryBLeDevices.push(rec);
    if (kanal == 0 || kanal == 1) {
        if (a == found) {
            aryBLeDevices.push(rec);
            binding_->stopscan();
            trace("94.6", "DeviceHandler", "Found Adress: " + found);
        }
    } else if (kanal == 2) {
        if (a == found) {
            aryBLeDevices.push(rec);
            ++intDeviceCounter_;
            trace("94.6", "DeviceHandler", "Found Adress: " + found);
        }
        if (b == found) {
            aryBLeDevices.push(rec);
            ++intDeviceCounter_;
            trace("94.6", "DeviceHandler", "Found Adress B: " + found);
        }
        if (intDeviceCounter_ == 2) binding_->stopscan();
    }
}

void bluetoothCore::ConnectionHandler(const std::string& data) {
    Value rec = parse(data);
    const std::string state = rec.get("state").asText();
    const std::string address = rec.get("address").asText();
    trace("94.7", "ConnectionHandler", "GATT state:" + state);
    trace("94.7", "ConnectionHandler", " address:" + address);
    if (address.empty()) return;
    if (state == ble::kStateConnected) {
        if (!hasServices(address)) {
            trace("94.7", "ConnectionHandler", "CONNECTED-->SERVICEREQUEST");
            if (binding_->services(address)) {
                Stati::getInstance().setBlueToothStatus(Stati::SERVICEREQUESTOK);
                trace("94.7", "ConnectionHandler", "Mac:" + address + " SERVICEREQUESTOK");
            } else {
                trace("94.7", "ConnectionHandler", "Mac:" + address + " keine SERVICES gefunden");
            }
        } else {
            trace("94.7", "ConnectionHandler", "Mac:" + address + " Services schon vorhanden");
            report(address, keyed(SERVICEHANDLER, rec));
        }
    } else if (state == ble::kStateDisconnected || state == ble::kStateDisconnectNok) {
        Stati::getInstance().setBlueToothStatus(Stati::DISCONNECTED);
    }
    report(address, keyed(GATT, rec));
}

void bluetoothCore::ServicesHandler(const std::string& data) {
    Value rec = parse(data);
    Stati::getInstance().setBlueToothStatus(Stati::SERVICEOK);
    trace("94.8", "ServicesHandler", "SERVICES");
    const std::string address = rec.get("address").asText();
    aryServices_[address] = rec.get("Services").deepCopy();
    report(address, keyed(SERVICEHANDLER, rec));
}

void bluetoothCore::CharacteristicReadNotifyHandler(const std::string& data) {
    Value rec = parse(data);
    const std::string address = rec.get("address").asText();
    report(address, Value::record({{"key", Value(CHARACTERISTICREADNOTIFYHANDLER)}, {"value", Value(GATT_CONNECTED)}}));
    trace("94.10", "CharacteristicReadNotifyHandler", "notifyok:" + data);
    const Value read = Value::record({{"serviceUuid", Value(UUIDservice)},
                                      {"characteristicUuid", Value(UUIDFirmware)},
                                      {"address", Value(address)}});
    if (binding_->read(read.toJson()))
        report(address, Value::record({{"key", Value(READFIRMWAREBT)}, {"value", Value("TRUE")}}));
    else
        UserTrace::getInstance().consoleLine(address + " READFIRMWAREBT FIRMWARENOK");
}

void bluetoothCore::ReadHandler(const std::string& data) {
    Value rec = parse(data);
    if (!equalsNoCase(rec.get("characteristicUuid").asText(), UUIDFirmware)) return;
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(rec.get("value").asText()));
    trace("94.9", "ReadHandler", "FIRMWARE");
    report(rec.get("address").asText(),
           Value::record({{"key", Value(FIRMWARE)}, {"value", Value(QString::fromUtf8(bytes).toStdString())}}));
}

void bluetoothCore::DataHandler(const std::string& data) {
    Value rec = parse(data);
    if (!equalsNoCase(rec.get("characteristicUuid").asText(), characteristicUUID)) return;
    report(rec.get("address").asText(), Value::record({{"key", Value(DATA)}, {"value", rec}}));
}

void bluetoothCore::RssiHandler(const std::string& data) {
    Value rec = parse(data);
    const Value v = rec.get("value");
    double dbm = v.isNumber() ? v.asNumber() : 0;
    if (v.isText()) {
        try {
            dbm = std::stod(v.asText());
        } catch (...) {
            dbm = 0;
        }
    }
    report(rec.get("address").asText(), Value::record({{"key", Value(RSSI)}, {"value", Value(dbm)}}));
}

void bluetoothCore::CloseHandler(const std::string&) {
    UserTrace::getInstance().consoleLine("GATT closed");
    report(kSource, Value::record({{"key", Value(GATT)}, {"state", Value(STATE_CLOSED)}}));
}

void bluetoothCore::ErrorHandler(const std::string& type, const std::string& key, bool fromDevice,
                                 const std::string& data) {
    Value rec = parse(data);
    rec.set("type", Value(type));
    rec.set("key", Value(key));
    if (type == BluetoothDataEvent::WRITE_ERROR) trace("94.22", "WriteErrorHandler", "WriteErrorHandler:" + data);
    if (type == BluetoothDataEvent::READ_ERROR) trace("94.23", "ReadErrorHandler", "ReadErrorHandler");
    if (type == BluetoothDataEvent::RSSI_ERROR) trace("94.24", "RssiErrorHandler", "RssiErrorHandler");
    if (type == BluetoothDataEvent::CLOSE_ERROR) trace("94.25", "CloseErrorHandler", "CloseErrorHandler");
    report(fromDevice ? rec.get("address").asText() : kSource, rec);
}

bool bluetoothCore::Connect(const std::string& address) {
    trace("94.30", "Connect", address);
    if (address.empty()) return false;
    const bool ok = binding_->connect(address);
    report(address, Value::record({{"key", Value(CONNECTREQUEST)}, {"value", Value(ok ? "TRUE" : "FALSE")}}));
    return ok;
}

bool bluetoothCore::Disconnect(const std::string& address) {
    if (address.empty()) return false;
    const bool ok = binding_->disconnect(address);
    report(address, Value::record({{"key", Value(DISCONNECTREQUEST)}, {"value", Value(ok ? "TRUE" : "FALSE")}}));
    trace("94.31", "Disconnect", address + "/ Disconnect:" + (ok ? "true" : "false"));
    return ok;
}

bool bluetoothCore::Close(const std::string& address) {
    trace("94.32", "Close", address);
    bool ok = false;
    if (!address.empty()) {
        ok = binding_->close(address);
        report(address, Value::record({{"key", Value(CLOSEREQUEST)}, {"value", Value(ok ? "TRUE" : "FALSE")}}));
    }
    aryServices_.clear();
    return ok;
}

std::string bluetoothCore::enableReadNotify(const std::string& address, bool on) const {
    trace("94.34", "enableReadNotify", address);
    return Value::record({{"serviceUuid", Value(serviceUUID)},
                          {"characteristicUuid", Value(characteristicUUID)},
                          {"value", Value(on ? "TRUE" : "FALSE")},
                          {"address", Value(address)}})
        .toJson();
}

void bluetoothCore::CharacteristicReadNotify(const std::string& json) {
    trace("94.35", "CharacteristicReadNotify", json);
    binding_->CharacteristicReadNotify(json);
}

void bluetoothCore::getRSSI(const std::string& address) {
    trace("94.36", "getRSSI", address);
    binding_->rssi(address);
}

bool bluetoothCore::Write(const std::string& address, const std::string& value) {
    const Value rec = Value::record({{"serviceUuid", Value(serviceUUID)},
                                     {"characteristicUuid", Value(characteristicUUID)},
                                     {"address", Value(address)},
                                     {"type", Value("DEZ")},
                                     {"value", Value(value)}});
    if (binding_->write(rec.toJson())) return true;
    trace("94.37", "Write",
          "Write(not OK):" + value + " serviceUUID:" + serviceUUID + " characteristicUUID:" + characteristicUUID);
    report(address, Value::record({{"key", Value(WRITE)}, {"value", Value("FALSE")}}));
    return false;
}

}  // namespace mivra
