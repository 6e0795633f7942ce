// Lifecycle: background and foreground, the back key and the quit question, the orderly
// exit through the connection screen, and the two reconnect actions of the scan screen and
// of error recovery.
#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/alert_sym.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "native/local_notification.h"
#include "platform/lifecycle.h"
#include "runtime/display/display_events.h"
#include "screens/dauer.h"
#include "screens/dyn_button_sym.h"
#include "screens/hilfe.h"
#include "screens/radar_sym.h"
#include "screens/small_controls.h"
#include "screens/willkommen_sym.h"
#include "service/service_sym.h"

namespace mivra {

namespace {
const std::string kBlankTitle = " ";

// How going to the background treats a programme-run status.
enum class Away { Nothing, CancelNotification, IdleNotification, StatusNotification };
struct AwayRow {
    // A pointer, not a copy: the table can then be built before the strings of Stati are
    // constructed, as the order of initialisation across source files is not fixed.
    const std::string* progStatus;
    Away action;
};
// A status without a row here falls to StatusNotification, the default set in onDeactivate. A new
// status that should stay silent therefore needs its own row with Away::Nothing.
const AwayRow kAway[] = {
    {&Stati::CLOSED, Away::Nothing},
    {&Stati::STOPOKAPPEND, Away::CancelNotification},
    {&Stati::STOPOK, Away::IdleNotification},
    {&Stati::XMLLOADED, Away::Nothing},
    {&Stati::XMLLOADERROR, Away::Nothing},
    {&Stati::INIT, Away::Nothing},
};
}  // namespace

void Main::onDeactivate() {
    auto& stati = Stati::getInstance();
    const std::string status = stati.progStatus();
    trace(tags::kOnDeactivate, "deactivate " + status);
    trace(tags::kOnDeactivate, osName());
    stati.setWindowStatus(Stati::APPBACKGROUND);
    Away action = Away::StatusNotification;
    for (const auto& row : kAway)
        if (status == *row.progStatus) action = row.action;
    // Stands in while no catalogue texts are loaded, so that sendNotification can take a
    // reference. It is static and outlives the call.
    static const ErrorStrings kNoTexts;
    const ErrorStrings& texts = myError ? *myError : kNoTexts;
    switch (action) {
        case Away::Nothing:
            break;
        case Away::CancelNotification:
            myLocalNotification->cancelLastNotification();
            break;
        case Away::IdleNotification: {
            std::string title = kBlankTitle;
            // With a label "Relax" and a duration text "20" the title becomes "Relax 20"; without
            // a pending programme or with an empty label it stays a single blank.
            const auto& running = service_mc->pending_mc;
            if (running && !running->hilfeLabelText.empty())
                title = running->hilfeLabelText + " " + running->dauer_mc()->dauerTxt()->text();
            myLocalNotification->sendNotification(title, Stati::STOPOK, Stati::STOPOK, texts);
            if (rssiTimer) rssiTimer->stop();
            // On iOS the connection is given up in the background while idle; onActivate is the
            // counterpart and scans again once the status is DISCONNECTED.
            if (osName() == OS_IOS) {
                service_mc->disconnectAndCloseBT();
                MySharedObject::getInstance().flushSO();
            }
            break;
        }
        case Away::StatusNotification:
            myLocalNotification->sendNotification(kBlankTitle, status, status, texts);
            break;
    }
}

// Undoes what onDeactivate did: the notification goes, and on iOS the scan starts again. The
// window status is set first, so the calls after it already see the app in the foreground.
void Main::onActivate() {
    auto& stati = Stati::getInstance();
    trace(tags::kOnActivate, "onActivate " + stati.progStatus());
    stati.setWindowStatus(Stati::APPFORGROUND);
    trace(tags::kOnActivate, osName());
    myLocalNotification->cancelLastNotification();
    if (stati.progStatus() == Stati::STOPOK && osName() == OS_IOS) {
        if (stati.blueToothStatus() == Stati::DISCONNECTED) {
            BTerror_mc->setVisible(false);
            reScanBut_mc->setVisible(false);
            radar_mc->startRadar();
            service_mc->BLTstartScan();
        }
    }
    // Tries a start asked for by a link. Without one checkStartMitParameter returns at once, and
    // it also waits if no measured values have arrived, so calling it on each activation does no
    // harm.
    if (stati.progStatus() == Stati::STOPOK || stati.progStatus() == Stati::XMLLOADED) checkStartMitParameter();
}

// True leaves the key to the system. The back key is consumed on every platform, but only Android
// gets the quit question.
bool Main::keyDown(int keyCode) {
    if (keyCode != KeyboardEvent::BACK) return true;
    trace(tags::kKeyDown, "Back Button");
    if (osName() == OS_ANDROID) stopAppend();
    return false;  // the system's default would leave the app
}

// Only asks; the answer comes back through stageFirstWord, where ENDAPPOK leads to downExit and
// ENDAPPCANCEL restores the saved screens and sets STOPOK. Without an alert to ask with, the app
// exits directly.
void Main::stopAppend() {
    trace(tags::kStopAppend);
    auto& stati = Stati::getInstance();
    if (alert_mc) {
        showAlert(gui(QUIT_QUESTION), true, true, false, ENDAPPOK, ENDAPPCANCEL);
        if (service_mc->visible()) {
            // Saved before the two fields are hidden, because restoreSysIDinStatus is called after
            // a cancel.
            service_mc->saveSysIDinStatus();
            service_mc->sysIDin_txt->setVisible(false);
            service_mc->sysIDin_B_txt->setVisible(false);
        }
        if (willkommen_mc && willkommen_mc->visible()) willkommen_mc->saveWillkommenStatus();
    } else {
        platform::Lifecycle::instance().exit();
    }
    // In this state the exit does not wait for the answer to the question.
    if (stati.blueToothStatus() == Stati::LISTELEER) platform::Lifecycle::instance().exit();
    // While the question is open, going to the background cancels the last notification instead of
    // sending one, as kAway lays down for this status.
    stati.setProgStatus(Stati::STOPOKAPPEND);
}

// Does nothing while either scanner is active. Otherwise it marks the end of the app before
// disconnecting; the process itself is left in stageWhole, when APP_ENDE arrives.
void Main::downExit() {
    trace(tags::kDownExit, "downExit");
    if (service_mc->isScannerActive() || service_mc->isScannerActive_B()) return;
    service_mc->setAppEndTrue();
    service_mc->disconnectAndCloseBT();
}

void Main::BTerror_mcHandler() {
    _BTerror_mcHandler(false);
    scanVisibleFalse();
    reScanBut_mc->setVisible(false);
}

// Error recovery passes true and goes through prepareStartReconnect; BTerror_mcHandler passes
// false and calls reKonnekt directly. Both first reset the reconnect timer, start the radar and
// hide the help page.
void Main::_BTerror_mcHandler(bool reconnect) {
    service_mc->resetRekonnektTimer();
    radar_mc->startRadar();
    hilfe_mc->setVisible(false);
    if (reconnect) {
        service_mc->prepareStartReconnect(true);
        return;
    }
    // bltScan takes the value of firstScan_bol and must be set before reKonnekt runs.
    if (firstScan_bol) {
        trace(tags::kBTerror, "bltScan->true  reKonnekt");
        service_mc->bltScan = true;
    } else {
        trace(tags::kBTerror, "bltScan->false  reKonnekt");
        service_mc->bltScan = false;
    }
    service_mc->reKonnekt();
}

// The recovery for 1.8 and 1.99999. Unlike downExit it does not call setAppEndTrue, as the app is
// meant to go on running.
void Main::BTerror_mcHandlerCloseBT() {
    service_mc->resetRekonnektTimer();
    radar_mc->startRadar();
    hilfe_mc->setVisible(false);
    service_mc->closeBTohneAppClose();
}

}  // namespace mivra
