// What a finished scan means for the app: nothing usable, a first contact, the stored device
// or devices (connected), the stored B device standing in alone, or another device.
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "device/bluetooth_core.h"
#include "service/service_sym_handler.h"

namespace mivra {

namespace {
const std::string& kSystemID = bluetoothCore::kSystemID;
const std::string& kName = bluetoothCore::kName;
}  // namespace

void service_sym_handler::setStatus(const std::string& word) { Stati::getInstance().setBlueToothStatus(word); }

// The status word first, then the message that carries it.
void service_sym_handler::sendStatus(const std::string& word) {
    setStatus(word);
    dispatch(kServiceSym, signalRecord(blueToothStatus, Value(word)));
}

// A stop report counts only after a start report, so a repeated stop neither replaces the device
// list nor evaluates it a second time.
void service_sym_handler::ScanStateHandler(const Value& report) {
    const std::string& value = report.get("value").asText();
    trace("117.13", "ScanStateHandler", value);
    if (value == bluetoothCore::SCAN_STARTED) {
        blnScanActive_ = true;
        dispatch(kServiceSym, signalRecord(SCANSTATEHANDLER, Value(SCANSTARTED)));
    } else if (value == bluetoothCore::SCAN_STOPPED && blnScanActive_) {
        AryBLeDevices = report.get(bluetoothCore::kScanRecords);
        // A report without a proper record list counts as a scan that found nothing; evaluateScan
        // then answers LISTELEER.
        if (!AryBLeDevices.isList()) AryBLeDevices = Value::list();
        blnScanActive_ = false;
        evaluateScan();
    }
}

// Names must match exactly. The result follows the order of the names first and the scan order
// second; a name given twice would bring its records in twice.
Value service_sym_handler::filterDeviceList(const Value& list, const std::vector<std::string>& names) {
    trace("117.14", "filterDeviceList", static_cast<double>(list.size()));
    Value out = Value::list();
    for (const auto& name : names)
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).get(kName).asText() == name) out.push(list.at(i));
    return out;
}

// Narrows the list to the known device names, counts the matches with the stored addresses and
// hands one match to evaluateOne and two to evaluateTwo. The early returns leave firstScanDone_ as
// it was.
void service_sym_handler::evaluateScan() {
    auto& so = MySharedObject::getInstance();
    setStatus(Stati::SCANSTOPPED);
    dispatch(kServiceSym, signalRecord(SCANSTATEHANDLER, Value(SCANSTOPPED)));
    if (AryBLeDevices.size() == 0) {
        sendStatus(Stati::LISTELEER);
        return;
    }
    const Value found = filterDeviceList(AryBLeDevices, DEVICENAMEARRAY);
    so.setKanalswap(false);
    if (found.size() == 0) {
        sendStatus(Stati::NODEVICEFOUND);
        return;
    }

    // Addresses are compared as exact texts.
    const std::string a = storedAddress();
    const std::string b = storedAddressB();
    int count = 0;
    bool foundA = false;
    if (a == MySharedObject::kNoDevice) {
        // With no address stored there is nothing to compare, so the channel setting stands in for
        // the count. foundA is set to keep this first contact from being taken for device B
        // standing in alone.
        count = so.kanal();
        foundA = true;
    } else {
        for (std::size_t i = 0; i < found.size(); ++i) {
            const std::string& id = found.at(i).get(kSystemID).asText();
            if (id == a) {
                ++count;
                foundA = true;
            }
            // A and B together give 2. B alone gives 1 with foundA still false, which leads to
            // evaluateOne(true).
            if (id == b) ++count;
        }
    }
    if (!foundA) so.setKanalswap(true);

    firstScanDone_ = true;
    if (count == 1)
        evaluateOne(!foundA);
    else if (count == 2)
        evaluateTwo();
    else
        sendStatus(Stati::SOMEDEVICEFOUND);
}

// One stored device in the list, or a first contact with one channel.
void service_sym_handler::evaluateOne(bool kanalswap) {
    auto& so = MySharedObject::getInstance();
    // An address already in use is kept and only an empty one is filled from the settings, so the
    // comparison with storedAddress() below can still detect a difference.
    if (macAdress_str.empty()) macAdress_str = kanalswap ? storedAddressB() : storedAddress();
    if (macAdress_str == MySharedObject::kNoDevice) {
        sendStatus(Stati::ONE00DEVICEFOUND);
    } else if (kanalswap) {
        // The word is recorded without the message that sendStatus would add; the connection
        // attempt follows directly.
        setStatus(Stati::ONEDEVICEFOUND);
        so.setModus(1);
        so.setRunmode(1);
        BLeConnect({storedAddressB()});
    } else if (!macAdress_B_str.empty()) {
        // An address for B is in use but one device was counted: the two-device modes are set and
        // the case is reported without connecting.
        so.setModus(2);
        so.setRunmode(2);
        sendStatus(Stati::NEWDEVICEFOUND);
    } else if (macAdress_str == storedAddress()) {
        setStatus(Stati::ONEDEVICEFOUND);
        // Read before setModus overwrites it, so the refresh message goes out only when the mode
        // really drops from 2 to 1.
        const bool wasTwo = so.modus() == 2;
        so.setModus(1);
        so.setRunmode(1);
        if (wasTwo) dispatch(kForMain, signalRecord(GUI, Value(AKTUALISIEREN)));
        BLeConnect({macAdress_str});
    } else {
        sendStatus(Stati::NEWDEVICEFOUND);
    }
    // Reached from every branch above, also from those that did not connect.
    dispatch(kForMain, signalRecord(blueToothStatus, Value(EIN_DEVICE_GEFUNDEN)));
}

// Both stored devices in the list, or a first contact with two channels.
void service_sym_handler::evaluateTwo() {
    auto& so = MySharedObject::getInstance();
    if (macAdress_str.empty()) macAdress_str = storedAddress();
    if (macAdress_B_str.empty()) macAdress_B_str = storedAddressB();
    if (macAdress_str == MySharedObject::kNoDevice) {
        sendStatus(Stati::ONE00DEVICEFOUND);
    } else if (macAdress_str == storedAddress() && macAdress_B_str == storedAddressB()) {
        setStatus(Stati::TWODEVICEFOUND);
        // The mirror of evaluateOne: the old mode is read first, and the refresh goes out only on
        // a change from 1 to 2.
        const bool wasOne = so.modus() == 1;
        so.setModus(2);
        so.setRunmode(2);
        if (wasOne) dispatch(kForMain, signalRecord(GUI, Value(AKTUALISIEREN)));
        BLeConnect({macAdress_str, macAdress_B_str});
    } else {
        sendStatus(Stati::NEWDEVICEFOUND);
    }
}

}  // namespace mivra
