// Programme transfer and direct start, and the link operations that concern no programme.

#include <algorithm>

#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "device/bluetooth_core.h"
#include "device/frame.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"
#include "screens/dyn_button_sym.h"

namespace mivra {

namespace {

constexpr int kMinutesByte = 9;
constexpr int kProgrammByte = parameter_offset::kProgLow;
constexpr int kProgHighByte = parameter_offset::kProgHighNibble;
constexpr int kStepsLowByte = parameter_offset::kStepsLow;
constexpr int kStepsHighByte = parameter_offset::kStepsHigh;

int secondsOf(const std::array<int, 20>& row) { return 60 * row[kMinutesByte]; }

// Completes the copy of a row with its step count and full programme number; the step-count
// bytes also go back into the caller's row. False (nothing written) when the programme number
// or the step count does not fit the frame.
bool pack(std::array<int, 20>& copy, std::array<int, 20>& callers, int steps) {
    const int p = copy[kProgrammByte];
    if (p < 0 || p >= (1 << service_sym::kProgrammBits) || steps < 0 || steps >= (1 << service_sym::kStepBits)) {
        UserTrace::getInstance().print("60.20 service_sym_package service_sym.writeParameterAndSend",
                                       Value("refused: programme " + std::to_string(p) + ", steps " +
                                             std::to_string(steps) + " do not fit the frame"));
        return false;
    }
    copy[kStepsLowByte] = callers[kStepsLowByte] = steps % 256;
    copy[kStepsHighByte] = callers[kStepsHighByte] = steps / 256;
    copy[kProgrammByte] = p & 0xFF;
    copy[kProgHighByte] = ((p & 0xFF00) / 256) * 16 | (copy[kProgHighByte] & 0x0F);
    return true;
}

}  // namespace

void service_sym::startDirect(const std::array<int, 20>& row, const std::shared_ptr<dynButton_sym>& button) {
    trace("60.131 service_sym_package service_sym.startDirect");
    if (button) _setPendingMC(button);
    _anwendungsDauer = secondsOf(row);
    if (pending_mc) pending_mc->pendingON();
    myservice_sym_handler.GeneratorStart(runList());
}

bool service_sym::writeParameterAndSend(std::array<int, 20>& rowA, std::array<int, 20>* rowB,
                                        const std::shared_ptr<dynButton_sym>& button, bool sequenz) {
    trace("60.20 service_sym_package service_sym.writeParameterAndSend");
    std::array<int, 20> a = rowA;
    if (button) _setPendingMC(button);
    _anwendungsDauer = secondsOf(a);
    // Without the sequence mark the programme has no steps to upload: it goes out with a step
    // count of 0, and the device starts its generator on the answer.
    auto stepsOf = [&](int programme) {
        return sequenz ? catalogue().getSequenceByIndex(programme).declaredCount : 0;
    };
    const int stepsA = stepsOf(a[kProgrammByte]);
    const int runmode = MySharedObject::getInstance().runmode();
    if (runmode == 1) {
        if (!pack(a, rowA, stepsA)) return false;
        myservice_sym_handler.numMaxSteps = stepsA;
        myservice_sym_handler.writeParameterAndSend(runList(), {frameFromEntries(a)});
    } else if (runmode == 2) {
        std::array<int, 20>& callersB = rowB ? *rowB : rowA;
        std::array<int, 20> b = callersB;
        const int stepsB = stepsOf(b[kProgrammByte]);
        // Both rows are checked before either is packed or sent.
        std::array<int, 20> checkA = a, checkB = b, scratch{};
        if (!pack(checkA, scratch, stepsA) || !pack(checkB, scratch, stepsB)) return false;
        pack(a, rowA, stepsA);
        pack(b, callersB, stepsB);
        myservice_sym_handler.numMaxSteps = std::max(stepsA, stepsB);
        myservice_sym_handler.writeParameterAndSend(modeList(), {frameFromEntries(a), frameFromEntries(b)});
    }
    return true;
}

void service_sym::startTimer(int runs) {
    trace("60.28 service_sym_package service_sym.startTimer", std::to_string(runs));
    myservice_sym_handler.SetMesswerteTimerAndStart(runs);
}

void service_sym::BLTstartScan() {
    trace("60.39 service_sym_package service_sym.BLTstartScan");
    mivraBack_mc->setVisible(false);
    mivraQRBack_mc->setVisible(false);
    myservice_sym_handler.BLeStartScan();
}

void service_sym::BLTEnable() { myservice_sym_handler.BLeEnable(); }
void service_sym::BLTIntentEnable() { myservice_sym_handler.BLeIntentEnable(); }
bool service_sym::BLTisenabled() const { return bluetoothCore::getInstance().isEnabled(); }

void service_sym::reKonnekt() {
    trace("60.18 service_sym_package service_sym.reKonnekt");
    myservice_sym_handler.reKonnekt(bltScan);
}

void service_sym::resetRekonnektTimer() {
    trace("60.19 service_sym_package service_sym.resetRekonnektTimer");
    anzahlReconnects = 0;
}

void service_sym::closeBTohneAppClose() {
    trace("60.118 service_sym_package service_sym.closeBTohneAppClose");
    shouldClose = true;
    appEnd = false;
    myservice_sym_handler.BLeClose();
    Stati::getInstance().setBlueToothStatus(Stati::CLOSE);
}

void service_sym::setAppEndTrue() {
    trace("60.119 service_sym_package service_sym.setAppEndTrue");
    appEnd = true;
}

void service_sym::disconnectAndCloseBT() {
    // Without a link to take down no close report comes: a settings reset finishes now.
    if (!takeDownLink() && soClearPre) finishSettingsReset();
    if (appEnd) dispatch(service_sym_handler::kForMain, signalRecord(KEY_FORMAIN, Value(APP_ENDE)));
}

bool service_sym::takeDownLink() {
    // The close request stands before the devices are asked: their accepted disconnect is
    // reported while they are asked, and it is what closes the link (no later report comes).
    shouldClose = true;
    myservice_sym_handler.BLeDisconnect(modeList());
    if (!shouldClose) return true;
    // No device took the disconnect, so no report will meet the request.
    shouldClose = false;
    for (const auto& address : modeList())
        if (const device* d = myservice_sym_handler.ArrayDevices(address); d && d->DeviceInfo.connected) {
            // The core refused to disconnect a connected device: its link is closed at once.
            myservice_sym_handler.BLeClose();
            return true;
        }
    // No device of the mode is connected: there is no link to close, and a request left
    // standing would close the link of a device connected later.
    return false;
}

std::vector<double> service_sym::getRSSI() {
    trace("60.8 service_sym_package service_sym.getRSSI");
    return myservice_sym_handler.getRSSI(modeList());
}

double service_sym::getRSSIAt(const std::string& address) {
    trace("60.130 service_sym_package service_sym.getRSSIAt", address);
    const auto values = myservice_sym_handler.getRSSI({address});
    return values.empty() ? 0 : values.front();
}

}  // namespace mivra
