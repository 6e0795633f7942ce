#pragma once
// The binding to the Bluetooth LE extension: every operation is one call of the extension's
// entry point "BLeFunctions" with its command word first and at most one argument after it;
// the extension's status notifications come back as BluetoothEvent and BluetoothDataEvent on
// the binding object.
//
// The extension context is class-wide: made by the first initialize() of any binding object
// and kept for the whole process. Only the object whose initialize() first attached a status
// handler hears the statuses; every other object shares the context and can send every
// command. Statuses arrive through the loop, never inside a call; each one is raised at once,
// so every listener of its type has run before the next status is handled.
//
// Before any initialize() there is no context: commands then send nothing and answer false,
// 0 or "" (the app always initialises through the Bluetooth core first).

#include <memory>
#include <string>

#include "native/events/bluetooth_event.h"
#include "runtime/event.h"
#include "runtime/value.h"

namespace mivra {

namespace platform {
class ExtensionContext;
}

class ZAVUde : public EventDispatcher {
public:
    // The binding's public version text, read for the app's version line.
    static inline const std::string version = "2.0.4.3";
    static inline const std::string kExtensionId = "de.quillmoor.BLeCommands";
    static inline const std::string kContextType = "";
    static inline const std::string kEntryPoint = "BLeFunctions";
    // The "error" member of the instance error's record.
    static inline const std::string kNotInitialized = "NOT_INITIALIZED";

    ZAVUde() = default;
    ~ZAVUde() override;

    // "isSupported"
    bool isSupported();
    // Makes the class-wide context on first need, attaches this object's status handler when the
    // context has none, sends "initialize" and answers its Boolean. A context that cannot be made
    // or a false answer raise "BLUETOOTH_INSTANCE_ERROR" ({"error":"NOT_INITIALIZED"}) on this
    // object, synchronously, and answer false.
    bool initialize();

    void enableState(bool on);  // "enableState" with the Boolean
    void enable();  // "enable": switches the adapter on
    void disable();  // "disable"
    void enableBluetooth();  // "enableBluetooth": the system asks the user to switch Bluetooth on

    // Device address as the argument; the answer: the request was accepted.
    bool connect(const std::string& address = "");
    bool disconnect(const std::string& address = "");
    // Service UUID filter, "" for none.
    void startscan(const std::string& uuid = "");
    void stopscan();

    // Getter "getautoconnect", setter "setautoconnect" with the Boolean.
    bool autoconnect();
    void autoconnect(bool on);
    // One word each for getter (no argument) and setter (the Boolean).
    bool writeresponse();
    void writeresponse(bool on);
    bool getvalueasHEX();
    void getvalueasHEX(bool on);
    bool getvalueasDEZ();
    void getvalueasDEZ(bool on);
    bool getvalueasBase64();
    void getvalueasBase64(bool on);
    bool getrssi();
    void getrssi(bool on);

    // Discovery started.
    bool services(const std::string& address = "");
    // JSON text of a read or write record; the answer: the request was accepted.
    bool read(const std::string& json);
    bool write(const std::string& json);
    bool isNotificationEnabled(const std::string& json);
    bool rssi(const std::string& address);

    // Answered by the binding: a context exists and the extension's initialisation answered true.
    bool isInitialized() const;
    bool isEnabled();  // "isEnabled": the adapter is on
    bool isScanning();
    bool isConnected(const std::string& address);
    bool reconnect(const std::string& address);
    bool close(const std::string& address);

    // Getter "getScanperiod": whole milliseconds (the answer cut to an integer); setter
    // "setScanperiod" with the period in milliseconds.
    int Scanperiod();
    void Scanperiod(double ms);
    // Getter "KelvaroAutoRead", setter "setKelvaroAutoRead".
    bool KelvaroAutoRead();
    void KelvaroAutoRead(bool on);

    // JSON text of a notify-switch record.
    void CharacteristicReadNotify(const std::string& json);
    bool isDiscovered(const std::string& address);
    void enableLocation();
    bool isEnabledLocation();
    std::string getOsVersion();
    // Stores the flag class-wide and passes it to the extension.
    void setDebugMode(bool on);
    // The flag last passed by setDebugMode (class-wide).
    static bool debugMode();

    // Whether a class-wide context exists.
    static bool hasContext();
    // Forgets the class-wide state (context, flags), as a new process would (tests).
    static void forgetContext();

private:
    Value send(const std::string& word);
    Value send(const std::string& word, Value arg);
    bool sendBool(const std::string& word);
    bool sendBool(const std::string& word, Value arg);
    void raiseInstanceError();
    void onStatus(const std::string& code, const std::string& level);
};

}  // namespace mivra
