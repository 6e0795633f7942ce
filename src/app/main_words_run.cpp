// The interpreter's words of a programme run: the step upload (stage 1), the intensity and
// page buttons, the version report, the scan and location answers and the closed Bluetooth
// link (stage 2), the page catch-up (stage 4), and the connection, the programme dialog, the
// Bluetooth-off answers and the document screen's exit (stage 5). Each stage is a table of
// words and actions, tried in the order the interpreter's entry gives.
#include <cstdlib>
#include <functional>
#include <utility>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/alert_sym.h"
#include "core/stati.h"
#include "native/local_notification.h"
#include "native/location.h"
#include "platform/lifecycle.h"
#include "screens/first_pages.h"
#include "screens/header_sym.h"
#include "screens/hilfe.h"
#include "screens/image_holder_sym.h"
#include "screens/intensitaet.h"
#include "screens/kontakt_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/navy_sym.h"
#include "screens/info_block_sym.h"
#include "screens/new_navi_sym.h"
#include "screens/scroller_sym.h"
#include "screens/prnr_feedback_sym.h"
#include "screens/radar_sym.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "screens/willkommen_sym.h"
#include "service/compliance_record.h"
#include "service/service_sym.h"
#include "device/device.h"
#include "service/service_sym_handler.h"
#include "runtime/text.h"

namespace mivra {

namespace {
using Hub = service_sym_handler;

// Text key for the radar message that connectionLost shows after a disconnect the user asked for.
constexpr const char* kChipOffKey = "MivraBluetoothChipOff";
// Generator firmware from which two devices can run one programme together.
constexpr int kTwoDeviceFirmware = 217;

// Splits at single spaces; runFirstWords takes the first part as the word and hands the whole list
// to the action.
std::vector<std::string> words(const std::string& text) { return text::split(text, " "); }

// Reads the number behind the first exclamation mark: "abc!12" gives 12. Without a mark, or
// without digits right after it, the result is 0.
int numberAfterBang(const std::string& text) {
    const auto at = text.find('!');
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 1);
}

}  // namespace

// ---------------------------------------------------------------- stage 1: the step upload

void Main::stageStepping(const std::string& text) {
    // Without an exclamation mark, find returns npos and the whole text becomes the word, which
    // lets the plain stop word match too.
    const std::string word = text.substr(0, text.find('!'));
    using Action = std::function<void(Main&, int)>;
    // Built once, on the first call. The actions capture nothing and receive Main as an argument,
    // so the static table holds no pointer to a particular object. The Hub constants lose their
    // last character because the word to compare was cut before the mark.
    static const std::vector<std::pair<std::string, Action>> kWords = {
        {Hub::START_STEPPING.substr(0, Hub::START_STEPPING.size() - 1),
         [](Main& m, int n) {
             m.anzahlSteps = n;
             m.trace(tags::kInterpret, "anzahlSteps: " + std::to_string(n));
             m.stepping_mc->setVisible(true);
             m.service_mc->setVisible(false);
             hideIf(m.backToNewNavi_mc);
             // The count has to be stored before this line, which passes it on as the number of
             // steps to expect.
             m.stepping_mc->startStepping(m.anzahlSteps);
             m.service_mc->setSteppingStart();
         }},
        {Hub::STEPPING_TEXT.substr(0, Hub::STEPPING_TEXT.size() - 1),
         [](Main& m, int n) {
             m.stepNr = n;
             // The message's step number is passed on less one, so step 3 becomes 2. The end word
             // below passes its number unchanged.
             m.stepping_mc->stepping(m.stepNr - 1);
         }},
        {Hub::STEPPING_ENDE.substr(0, Hub::STEPPING_ENDE.size() - 1),
         [](Main& m, int n) {
             m.stepNr = n;
             m.stepping_mc->steppingEnde(m.stepNr);
             m.stepping_mc->setVisible(false);
         }},
        {stepping_sym::kStopWord,
         [](Main& m, int) {
             // Undoes the start of the upload: the service screen leaves its stepping state, the
             // step display goes, the parameters of the app link are emptied and the back button
             // returns.
             m.service_mc->setSteppingEnde();
             m.stepping_mc->setVisible(false);
             Stati::getInstance().setProgOrigin("");
             m.invokeParameterObject = Value::record({});
             if (m.backToNewNavi_mc) m.backToNewNavi_mc->setVisible(true);
             // Ends the keep-awake mode that main_continue switched on.
             platform::Lifecycle::instance().setSystemIdleMode(platform::idle::NORMAL);
         }},
    };
    // The actions use stepping_mc without a test, so without it the whole stage is skipped, the
    // stop word included.
    if (!stepping_mc) return;
    for (const auto& [w, action] : kWords)
        if (word == w) action(*this, numberAfterBang(text));
}

// ---------------------------------------------------------------- stage 2: whole texts of the run

void Main::runWholeWords(const std::string& text) {
    using Action = std::function<void(Main&)>;
    // Here the complete text has to equal the entry, whereas runFirstWords compares the first word
    // alone. The page buttons are limited by their own conditions, so pageMove is not given a page
    // below 1 or beyond the last by the relative moves.
    static const std::vector<std::pair<std::string, Action>> kWords = {
        {intensitaet::kPlus, [](Main& m) { m.service_mc->interpretString(Value(std::string(intensitaet::kPlus))); }},
        {intensitaet::kMinus, [](Main& m) { m.service_mc->interpretString(Value(std::string(intensitaet::kMinus))); }},
        {"one_but", [](Main& m) { m.pageMove(1); }},
        {"two_but",
         [](Main& m) {
             // Two pages back, possible from page 3 on: 3 goes to 1, while pages 1 and 2 stay
             // where they are.
             if (m.currentGalleryItem > 2) m.pageMove(m.currentGalleryItem - 2);
         }},
        {"three_but",
         [](Main& m) {
             // Two pages forward if that page exists: with 5 pages, 3 goes to 5 and 4 stays.
             if (m.currentGalleryItem + 2 <= m.totalGalleryItems) m.pageMove(m.currentGalleryItem + 2);
         }},
        {"five_but",
         [](Main& m) {
             if (m.currentGalleryItem > 1) m.pageMove(m.currentGalleryItem - 1);
         }},
        {"six_but",
         [](Main& m) {
             if (m.currentGalleryItem < m.totalGalleryItems) m.pageMove(m.currentGalleryItem + 1);
         }},
        {"fore_but", [](Main& m) { m.pageMove(m.totalGalleryItems); }},
        {Hub::FIRMWARE_GENERATOR, [](Main& m) { m.versionReport(); }},
        {service_sym::SCAN_GESTOPPT,
         [](Main& m) {
             m.trace(tags::kInterpret, service_sym::SCAN_GESTOPPT);
             // The radar is stopped but not hidden; it is absent from the list of screens that
             // follows.
             m.radar_mc->stopRadar();
             hideIf(m.soMain_mc);
             hideIf(m.header_mc);
             hideIf(m.bleStopButton);
             hideIf(m.willkommen_mc);
             hideIf(m.stepping_mc);
             hideIf(m.navigation_mc);
             hideIf(m.newNavi_mc);
             hideIf(m.loading_mc);
             hideIf(m.alert_mc);
             hideIf(m.backToNewNavi_mc);
             hideIf(m.therapeuthenTan_mc);
             hideIf(m.kontakt_mc);
             hideIf(m.impressum_mc);
             hideIf(m.datenschutz_mc);
             hideIf(m.disclaimer_mc);
             hideIf(m.gallery_items);
         }},
        {service_sym::LISTE_LEER, [](Main& m) { m.emptyScan(); }},
        {LOCATIONOK,
         [](Main& m) {
             m.trace(tags::kInterpret, LOCATIONOK);
             Location().LaunchVornelIscaSettings();
         }},
        {LOCATIONCANCEL,
         [](Main& m) {
             m.trace(tags::kInterpret, LOCATIONCANCEL);
             m.trace(tags::kInterpret, "App beenden");
             // Declining the location settings leads to a second question, whether to quit. Its
             // two answers are the next two entries in this table.
             m.showAlert(m.gui(QUIT_QUESTION), true, true, false, LOCATIONENDAPPOK, LOCATIONENDAPPCANCEL);
             Stati::getInstance().setProgStatus(Stati::LOCATIONSTOPOK);
             if (m.myLocalNotification) m.myLocalNotification->cancelLastNotification();
         }},
        {LOCATIONENDAPPOK,
         [](Main& m) {
             m.trace(tags::kInterpret, LOCATIONENDAPPOK);
             platform::Lifecycle::instance().exit();
         }},
        {LOCATIONENDAPPCANCEL, [](Main& m) { m.trace(tags::kInterpret, LOCATIONENDAPPCANCEL); }},
        {PROGRAMMENDE_OK,
         [](Main& m) {
             // The alert's answer carries no details, so the words of the exit request are taken
             // from inStrCpy_arr, where the WORD_EXIT action in runFirstWords stored them before
             // asking.
             m.programmEndeOK(m.inStrCpy_arr);
             Stati::getInstance().setProgOrigin(compliance::kAppOrigin);
             m.invokeParameterObject = Value::record({});
         }},
        {PROGRAMMENDE_NO,
         [](Main& m) {
             // Takes back the flag that the WORD_EXIT action set when it opened the question; the
             // programme goes on.
             m.service_mc->alertBoxActive = false;
             if (m.bleStopButton) m.bleStopButton->gotoAndStop(1);
         }},
        {Hub::EIN_DEVICE_GEFUNDEN,
         [](Main& m) {
             hideIf(m.reScanBut_mc);
             m.radar_mc->stopRadar();
             m.radar_mc->setVisible(false);
             m.scanVisibleFalse();
             Stati::getInstance().setAppStatus(Stati::READYTOSCANBARCODE);
         }},
        {Hub::CONNECT_REQUEST_OK,
         [](Main& m) {
             m.trace(tags::kInterpret, Hub::CONNECT_REQUEST_OK);
             m.activityCircle_mc->setVisible(true);
         }},
        {service_sym::BT_CLOSE, [](Main& m) { m.bluetoothClosed(); }},
        {service_sym::RESCAN,
         [](Main& m) {
             hideIf(m.stepping_mc);
             m.radar_mc->setVisible(true);
             hideIf(m.reScanBut_mc);
             m.scanVisibleFalse();
             // The texts are refreshed and the radar is visible before the new scan starts.
             m.service_mc->aktualisiereTexte();
             m.service_mc->BLTstartScan();
         }},
    };
    // The loop does not stop at a match, so two entries with the same word would both run, in
    // table order.
    for (const auto& [word, action] : kWords)
        if (text == word) action(*this);
}

// The indicator is updated after the move, from the page counters as the move leaves them.
void Main::pageMove(int page) {
    moveGalleryToSeite(page);
    if (navigation_mc) navigation_mc->setnavyIndicator(currentGalleryItem, totalGalleryItems);
}

// An empty version means no report and does not count as old. Otherwise the leading number
// decides: "216" is below 217, "217" is not. Text without a leading number reads as 0 and counts
// as below.
bool Main::firmwareBelow(const std::string& text, int version) {
    return !text.empty() && std::atoi(text.c_str()) < version;
}

// Runs when the generator's firmware is reported. It refreshes the device entries, hands the list
// to the info block and, in mode 2, warns if either device is too old for running together.
void Main::versionReport() {
    generateVersionTrace();
    // The device entries of the version list, in the places the start-up's list gives them.
    if (version_arr.size() < 11) version_arr.resize(11);
    version_arr[3] = service_mc->verFirm();
    version_arr[4] = service_mc->verGen();
    version_arr[7] = service_mc->readMac();
    version_arr[8] = service_mc->readMac_B().value_or(Programme::NO_DEVICE);
    version_arr[9] = service_mc->verFirm_B();
    version_arr[10] = service_mc->verGen_B();
    if (newNavi_mc) newNavi_mc->initInfoBlock(myError, version_arr);
    scanVisibleFalse();
    // One old device is enough: versions 230 and 210 raise the alert. A device without a reported
    // version does not raise it.
    if (Stati::getInstance().modus() == 2 &&
        (firmwareBelow(service_mc->verGen_B(), kTwoDeviceFirmware) ||
         firmwareBelow(service_mc->verGen(), kTwoDeviceFirmware)) &&
        alert_mc)
        showAlert(gui(TWO_DEVICE_FIRMWARE_KEY), true, false, false, "");
}

// Handles a scan that found nothing. It shows the scan screen with its buttons, and on Android
// also checks whether the system's location service is the cause.
void Main::emptyScan() {
    trace(tags::kInterpret, service_sym::LISTE_LEER);
    Listeleer = true;
    scanVisibleTrue();
    radar_mc->stopRadar();
    showEmptyScanButtons();
    // The gallery stays as it is once the question behind habenMivraBeantwortet has been answered.
    if (!habenMivraBeantwortet) galleryVisibleFalse();
    if (osName() == OS_ANDROID) {
        Location location;
        location.initialize();
        // Android can withhold Bluetooth LE scan results while location is switched off, so an
        // empty list is a reason to ask. The answers come back as words handled in runWholeWords.
        if (!location.isLocationEnabled()) {
            trace(tags::kInterpret, "System Location öffnen.");
            showAlert(gui(LOCATION_QUESTION), true, true, false, LOCATIONOK, LOCATIONCANCEL);
        }
    }
}

// Returns to the scan screen when the Bluetooth link is closed. A running step upload is ended and
// the intensity display is reset before it is hidden, so neither carries old values into the next
// connection.
void Main::bluetoothClosed() {
    trace(tags::kInterpret, service_sym::BT_CLOSE);
    radar_mc->setVisible(true);
    reScanBut_mc->setVisible(true);
    scanVisibleTrue();
    radar_mc->stopRadar();
    hideIf(soMain_mc);
    hideIf(stepping_mc);
    galleryVisibleFalse();
    navigationVisibleFalse();
    intensitaet_mc->reset();
    intensitaet_mc->setVisible(false);
    service_mc->setSteppingEnde();
    service_mc->setVisible(false);
    hideIf(prnrFeedback_mc);
}

// ---------------------------------------------------------------- stage 4: page catch-up

void Main::stagePageCatchUp() {
    // Brings the gallery to its target page when no move is under way and the user is navigating.
    // The sliding flag serves as the lock: a second call during a move returns here.
    if (sliding || Stati::getInstance().appStatus() != Stati::NAVIQUER) return;
    sliding = true;
    if (navigation_mc) navigation_mc->setnavyIndicator(currentGalleryItem, totalGalleryItems);
    // The gallery is still: the pages agree, unless a move was left half-done.
    if (currentGalleryItem == targetGalleryItem) {
        // Nothing to move, so the lock is released at once; otherwise later calls would all return
        // at the first test.
        sliding = false;
        return;
    }
    // Example: on page 2 with target 4 the gallery moves to 4. The method returns with sliding as
    // the move leaves it and does not release it here.
    moveGalleryToSeite(targetGalleryItem);
}

// ---------------------------------------------------------------- stage 5: first words of the run

void Main::runFirstWords(const std::string& text, const Value& record) {
    // The first word selects the action; the complete list, first word included, goes with it
    // because the programme's end needs the remaining words.
    const std::vector<std::string> w = words(text);
    using Action = std::function<void(Main&, const std::vector<std::string>&, const Value&)>;
    static const std::vector<std::pair<std::string, Action>> kWords = {
        {Hub::GATT_CONNECTED, [](Main& m, const auto&, const Value&) { m.connectionMade(); }},
        {Hub::GATT_DISCONNECTED, [](Main& m, const auto&, const Value&) { m.connectionLost(); }},
        {device::MAXRECONNECTS_REACHED,
         [](Main& m, const auto&, const Value&) {
             m.scanVisibleTrue();
             // Blocks stagePageCatchUp while the scan screen is showing.
             m.sliding = true;
             m.radar_mc->stopRadar();
             m.reScanBut_mc->setVisible(true);
         }},
        {Hub::VERBINDUNG_DEFEKT, [](Main& m, const auto&, const Value& r) { m.brokenLink(r); }},
        {service_sym::WORD_EXIT,
         [](Main& m, const auto& words, const Value&) {
             // Kept for PROGRAMMENDE_OK, which arrives later as a bare answer without these words.
             m.inStrCpy_arr = words;
             m.service_mc->alertBoxActive = true;
             m.showAlert(m.gui(END_QUESTION_KEY), true, false, true, PROGRAMMENDE_OK, "", PROGRAMMENDE_NO);
         }},
        {service_sym::WORD_HILFE_NO,
         [](Main& m, const auto& words, const Value&) {
             // Ends the programme without a question, so the words are used immediately.
             m.inStrCpy_arr = words;
             m.programmEndeOK(m.inStrCpy_arr);
             Stati::getInstance().setProgOrigin("");
             m.invokeParameterObject = Value::record({});
         }},
        {HILFE_OK,
         [](Main& m, const auto&, const Value&) {
             m.service_mc->setVisible(false);
             m.starteProgramm(m.hilfe_mc->givenMC);
         }},
        {HILFE_WEITER,
         [](Main& m, const auto&, const Value&) {
             m.bleStopRule();
             m.service_mc->setProgrammContinue();
         }},
        {BATTCANCEL,
         [](Main& m, const auto&, const Value&) {
             m.trace(tags::kInterpret, BATTCANCEL);
             Stati::getInstance().printSumArray();
         }},
        {PROGCANCEL,
         [](Main& m, const auto&, const Value&) {
             m.trace(tags::kInterpret, PROGCANCEL);
             Stati::getInstance().printSumArray();
         }},
        {CONFIG_BLESWITCH_NOK,
         [](Main& m, const auto&, const Value&) {
             hideIf(m.bleStopButton);
             m.showAlert(m.gui(MISSING_FIRMWARE_KEY), true, false, false, "");
         }},
        {BLESTOP_OK,
         [](Main& m, const auto&, const Value&) {
             // Must be set before the disconnect, because connectionLost reads it to tell a
             // requested switch-off from a lost link.
             m.blestop_bln = true;
             m.service_mc->MivraBleDisconnectAndPowerOff();
         }},
        {BLESTOP_CANCEL,
         [](Main& m, const auto&, const Value&) {
             if (m.bleStopButton) m.bleStopButton->gotoAndStop(1);
         }},
        {willkommen_sym::kEndWord, [](Main& m, const auto&, const Value&) { m.backToInformation(); }},
    };
    for (const auto& [word, action] : kWords)
        if (w.front() == word) action(*this, w, record);
}

// Moves from the scan screen to the connected state. The signal-strength timer starts, the stop
// button returns to its first frame and the switch-off mark is cleared, so that a later loss of
// the link is treated as unintended.
void Main::connectionMade() {
    radar_mc->stopRadar();
    radar_mc->setVisible(false);
    if (header_mc) header_mc->setVisible(true);
    scanVisibleFalse();
    if (rssiTimer) rssiTimer->start();
    hideIf(soMain_mc);
    activityCircle_mc->setVisible(true);
    blestop_bln = false;
    if (bleStopButton) bleStopButton->gotoAndStop(1);
    hideIf(alert_mc);
    // The buttons are shown by this call as long as the service screen reports that none exist
    // yet.
    if (!service_mc->buttonExists) allButtonsVisible();
    const auto& prog = Stati::getInstance().progStatus();
    // Cleared first, so values remain here only if the condition below holds for this connection.
    valuesOfReconnectResync.reset();
    // After a reconnect during a playing, paused or stopped programme, the last measurements are
    // kept and put back on the screen. Without earlier measurements there is nothing to restore.
    if ((prog == Stati::PLAYOK || prog == Stati::PAUSEOK || prog == Stati::STOPOK) && messwerteArr) {
        valuesOfReconnectResync = messwerteArr;
        aktualisiereGUI(*messwerteArr, messwerte_B_Arr);
    }
    trace(tags::kInterpret, Hub::GATT_CONNECTED);
}

// Clears the connected screens and returns to the radar, both after a lost link and after a
// switch-off the user asked for. blestop_bln separates the two cases at the end.
void Main::connectionLost() {
    allButtonsInvisible();
    intensitaet_mc->setVisible(false);
    hideIf(stepping_mc);
    service_mc->setSteppingEnde();
    if (gallery_items) gallery_items->setX(0);
    radar_mc->radar_mc_txt()->setVisible(false);
    radar_mc->setVisible(true);
    activityCircle_mc->setVisible(false);
    scanVisibleTrue();
    intensitaet_mc->reset();
    // These controls belong to the service screen, so they are hidden one by one in addition to
    // Main's own screens below.
    for (const auto& o : std::initializer_list<std::shared_ptr<DisplayObject>>{
             service_mc->barcodeScan_btn, service_mc->datagridHint_txt, service_mc->sysIDin_txt,
             service_mc->sysIDin_B_txt, service_mc->mivraBack_mc, service_mc->mivraQRBack_mc})
        hideIf(o);
    for (const auto& o : std::initializer_list<std::shared_ptr<DisplayObject>>{
             soMain_mc, header_mc, willkommen_mc, navigation_mc, newNavi_mc, loading_mc, alert_mc, backToNewNavi_mc,
             therapeuthenTan_mc, kontakt_mc, impressum_mc, datenschutz_mc, disclaimer_mc, bleStopButton,
             prnrFeedback_mc, hilfe_mc})
        hideIf(o);
    // Back to the value main_continue set, so the next connection starts like the first.
    erstStart_bol = true;
    if (rssiTimer) rssiTimer->stop();
    notRSSIReason = true;
    // The poll's read went with the link; a stop held behind it is the engine's to settle.
    rssiPending = false;
    reScanBut_mc->setVisible(true);
    // After a requested switch-off, the rescan button is withdrawn again and the radar shows the
    // chip-off message instead.
    if (blestop_bln) {
        reScanBut_mc->setVisible(false);
        radar_mc->setRadarText(gui(kChipOffKey));
        radar_mc->radar_mc_txt()->setVisible(true);
        radar_mc->setTexte("");
    }
}

// Unlike connectionLost, this prepares a reconnect: the screens are hidden, the timer stops and
// the service screen gets the received record back with a new word.
void Main::brokenLink(const Value& record) {
    notRSSIReason = true;
    if (rssiTimer) rssiTimer->stop();
    for (const auto& o : std::initializer_list<std::shared_ptr<DisplayObject>>{
             header_mc, bleStopButton, newNavi_mc, backToNewNavi_mc, disclaimer_mc, navigation_mc, gallery_items,
             hilfe_mc, stepping_mc, intensitaet_mc})
        hideIf(o);
    reScanBut_mc->setVisible(true);
    radar_mc->setVisible(true);
    // A deep copy, so that replacing "value" leaves the caller's record untouched while its other
    // fields travel along. Anything that is not a record is replaced by an empty one.
    Value again = record.isRecord() ? record.deepCopy() : Value::record({});
    again.set("value", Value(service_sym::WORD_RECONNECT_AGAIN));
    service_mc->interpretString(again);
    radar_mc->stopRadar();
    // Hidden again after the service screen has handled the reconnect word, so the user is not
    // left with a rescan button during the attempt.
    reScanBut_mc->setVisible(false);
}

// Leaves the document screen for the information page: the second scroller and info block replace
// the first scroller, the web view is switched off and the contact, imprint and privacy pages are
// hidden.
void Main::backToInformation() {
    trace(tags::kInterpret, willkommen_sym::kEndWord);
    Stati::getInstance().setAppStatus(Stati::INFORMATIONEN);
    if (backToNewNavi_mc) backToNewNavi_mc->setVisible(true);
    if (newNavi_mc) {
        newNavi_mc->scroller2_mc()->setVisible(true);
        newNavi_mc->infoBlock_mc()->setVisible(true);
        newNavi_mc->scroller1_mc()->setVisible(false);
        newNavi_mc->setVisible(true);
    }
    if (willkommen_mc) willkommen_mc->webOFF();
    hideIf(kontakt_mc);
    hideIf(impressum_mc);
    hideIf(datenschutz_mc);
    service_mc->setVisible(false);
}

}  // namespace mivra
