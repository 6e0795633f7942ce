// The menu and the back navigation: the menu's rows turned into the screens they open, the
// back button by the app's status, the therapist hint on arrival at a gallery page, and the
// taps of the scan screen's question buttons and of the Bluetooth-off button.
#include <cstdlib>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/app_events.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "platform/app_invocations.h"
#include "runtime/display/display_events.h"
#include "runtime/display/stage.h"
#include "screens/first_pages.h"
#include "screens/header_sym.h"
#include "screens/image_holder_sym.h"
#include "screens/info_block_sym.h"
#include "screens/scroller_sym.h"
#include "screens/kontakt_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/navy_sym.h"
#include "screens/new_navi_sym.h"
#include "screens/prnr_feedback_sym.h"
#include "screens/radar_sym.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "screens/willkommen_sym.h"
#include "service/service_sym.h"

namespace mivra {

namespace {
constexpr const char* kBleOffQuestionKey = "MivraBluetoothAbschalten";
constexpr const char* kHintTag = "Main";
// Page aliases whose pages carry the therapist hint.
constexpr const char* kTherapistPageWords[] = {"mivra_therapist", "Therapeuten Programme"};

// A text that is no whole number reads as 0.
int wholeNumber(const std::string& text) {
    // strtol stops at the first character it cannot read, so "12" gives 12, while "12a" and ""
    // give 0. Where 0 is also a real row, the caller has to tell the two apart, as the information
    // rows do.
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return (end && *end == '\0' && !text.empty()) ? static_cast<int>(v) : 0;
}

// The rows of the information list: job or text screen, with their label and body keys.
struct InfoRow {
    const std::string* status;
    bool document;         // opened through the web and document screen
    bool keepsList;        // the information list stays beneath
    const char* labelKey;  // text screens only
    const char* bodyKey;
    std::shared_ptr<kontakt_sym> Main::*screen;
};
// The position in this table is the row number sent by the information list, so "3" opens the
// Datenschutz screen, and a new order here has to match the list. Document rows can leave the keys
// and the screen null because their branch does not read them.
const InfoRow kInfoRows[] = {
    {&Stati::BEDIENUNGSANLEITUNG, true, false, nullptr, nullptr, nullptr},
    {&Stati::HANDBUCH, true, false, nullptr, nullptr, nullptr},
    {&Stati::WEBSEITE, true, true, nullptr, nullptr, nullptr},
    {&Stati::DATENSCHUTZ, false, false, "Datenschutz Label", "Datenschutzerklärung", &Main::datenschutz_mc},
    {&Stati::KONTAKT, false, false, "Kontakt Label", "Kontakt Basis", &Main::kontakt_mc},
    {&Stati::IMPRESSUM, false, false, "Impressum Label", "Impressum Basis", &Main::impressum_mc},
};
}  // namespace

void Main::listenNavigation() {
    const auto alive = alive_;
    dataEventId_ = addEventListener(myDataEvent::TYPE, [this](Event& e) {
        if (auto* d = dynamic_cast<myDataEvent*>(&e)) interpretDataEvent(d->befehl, d->data);
    });
    swipeId_ = addEventListener(GestureEvent::SWIPE, [this](Event& e) {
        if (auto* g = dynamic_cast<GestureEvent*>(&e)) fl_SwipeToGoToNextPreviousFrame(g->offsetX, g->offsetY);
    });
    if (rssiTimer) rssiTimer->tick.add(this, [this](int) { updateRssihandler(); });
    // The invocation source is one shared instance that can outlive this Main, so the callback
    // holds its own copy of the alive flag and tests it before it touches the object.
    invokeId_ = platform::AppInvocations::instance().addListener([this, alive](const auto& arguments) {
        if (*alive) onInvoke(arguments);
    });
}

void Main::wireNavigation() {
    // Taking the click listener off before adding it keeps a repeated call from running a handler
    // twice per click. Null controls are skipped.
    const auto wire = [this](const std::shared_ptr<DisplayObject>& o, void (Main::*handler)()) {
        if (!o) return;
        o->removeEventListener(MouseEvent::CLICK, this);
        o->addEventListener(MouseEvent::CLICK, this, [this, handler](Event&) { (this->*handler)(); });
    };
    wire(backToNewNavi_mc, &Main::backToNewNavi_mcHandler);
    wire(bleStopButton, &Main::bleStopButton_mcHandler);
    wire(reScanBut_mc, &Main::reScanBut_mcHandler);
    wire(habenMivraBut_mc, &Main::habenMivraHandler);
    wire(interessiertBut_mc, &Main::interessiertMivraHandler);
}

// ---- the menu's rows

void Main::interpretDataEvent(const std::string& befehl, const std::string& data) {
    trace(tags::kInterpretDataEvent, befehl + " " + data);
    auto& stati = Stati::getInstance();
    // The event name is the list's name followed by the kind of click. The information list sends
    // the fixed-row kind too, so the list part of the name is what separates infoRow from fixRow.
    const std::string pageRow = std::string(menu::kMainList) + menu::kRowClicked;
    const std::string fixRow = std::string(menu::kMainList) + menu::kFixRowClicked;
    const std::string infoRow = std::string(menu::kInfoList) + menu::kFixRowClicked;
    if (befehl == service_sym::CONNECTBUTTON) {
        stati.setAppStatus(Stati::HAVEVALIDADRESS);
        if (meineProgramme) meineProgramme->startReadXMLFile(data);
        hideIf(newNavi_mc);
    } else if (befehl == pageRow) {
        dropHeldRequest();  // a settings or therapist request still waiting opens nowhere else
        // NAVIQUER lets allButtonsVisible_reduced hide far buttons during a slide; under another
        // status it returns at once.
        stati.setAppStatus(Stati::NAVIQUER);
        trace(tags::kInterpretDataEvent, pageRow + data);
        // Rows count from 0 and pages from 1, so row "2" opens page 3. Text that is not a number
        // ends up on page 1.
        const int page = wholeNumber(data) + 1;
        moveGalleryToSeite(page);
        if (navigation_mc) navigation_mc->setnavyIndicator(page, totalGalleryItems);
        newNavyVisibleFalse();
        galleryVisibleTrue();
        navigationVisibleTrue();
        hideIf(therapeuthenTan_mc);
        hideIf(willkommen_mc);
        if (rssiTimer) rssiTimer->start();
    } else if (befehl == fixRow) {
        Second_fixRowClickedVisibilities();  // the fixed rows hide the same screens first
        // With a connection, rows 0 and 1 note the request in the semaphore status and read a
        // random value from the device before a screen opens; aktualisiereGUI ends by serving such
        // a request. Without a connection there is no answer to wait for, so the row is acted on
        // at once.
        const bool connected = stati.socketStatus() == Stati::CONNECTED;
        if (data == "0") {
            if (connected) {
                stati.setSemaphoreStatus(Stati::RNDTHERAPEUT);
                service_mc->readRandomData();
            } else {
                stati.setSemaphoreStatus(Stati::RNDTHERAPEUT);
                serveHeldRequest();
            }
        } else if (data == "1") {
            if (connected) {
                stati.setSemaphoreStatus(Stati::RNDEINSTELLUNGEN);
                service_mc->readRandomData();
            } else {
                openSettingsFromMenu();
            }
        } else if (data == "2") {
            if (rssiTimer) rssiTimer->stop();
            stati.setAppStatus(Stati::INFORMATIONEN);
            backToInformation();
        }
    } else if (befehl == infoRow) {
        const int i = wholeNumber(data);
        // The comparison with to_string rejects text that wholeNumber turned into 0, so "abc" or
        // "" does not open row 0. Forms such as "03" are refused as well.
        if (i < 0 || i >= static_cast<int>(std::size(kInfoRows)) || (data != std::to_string(i))) return;
        const InfoRow& row = kInfoRows[i];
        if (!row.keepsList) Second_fixRowClickedVisibilities();
        stati.setAppStatus(*row.status);
        if (row.document) {
            willkommen_mc->setVisible(true);
            willkommen_mc->aktualTexte(myError);
            willkommen_mc->buttonsOn(*row.status, "", version_arr);
        } else {
            const auto& screen = this->*row.screen;
            screen->setLabel(gui(row.labelKey));
            screen->setText(gui(row.bodyKey));
            screen->setVisible(true);
            raiseScreen(screen);
        }
    }
}

// Opens the settings through the toggle doBtLeService, which can also refuse. The dialog's
// visibility afterwards is therefore the sign of whether it opened.
void Main::openSettingsFromMenu() {
    soMain_mc->setVisible(false);  // hidden, so the toggle opens it
    if (rssiTimer) rssiTimer->stop();
    Stati::getInstance().setAppStatus(Stati::EINSTELLUNGEN);
    doBtLeService();
    // Refused while a programme is pending: the back button stays, back leads home.
    if (soMain_mc->visible()) hideIf(backToNewNavi_mc);
}

void Main::raiseScreen(const std::shared_ptr<DisplayObject>& screen) {
    // Above the start logo's card, which stays behind the menu, and below the back button;
    // alerts raise themselves.
    if (screen && screen->parent() == this) setChildIndex(screen, numChildren() - 1);
    // Moved last, the back button takes the top index and the screen ends up just beneath it. The
    // parent tests are needed because an index can be set for a child of this container only.
    if (backToNewNavi_mc && backToNewNavi_mc->parent() == this) setChildIndex(backToNewNavi_mc, numChildren() - 1);
}

void Main::Second_fixRowClickedVisibilities() {
    trace(tags::kSecondFixRow);
    hideIf(therapeuthenTan_mc);
    hideIf(willkommen_mc);
    newNavyVisibleFalse();
    galleryVisibleFalse();
    navigationVisibleFalse();
    hideIf(header_mc);
    hideIf(bleStopButton);
}

// ---- back

void Main::backToNewNavi_mcHandler() {
    trace(tags::kBackHandler);
    dropHeldRequest();  // the user leaves: a request still waiting opens nowhere else
    // The way back is a method of its own so that aktualisiereGUI can use it without dropping a
    // waiting request, which it still has to serve at its end.
    _backToNewNavy();
}

// Picks the way back from the app status. The information list returns to the main list, an
// information screen to the information list, and a web page over a halted programme to what lies
// beneath; other states fall to the default part, the menu.
void Main::_backToNewNavy() {
    auto& stati = Stati::getInstance();
    const std::string status = stati.appStatus();
    trace(tags::kBackToNewNavy, "backToNewNavi_mcHandler " + status);
    if (status == Stati::INFORMATIONEN) {
        stati.setAppStatus(Stati::NAVINEW);
        if (newNavi_mc) {
            newNavi_mc->scroller2_mc()->setVisible(false);
            newNavi_mc->infoBlock_mc()->setVisible(false);
            newNavi_mc->scroller1_mc()->setVisible(true);
        }
        if (header_mc) header_mc->setVisible(true);
        hideIf(backToNewNavi_mc);
        hideIf(bleStopButton);
        return;
    }
    // Leaving either manual puts the stage back to portrait, top alignment and automatic turning.
    // There is no return here, because the next test handles the way back for all information
    // screens.
    if (status == Stati::BEDIENUNGSANLEITUNG || status == Stati::HANDBUCH) {
        if (auto* s = dynamic_cast<Stage*>(stage())) {
            s->settings().aspectRatio = stage_aspect::PORTRAIT;
            s->settings().align = stage_align::TOP;
            s->settings().autoOrients = true;
        }
    }
    if (status == Stati::BEDIENUNGSANLEITUNG || status == Stati::HANDBUCH || status == Stati::WEBSEITE ||
        status == Stati::DATENSCHUTZ || status == Stati::KONTAKT || status == Stati::IMPRESSUM) {
        hideIf(willkommen_mc);
        backToInformation();
        return;
    }
    // The web screen lies over a halted programme. It goes together with the back button, and the
    // status stays PAUSEOK, so the menu does not replace the halted programme's view.
    if (status == Stati::PAUSEOK && willkommen_mc && willkommen_mc->visible()) {
        willkommen_mc->setVisible(false);
        willkommen_mc->webOFF();
        hideIf(backToNewNavi_mc);
        return;
    }
    trace(tags::kBackToNewNavy, "(default)Appstatus:" + status);
    newNavyVisibleTrue();
    stati.setAppStatus(Stati::NAVINEW);
    if (newNavi_mc) {
        newNavi_mc->scroller1_mc()->setVisible(true);
        newNavi_mc->scroller2_mc()->setVisible(false);
        newNavi_mc->infoBlock_mc()->setVisible(false);
    }
    hideIf(kontakt_mc);
    hideIf(impressum_mc);
    hideIf(therapeuthenTan_mc);
    // Emptying the stored programme text matters for later: on the next idle report
    // aktualisiereGUI finds no text and goes to the menu instead of the programme's gallery page.
    if (prnrFeedback_mc && prnrFeedback_mc->visible()) {
        prnrFeedback_mc->setVisible(false);
        prnrFeedback_mc->stopSound();
        MySharedObject::getInstance().setProgrammString("");
    }
    hideIf(datenschutz_mc);
    hideIf(disclaimer_mc);
    galleryVisibleFalse();
    hideIf(loading_mc);
    hideIf(backToNewNavi_mc);
    if (willkommen_mc && willkommen_mc->visible()) {
        willkommen_mc->webOFF();
        willkommen_mc->setVisible(false);
    }
    if (header_mc) header_mc->setVisible(true);
    if (Listeleer && firstScan_bol) {
        // A user without a device lands in the settings, where a new device can be searched.
        doBtLeService();
        // The default part above has just shown the menu and the header, so both are hidden again
        // here.
        newNavyVisibleFalse();
        hideIf(disclaimer_mc);
        navigationVisibleFalse();
        hideIf(header_mc);
        hideIf(bleStopButton);
        galleryVisibleFalse();
    }
}

// ---- the therapist hint

void Main::zeigeHinweistext(int page) {
    // Without a loaded catalogue the alias is empty, matches no word and gives no hint. A word may
    // stand anywhere in the alias, so "mivra_therapist_2" would match too.
    const std::string alias = meineProgramme ? meineProgramme->getSeitenAliasByNumber(std::to_string(page)) : "";
    bool therapistPage = false;
    for (const char* word : kTherapistPageWords)
        if (alias.find(word) != std::string::npos) therapistPage = true;
    if (!therapistPage) return;
    // A result equal to the key means that there is no hint text; without this test the user would
    // see the bare key.
    const std::string text = gui(THERAPIST_HINT_KEY);
    if (text == THERAPIST_HINT_KEY) {
        trace(kHintTag, "kein Hinweistext vorhanden");
        return;
    }
    showAlert(text, true, false, false, "", "", "");
}

// ---- the scan screen's buttons and the Bluetooth-off button

void Main::habenMivraHandler() {
    trace(tags::kHabenMivra);
    habenMivraBeantwortet = true;
    showEmptyScanButtons();
}

void Main::showEmptyScanButtons() {
    // Once the user said they have a Mivra: the rescan and Bluetooth-help buttons under the
    // radar's title; before that the two questions.
    reScanBut_mc->setVisible(habenMivraBeantwortet);
    BTerror_mc->setVisible(habenMivraBeantwortet);
    habenMivraBut_mc->setVisible(!habenMivraBeantwortet);
    interessiertBut_mc->setVisible(!habenMivraBeantwortet);
    if (habenMivraBeantwortet) radar_mc->setTexte(gui(radar_sym::kTitleKey));
}

void Main::interessiertMivraHandler() {
    trace(tags::kInteressiert);
    // This is the status of the information list's website row, so back from here leads to the
    // information list, not to the scan screen.
    Stati::getInstance().setAppStatus(Stati::WEBSEITE);
    willkommen_mc->setVisible(true);
    willkommen_mc->aktualTexte(myError);
    willkommen_mc->buttonsOn(Stati::WEBSEITE, "", version_arr);
}

void Main::reScanBut_mcHandler() {
    trace(tags::kReScanBut, "reScanBut_mcHandler");
    rescanBT();
}

void Main::rescanBT() {
    trace(tags::kRescanBT);
    reScanBut_mc->setVisible(false);
    service_mc->interpretString(Value(service_sym::WORD_RESCAN_AGAIN));
    // This is the lock that a slide uses: swipes are ignored from here until sliding is cleared,
    // for instance by moveGalleryToSeite.
    sliding = true;
    radar_mc->startRadar();
}

// If the service allows the disconnect, the user is asked first, with BLESTOP_OK and
// BLESTOP_CANCEL as the possible answers. If not, no question appears and CONFIG_BLESWITCH_NOK is
// handed straight to interpretStringEvent.
void Main::bleStopButton_mcHandler() {
    if (service_mc->checkCanMivraBleDisconnect()) {
        showAlert(gui(kBleOffQuestionKey), true, true, false, BLESTOP_OK, BLESTOP_CANCEL);
        return;
    }
    interpretStringEvent(Value::record({{"value", Value(CONFIG_BLESWITCH_NOK)}}));
}

}  // namespace mivra
