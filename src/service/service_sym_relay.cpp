// The relay: every message of the device hub and of the running button's X mark reaches the
// controller through here, device answers through the interpreter first.
//
// The rows below mirror the relay's tables: per channel, a key and the values a row takes
// (none: any value), in the order they are tried. A row that gives a new value sends a copy
// of the record; the hub's record is never changed.

#include <functional>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/events/bluetooth_event.h"
#include "screens/dyn_button_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/small_controls.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"

namespace mivra {

namespace {

using H = service_sym_handler;
constexpr const char* kTag = "60.133 service_sym_package service_sym.handleSignalSender";
// The Bluetooth extension's reason when the notifications of the command characteristic could
// not be set up (in the `error` field of its notify error record).
const std::string kServiceError = "SERVICE_ERROR";

Value withValue(const Value& record, const std::string& value) {
    Value copy = record.deepCopy();
    copy.set("value", Value(value));
    return copy;
}

struct Row {
    std::string key;
    std::vector<std::string> values;  // empty: any value
    std::function<void(service_sym&, const Value&)> act;
};

bool matches(const Row& r, const std::string& key, const Value& value) {
    if (r.key != key) return false;
    if (r.values.empty()) return true;
    const std::string v = value.toString();
    for (const auto& w : r.values)
        if (w == v) return true;
    return false;
}

}  // namespace

void service_sym::handleSignalSender(const std::string& channel, const Value& record) {
    trace(kTag, channel);
    if (channel == H::kServiceSym) {
        relayServiceSym(record);
    } else if (channel == H::kForMain) {
        relayForMain(record);
    } else if (channel == exit_sym::kChannel) {
        dispatch(H::kForMain, record);
    } else if (channel == H::kErrorhandler) {
        dispatch(H::kErrorhandler, record);
    }
}

void service_sym::relayServiceSym(const Value& record) {
    static const std::vector<Row> rows = {
        {H::blueToothStatus,
         {H::ONE00DEVICEFOUND, H::NEWDEVICEFOUND, Stati::TWODEVICEFOUND, H::SOMEDEVICEFOUND},
         [](service_sym& s, const Value& r) {
             s.trace(kTag, r.get("value").toString());
             s.setVisible(true);
             s.allObjectsVisibleFalse();
             s.makeBinvisible();
         }},
        {H::blueToothStatus, {H::LISTELEER},
         [](service_sym& s, const Value& r) { s.dispatch(H::kForMain, withValue(r, LISTE_LEER)); }},
        {H::blueToothStatus, {}, [](service_sym&, const Value&) {}},
        {H::SCANSTATEHANDLER, {H::SCANSTOPPED},
         [](service_sym& s, const Value& r) {
             s.mivraBack_mc->setVisible(false);
             s.mivraQRBack_mc->setVisible(false);
             s.dispatch(H::kForMain, withValue(r, SCAN_GESTOPPT));
         }},
        {H::SCANSTATEHANDLER, {H::SCANSTARTED},
         [](service_sym& s, const Value& r) { s.dispatch(H::kForMain, withValue(r, SCAN_GESTARTET)); }},
        {H::STARTGENERATOR, {}, [](service_sym& s, const Value& r) { s.interpretString(r); }},
        {H::WEITERGENERATOR, {}, [](service_sym& s, const Value& r) { s.interpretString(r); }},
        {H::HALTGENERATOR, {}, [](service_sym& s, const Value& r) { s.interpretString(r); }},
        {H::STOPGENERATOR, {}, [](service_sym& s, const Value& r) { s.interpretString(r); }},
        {H::READMESSWERTE, {}, [](service_sym& s, const Value& r) { s.interpretString(r); }},
        {H::INKREMENTANTWORT, {}, [](service_sym& s, const Value& r) { s.interpretString(r); }},
        {H::DEKREMENTANTWORT, {}, [](service_sym& s, const Value& r) { s.interpretString(r); }},
        {H::PENDING, {},
         [](service_sym& s, const Value& r) {
             if (!s.pending_mc) return;
             if (r.get("value").truthy())
                 s.pending_mc->pendingON();
             else
                 s.pending_mc->pendingOFF();
         }},
        {H::SEQUENZRUNNING, {},
         [](service_sym& s, const Value& r) { s.sequenzRunning = r.get("value").truthy(); }},
        {H::BLEERRORS, {H::DISCONNECTANDCLOSE, device::RECONNECTONERROR},
         [](service_sym& s, const Value& r) {
             s.trace(kTag, "BLEERRORS->" + r.get("value").toString() + "  Close ausf\xC3\xBChren");
             s.shouldClose = true;
             s.myservice_sym_handler.BLeClose();
         }},
        {H::BLEERRORS, {device::DISCONNECT},
         [](service_sym& s, const Value& r) {
             s.trace(kTag, "BLEERRORS->DISCONNECT");
             if (!s.BLTisenabled()) s.dispatch(CHANNEL_FROM_SERVICE_SYM, r);
         }},
        {H::BLEERRORS, {H::NOTENABLED},
         [](service_sym& s, const Value& r) {
             s.trace(kTag, "BLEERRORS->NOTENABLED");
             s.dispatch(CHANNEL_FROM_SERVICE_SYM, r);
         }},
        // The Bluetooth extension could not start: the controller hears it as it hears the
        // adapter switched off.
        {H::BLEERRORS, {H::ANEINITNOK},
         [](service_sym& s, const Value& r) {
             s.trace(kTag, "BLEERRORS->ANEINITNOK");
             s.dispatch(CHANNEL_FROM_SERVICE_SYM, r);
         }},
        {H::DEVICESTATUS, {H::DISCONNECTANDCLOSE},
         [](service_sym& s, const Value&) {
             if (!s.shouldClose) return;
             s.trace(kTag, "DEVICESTATUS->DISCONNECTANDCLOSE  Close ausf\xC3\xBChren");
             s.shouldClose = false;
             s.myservice_sym_handler.BLeClose();
         }},
        {H::DEVICESTATUS, {H::GATT_CLOSED}, [](service_sym& s, const Value& r) { s.closingSteps(r); }},
    };
    const std::string key = record.get("key").toString();
    const Value value = record.get("value");
    for (const auto& row : rows)
        if (matches(row, key, value)) {
            row.act(*this, record);
            return;
        }
}

void service_sym::closingSteps(Value record) {
    trace(kTag, "Gatt wurde geschlossen");
    // The link is closed: a close request still standing is met, and must not close the link
    // of a device connected later.
    shouldClose = false;
    dispatch(CHANNEL_FROM_SERVICE_SYM, withValue(record, BT_CLOSE));
    // A settings reset asked for with "SO_CLEAR_PRE" finishes when the link has closed, whether
    // or not the app is ending; only an ending app hears "App Ende".
    if (soClearPre) {
        finishSettingsReset();
        return;
    }
    if (appEnd) dispatch(CHANNEL_FROM_SERVICE_SYM, withValue(record, APP_ENDE));
}

void service_sym::finishSettingsReset() {
    soClearPre = false;
    if (mySO_sprite) mySO_sprite->clearSO();
}

void service_sym::relayForMain(const Value& record) {
    const std::string key = record.get("key").toString();
    if (key == H::BLEERRORS_OBJ) {
        const Value err = record.get("value");
        const std::string type = err.get("type").toString(), error = err.get("error").toString();
        trace(kTag, "BLEERRORS_OBJ: " + type + " " + error);
        dispatch(H::kForMain, record);
        if (type == BluetoothDataEvent::CHARACTERISTICREADNOTIFY_ERROR && error == kServiceError) {
            disconnectAndCloseBT();
            shouldClose = true;
        }
        return;
    }
    if (key == H::GATT && record.get("value").toString() == H::GATT_DISCONNECTED) {
        if (MySharedObject::getInstance().modus() == 2) myservice_sym_handler.BLeDisconnect(modeList());
        if (buttonExists) {
            killPendingMC();
            Stati::getInstance().setAppStatus(Stati::STOP);
        }
    }
    dispatch(H::kForMain, record);
}

}  // namespace mivra
