#pragma once
// The native side of the Bluetooth LE extension, as its binding sees it: the command words
// of its one entry point and the status codes it sends.
//
// Every call passes a command word and at most one argument (a Boolean, a number, a device
// address or the JSON text of a record). Results and status notifications are what the
// binding and the Bluetooth core read; the JSON records are built with their members in the
// order given below. Statuses are delivered through the current loop, never inside the call.

#include <string>
#include <vector>

#include "platform/extension_context.h"

namespace mivra::ble {

inline const std::string kExtensionId = "de.quillmoor.BLeCommands";
inline const std::string kEntryPoint = "BLeFunctions";

// Command words.
namespace word {
inline const std::string isSupported = "isSupported";
inline const std::string initialize = "initialize";
inline const std::string enableState = "enableState";
inline const std::string enable = "enable";
inline const std::string disable = "disable";
inline const std::string enableBluetooth = "enableBluetooth";
inline const std::string connect = "connect";
inline const std::string disconnect = "disconnect";
inline const std::string startscan = "startscan";
inline const std::string stopscan = "stopscan";
inline const std::string getautoconnect = "getautoconnect";
inline const std::string setautoconnect = "setautoconnect";
inline const std::string writeresponse = "writeresponse";  // getter without, setter with a Boolean
inline const std::string getvalueasHEX = "getvalueasHEX";  // getter and setter
inline const std::string getvalueasDEZ = "getvalueasDEZ";  // getter and setter
inline const std::string getvalueasBase64 = "getvalueasBase64";  // getter and setter
inline const std::string getrssi = "getrssi";  // getter and setter
inline const std::string services = "services";
inline const std::string read = "read";
inline const std::string write = "write";
inline const std::string isNotificationEnabled = "isNotificationEnabled";
inline const std::string rssi = "rssi";
inline const std::string isEnabled = "isEnabled";
inline const std::string isScanning = "isScanning";
inline const std::string isConnected = "isConnected";
inline const std::string reconnect = "reconnect";
inline const std::string close = "close";
inline const std::string getScanperiod = "getScanperiod";
inline const std::string setScanperiod = "setScanperiod";
inline const std::string KelvaroAutoRead = "KelvaroAutoRead";
inline const std::string setKelvaroAutoRead = "setKelvaroAutoRead";
inline const std::string CharacteristicReadNotify = "CharacteristicReadNotify";
inline const std::string isDiscovered = "isDiscovered";
inline const std::string enableLocation = "enableLocation";
inline const std::string isEnabledLocation = "isEnabledLocation";
inline const std::string getOsVersion = "getOsVersion";
inline const std::string setDebugMode = "setDebugMode";
}  // namespace word

// Status codes, with the level each carries.
namespace status {
inline const std::string BLUETOOTH_ANE_INITIALIZED = "BLUETOOTH_ANE_INITIALIZED";  // level ""
inline const std::string BLUETOOTH_ENABLED = "BLUETOOTH_ENABLED";  // "TRUE" / "FALSE"
inline const std::string DEVICE_SCAN = "DEVICE_SCAN";  // "STARTED" / "STOPPED"
inline const std::string BLUETOOTH_LE_DEVICES = "BLUETOOTH_LE_DEVICES";  // {address, name, rssi}
inline const std::string CONNECTION = "CONNECTION";  // {address, state}
inline const std::string SERVICES = "SERVICES";  // {address, Services}
inline const std::string CHARACTERISTICS = "CHARACTERISTICS";  // {address, serviceUuid, characteristicUuid, value (Base64)}
inline const std::string CHARACTERISTICREADNOTIFY = "CHARACTERISTICREADNOTIFY";  // {address, serviceUuid, characteristicUuid, value}
inline const std::string WRITE_CHARACTERISTICS = "WRITE_CHARACTERISTICS";  // {address, serviceUuid, characteristicUuid}
inline const std::string WRITEANDNOTIFY = "WRITEANDNOTIFY";  // {address, serviceUuid, characteristicUuid, crc, hexvalue}
inline const std::string RSSI = "RSSI";  // {address, value}
inline const std::string CLOSE = "CLOSE";  // {address}
inline const std::string LOCATION_ENABLED = "LOCATION_ENABLED";  // "TRUE"
inline const std::string BLUETOOTH_INSTANCE_ERROR = "BLUETOOTH_INSTANCE_ERROR";
// Error statuses: {address, error, state, newstate}.
inline const std::string CONNECTION_ERROR = "CONNECTION_ERROR";
inline const std::string RECONNECTION_ERROR = "RECONNECTION_ERROR";
inline const std::string SERVICES_ERROR = "SERVICES_ERROR";
inline const std::string CHARACTERISTICS_ERROR = "CHARACTERISTICS_ERROR";
inline const std::string CHARACTERISTICREADNOTIFY_ERROR = "CHARACTERISTICREADNOTIFY_ERROR";
inline const std::string WRITE_ERROR = "WRITE_ERROR";
inline const std::string READ_ERROR = "READ_ERROR";
inline const std::string RSSI_ERROR = "RSSI_ERROR";
inline const std::string CLOSE_ERROR = "CLOSE_ERROR";
inline const std::string DEVICE_SCAN_ERROR = "DEVICE_SCAN_ERROR";
}  // namespace status

// Levels and states of the records.
inline const std::string kTrue = "TRUE";
inline const std::string kFalse = "FALSE";
inline const std::string kStarted = "STARTED";
inline const std::string kStopped = "STOPPED";
inline const std::string kStateConnected = "CONNECTED";
inline const std::string kStateDisconnected = "DISCONNECTED";
inline const std::string kStateDisconnectNok = "DISCONNECTNOK";
inline const std::string kTypeDecimal = "DEZ";  // write value: byte values in decimal joined by ","
inline const std::string kTypeHex = "HEX";  // write value: two hexadecimal digits a byte, blanks allowed

// Short UUIDs of the therapy device and of the standard device-information service.
inline const std::string kDeviceService = "bb60";
inline const std::string kDeviceCharacteristic = "bb61";
inline const std::string kInfoService = "180a";
inline const std::string kFirmwareCharacteristic = "2a26";

// The native side: one entry point, status notifications to one handler.
class BlePort : public platform::ExtensionContext {
public:
    // Call with a command word and at most one argument (undefined for none).
    virtual Value command(const std::string& word, const Value& arg) = 0;

    Value call(const std::string& word, const std::vector<Value>& args) override {
        return command(word, args.empty() ? Value() : args.front());
    }
};

}  // namespace mivra::ble
