#pragma once
// The one Bluetooth LE core of the process, over the extension binding ZAVUde.
//
// It hears every event of its binding object, keeps the records of the current scan
// and the services discovered per device, builds the JSON records the extension takes,
// and reports every result on `signal` as (source, record): the source is
// "bluetoothCore" for the extension, the adapter and the scan, and the device address
// for reports about one device. The hub listens for "bluetoothCore", each device
// engine for its own address.

#include <map>
#include <memory>
#include <string>

#include "runtime/signal.h"
#include "runtime/value.h"

namespace mivra {

class ZAVUde;

class bluetoothCore {
public:
    // Fixed values of the therapy device and the standard device-information service.
    inline static const std::string serviceUUID = "bb60";
    inline static const std::string characteristicUUID = "bb61";
    inline static const std::string UUIDservice = "180a";
    inline static const std::string UUIDFirmware = "2a26";
    inline static constexpr int scanDauer = 9000;  // scan period, ms
    inline static constexpr bool BLUETOOTHAUTOCONNECT = false;
    inline static const std::string kProductName = "Mivra";
    inline static const std::string kNoAddress = "00:00:00:00:00:00";
    inline static const std::string kSource = "bluetoothCore";

    // Report keys.
    inline static const std::string DEVICE_SCAN = "DEVICE_SCAN";
    inline static const std::string BLUETOOTH_INIT = "BLUETOOTH_INIT";
    inline static const std::string BLUETOOTH_ENABLED = "BLUETOOTH_ENABLED";
    inline static const std::string CONNECTREQUEST = "CONNECTREQUEST";
    inline static const std::string DISCONNECTREQUEST = "DISCONNECTREQUEST";
    inline static const std::string CLOSEREQUEST = "CLOSEREQUEST";
    inline static const std::string WRITE = "WRITE";
    inline static const std::string CONNECTIONERROR = "CONNECTIONERROR";
    inline static const std::string WRITEERROR = "WRITEERROR";
    inline static const std::string SERVICEERROR = "SERVICEERROR";
    inline static const std::string CHARACTERISTICSERROR = "CHARACTERISTICSERROR";
    inline static const std::string CHARACTERISTICREADNOTIFYERROR = "CHARACTERISTICREADNOTIFYERROR";
    inline static const std::string READERROR = "READERROR";
    inline static const std::string RSSIERROR = "RSSIERROR";
    inline static const std::string CLOSEERROR = "CLOSEERROR";
    inline static const std::string RECONNECTONERROR = "RECONNECTONERROR";
    inline static const std::string GATT = "GATT";
    inline static const std::string SERVICEHANDLER = "SERVICEHANDLER";
    inline static const std::string CHARACTERISTICREADNOTIFYHANDLER = "CHARACTERISTICREADNOTIFYHANDLER";
    inline static const std::string READFIRMWAREBT = "READFIRMWAREBT";
    inline static const std::string FIRMWARE = "FIRMWARE";
    inline static const std::string DATA = "DATA";
    inline static const std::string RSSI = "RSSI";
    // The "state" of a "GATT" report: the extension's connection states pass through as they
    // are (ble::kStateConnected, kStateDisconnected, kStateDisconnectNok, platform/ble_port.h);
    // this one the core reports itself, from kSource, when the extension says a link closed.
    inline static const std::string STATE_CLOSED = "CLOSED";
    // The value of "CHARACTERISTICREADNOTIFYHANDLER": notifications are on.
    inline static const std::string GATT_CONNECTED = "GATT_CONNECTED";
    // The value of a "DEVICE_SCAN" report, and its member with the scan records on "STOPPED".
    inline static const std::string SCAN_STARTED = "STARTED";
    inline static const std::string SCAN_STOPPED = "STOPPED";
    inline static const std::string kScanRecords = "aryBLeDevices";
    // A scan record's address and advertised name.
    inline static const std::string kSystemID = "SystemID";
    inline static const std::string kName = "Name";

    static bluetoothCore& getInstance();
    // Forgets the one core, as a new process would (tests). Listeners of the old core are dropped.
    static void resetInstance();

    bluetoothCore(const bluetoothCore&) = delete;
    bluetoothCore& operator=(const bluetoothCore&) = delete;
    ~bluetoothCore();

    // (source, record) reports; every listener hears every report.
    ChannelSignal signal;
    // Only the extension's initialisation error.
    ChannelSignal signalErrors;
    // The scan records of the current scan, in the order found. A scan start makes a new
    // list, so a list handed out before is never changed by a later scan.
    Value aryBLeDevices = Value::list();
    // The extension's debug switch, handed to it by every Initialize. On by default; the
    // extension's debug output goes to the trace, never to a system log.
    bool extensionDebug = true;

    void Initialize();
    void startscan();
    void stopscan();
    bool isEnabled();
    void enable();
    void enableIntent();
    bool Connect(const std::string& address);
    bool Disconnect(const std::string& address);
    bool Close(const std::string& address);
    // The notify-switch record as JSON text; sends nothing.
    std::string enableReadNotify(const std::string& address, bool on) const;
    void CharacteristicReadNotify(const std::string& json);
    void getRSSI(const std::string& address);
    // `value`: for a device frame its 20 byte values in decimal joined by ",".
    bool Write(const std::string& address, const std::string& value);

    bool ready() const { return blnBleinitialized_; }
    bool hasServices(const std::string& address) const { return aryServices_.count(address) > 0; }
    int matchCount() const { return intDeviceCounter_; }

private:
    bluetoothCore();
    void hookEvents();
    void report(const std::string& source, Value record);
    static Value parse(const std::string& data);

    void InitEventHandler();
    void BLeEnabledhandler(const std::string& data);
    void ScanStateHandler(const std::string& data);
    void DeviceHandler(const std::string& data);
    void ConnectionHandler(const std::string& data);
    void ServicesHandler(const std::string& data);
    void ReadHandler(const std::string& data);
    void CharacteristicReadNotifyHandler(const std::string& data);
    void RssiHandler(const std::string& data);
    void CloseHandler(const std::string& data);
    void DataHandler(const std::string& data);
    void InitErrorHandler(const std::string& data);
    void ErrorHandler(const std::string& type, const std::string& key, bool fromDevice,
                      const std::string& data);

    std::unique_ptr<ZAVUde> binding_;
    std::map<std::string, Value> aryServices_;
    int intDeviceCounter_ = 0;
    bool blnBleinitialized_ = false;
    bool hooked_ = false;
};

}  // namespace mivra
