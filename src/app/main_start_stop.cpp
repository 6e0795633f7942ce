// Programme start and stop: from a tap on a programme button of the gallery to the request
// that the connection screen writes or starts the programme on one or two devices, and from
// the user's stop back to the gallery. Main owns the one-second start delay and the
// one-second stop timer; the devices' answers to start, halt and stop are the answer stage's
// (main_answers.cpp).
#include <chrono>
#include <cstdio>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/alert_sym.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "runtime/loop.h"
#include "screens/dauer.h"
#include "screens/first_pages.h"
#include "screens/dyn_button_sym.h"
#include "screens/hilfe.h"
#include "screens/image_holder_sym.h"
#include "screens/intensitaet.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "service/service_sym.h"
#include "runtime/text.h"

namespace mivra {

namespace {
// Generator firmware from which a device takes programme numbers of more than eight bits.
constexpr int kLongNumberFirmware = 225;
// A mask this long releases programme numbers that need more than eight bits.
constexpr std::size_t kLongMaskLength = 255;
constexpr int kFirstLongNumber = 255;

constexpr double kIntensityTop = 540;

// Text that is empty or does not start with a number becomes 0, so firmwareXmlCheck treats a
// device with no known version as old.
int firmwareNumber(const std::string& text) { return text.empty() ? 0 : std::atoi(text.c_str()); }

// The catalogue name of a button: its first "_mc" removed, upper-cased.
std::string catalogueName(const std::string& buttonName) {
    std::string n = buttonName;
    // Cut before upper-casing, since the search is for the lower-case suffix: "relax_mc" becomes
    // "RELAX".
    if (const auto at = n.find("_mc"); at != std::string::npos) n.erase(at, 3);
    for (auto& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

}  // namespace

// Joins the values with commas for the trace: 12, 0 and 7 become "12,0,7", and an empty row gives
// an empty text.
std::string Main::rowText(const ParameterRow& row) {
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + std::to_string(row[i]);
    return out;
}

Main::UtcDate Main::utcDate(double msSinceEpoch) {
    using namespace std::chrono;
    // floor goes to the earlier midnight even for times before 1970: 0 is 1 January 1970, while -1
    // is 31 December 1969.
    const sys_days d = floor<days>(sys_time<milliseconds>(milliseconds(static_cast<long long>(msSinceEpoch))));
    const year_month_day ymd(d);
    return {static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(ymd.year())};
}

void Main::connectRunTimers() {
    // The intensity control stands below the running button, over the connection screen's
    // running backdrop.
    if (!intensitaet_mc->parent()) {
        // go does not rebuild this control, so it is added and placed only while it has no parent.
        addChild(intensitaet_mc);
        intensitaet_mc->setPosition((appWidth - intensitaet::kWidth) / 2, kIntensityTop);
    }
    startProgrammTimer->tick.add(this, [this](int) { startProgrammTimerHandler(); });
    stopProgrammTimer->tick.add(this, [this](int) { stopProgrammHandler(); });
}

// A reading above 100 is taken as charging; exactly 100 is not. With modus 1 the second reading is
// ignored: 80 and 101 give false there and true otherwise.
bool Main::isBatteryLoading(int batteryA, int batteryB) const {
    trace(tags::kIsBatteryLoading);
    if (Stati::getInstance().modus() == 1) return batteryA > 100;
    return batteryA > 100 || batteryB > 100;
}

// Refuses only when a long mask meets old firmware. With a mask of 255 characters and firmware
// "224", number 254 passes and 255 does not; with firmware "225" every number passes. Outside
// modus 1 one old device of the two is enough to count as old.
bool Main::firmwareXmlCheck(int programmeNumber) const {
    // Only the length of the mask matters here. A catalogue without a mask element yields length
    // 0, and then no number is refused.
    const std::size_t maskLength =
        std::string(meineProgramme->progsXML.document_element().child("mask").text().as_string()).size();
    const bool longMask = maskLength >= kLongMaskLength;
    const bool oldA = firmwareNumber(service_mc->verGen()) < kLongNumberFirmware;
    const bool old = Stati::getInstance().modus() == 1
                         ? oldA
                         : oldA || firmwareNumber(service_mc->verGen_B()) < kLongNumberFirmware;
    if (old && longMask) return programmeNumber < kFirstLongNumber;
    return true;
}

// A tap does not start the programme. It checks battery, device count and firmware, then opens the
// help screen for the button; the start itself comes later through starteProgramm.
void Main::mc_clicked(const std::shared_ptr<dynButton_sym>& button) {
    if (!button || !button->getFree()) return;
    if (batteryLoading) {
        trace(tags::kMcClicked, "Battery Loading!");
        button->setAlpha(1);
        showAlert(gui(BATT_LOAD_KEY), false, true, false, "", BATTCANCEL);
        return;
    }
    auto& stati = Stati::getInstance();
    auto& so = MySharedObject::getInstance();
    if (bleStopButton) bleStopButton->gotoAndStop(1);
    const std::string name = button->name();
    strMcClickedName = name;
    Programme& cat = *meineProgramme;
    const bool dual = cat.getIsDualChannelProgByName(name);
    const bool firmwareOk = firmwareXmlCheck(cat.getIndexByName(name));
    bool mayStart = false;
    // The run mode stored here is read again in _starteProgramm, where 2 brings in the second
    // device's row. With modus 1 a dual-channel programme is refused and the stored mode stays
    // untouched; otherwise it becomes 2 for a dual-channel programme and 1 for the rest.
    if (stati.modus() == 1) {
        if (!dual) {
            so.setRunmode(1);
            mayStart = firmwareOk;
        }
    } else {
        so.setRunmode(dual ? 2 : 1);
        mayStart = firmwareOk;
    }
    if (!mayStart) {
        if (dual && stati.modus() == 1) {
            trace(tags::kMcClicked, "ProgramSelektionError!");
            showAlert(gui(TWO_DEVICES_KEY), false, true, false, "", PROGCANCEL);
        }
        if (!firmwareOk) {
            trace(tags::kMcClicked, "firmwareXmlCheckFailed!");
            showAlert(gui(FIRMWARE_CHECK_KEY), true, false, false, "");
        }
        return;
    }
    // The help screen is given the button itself further down, so the texts have to be on it
    // before setHilfeGivenMC.
    button->hilfeText = cat.getHilfeTextByName(name);
    button->hilfeLabelText = cat.getLabelByName(name);
    button->hilfeURLString = cat.getURLTextByName(name);
    button->hilfeDauerString_txt = cat.getDauerByName(name) + " " + gui("min");
    button->setBackcolor(cat.getColorByName(name));
    // Up to here only the button and the stored run mode have changed; leaving now keeps the
    // screens and the app status as they are.
    if (service_mc->buttonExists) return;
    // A settings or therapist request still waiting for the random value is given up, so that it
    // cannot open over the help screen later.
    dropHeldRequest();
    if (erstStart_bol) {
        erstStart_bol = false;
        intensitaet_mc->reset();
    }
    allButtonsInvisible();
    hideIf(backToNewNavi_mc);
    const bool automation = cat.isAutoProgMitButName(name);
    hilfe_mc->setAutoFlag(automation);
    trace(tags::kMcClicked, automation ? "Das ist ein Automatisationsprogramm!" : "Das ist ein normales Programm!");
    hilfe_mc->setPlayFlag(false);
    hilfe_mc->setVisible(true);
    trace(tags::kMcClicked, button->hilfeText);
    hilfe_mc->setErrorStrings(myError);
    hilfe_mc->setHilfeGivenMC(button, 0);
    hilfe_mc->setButtonsWeiter(false);
    stati.setAppStatus(Stati::HILFE);
}

// Only buffers the button and starts the delay. A second call before the tick replaces the button,
// so the last one given is started.
void Main::starteProgramm(const std::shared_ptr<dynButton_sym>& button) {
    if (rssiTimer) rssiTimer->stop();
    bufferStart_mc = button;
    trace(tags::kStarteProgramm, "starteProgramm " + (button ? button->name() : std::string()));
    startProgrammTimer->reset();
    startProgrammTimer->start();
}

void Main::startProgrammTimerHandler() {
    trace(tags::kStartProgrammTimerHandler,
          "starteProgramm Timer " + (bufferStart_mc ? bufferStart_mc->name() : std::string()));
    // The buffer is kept until the next start: the button belongs to the gallery.
    if (bufferStart_mc) _starteProgramm(bufferStart_mc);
    startProgrammTimer->reset();
}

// Chooses the parameter row for each device, stamps the date and then either starts directly or
// has the rows written first. The rows are references, so minutes, amplitude and date set here
// stay in them after the start.
void Main::_starteProgramm(const std::shared_ptr<dynButton_sym>& b) {
    const std::string name = b->name();
    trace(tags::k_StarteProgramm, "starteProgramm delayed " + name);
    Programme& cat = *meineProgramme;
    // Remembered before they are overwritten: the date stamp and the direct start both depend on
    // whether the numbers changed.
    const int oldA = programmNr;
    const int oldB = programmNr_B;
    if (const auto* entry = cat.giveButtonObj().find(name)) programmNr = std::atoi(entry->PRNR.c_str());
    ParameterRow& rowA = cat.getProgByName(name);
    aktuellesProgramm_arr = &rowA;
    const int runmode = MySharedObject::getInstance().runmode();
    if (runmode == 2) {
        // A programme of this type has a separate row for the second device, found through its
        // Ref: "RELAX_B" is looked up as "relax_b_mc". It takes over minutes and amplitude from
        // the first row so that both devices agree.
        if (programmeType(programmNr) == TYPE_2K) {
            const std::string ref = referenceOf(name);
            if (!ref.empty()) {
                ParameterRow& rowB = cat.getProgB_ByName(text::lower(ref) + "_mc");
                rowB[parameter_offset::kMinutes] = rowA[parameter_offset::kMinutes];
                rowB[parameter_offset::kAmplitude] = rowA[parameter_offset::kAmplitude];
                aktuellesProgramm_B_arr = &rowB;
                programmNr_B = cat.aktuelleProgrammNr_B;
            }
        } else {
            // Any other programme run on two devices uses the same row and number for both.
            aktuellesProgramm_B_arr = &rowA;
            programmNr_B = programmNr;
        }
    }
    const bool sequenz = cat.isSeqProgMitButName(name);
    trace(tags::k_StarteProgramm, sequenz ? "StarteProgramm: mit Seq" : "StarteProgramm: ohne Seq");
    if (b->step_mc()) b->step_mc()->setVisible(cat.isAutoProgMitButName(name));
    // Minutes become seconds: 15 gives 900.
    anwendungsDauer = 60 * rowA[parameter_offset::kMinutes];
    trace(tags::k_StarteProgramm, "Aktuelles Programm= " + rowText(rowA));
    trace(tags::k_StarteProgramm, "Alte Programm Nr. " + std::to_string(oldA));
    trace(tags::k_StarteProgramm, "Neue Programm Nr. " + std::to_string(programmNr));
    // The date goes in only when either number differs from the previous start, with a two-digit
    // year (2031 becomes 31). A repeat writes zeros, which also clears a date left in the row
    // earlier.
    if (oldA != programmNr || oldB != programmNr_B) {
        const UtcDate today = utcDate(Loop::current().now());
        rowA[parameter_offset::kDay] = today.day;
        rowA[parameter_offset::kMonth] = today.month;
        rowA[parameter_offset::kYear] = today.year % 100;
        trace(tags::k_StarteProgramm, "Tag: " + std::to_string(today.day));
        trace(tags::k_StarteProgramm, "Monat: " + std::to_string(today.month));
        trace(tags::k_StarteProgramm, "Jahr: " + std::to_string(today.year));
    } else {
        rowA[parameter_offset::kDay] = 0;
        rowA[parameter_offset::kMonth] = 0;
        rowA[parameter_offset::kYear] = 0;
    }
    char colour[16];
    std::snprintf(colour, sizeof colour, "%X", b->getBackcolor());
    trace(tags::k_StarteProgramm, name + " Color= " + colour);
    if (stepping_mc) stepping_mc->setColor(b->getBackcolor());
    if (b->dauer_mc()) b->dauer_mc()->setMascColor(b->getBackcolor(), 1);
    // Writing is skipped when the programme last confirmed as written is this one. Number 0 never
    // qualifies, and in run mode 2 the second number must be unchanged too: going from 7 to 8
    // there forces a write.
    const bool direct = service_mc->letzteOkWrittenProgramm == programmNr && programmNr != 0 &&
                        (runmode != 2 || oldB == programmNr_B);
    if (direct) {
        service_mc->startDirect(rowA, b);
    } else if (runmode == 2 && aktuellesProgramm_B_arr) {
        service_mc->writeParameterAndSend(rowA, aktuellesProgramm_B_arr, b, sequenz);
    } else {
        // The second row's pointer may still be set from an earlier start on two devices, so
        // nullptr is passed rather than that member.
        service_mc->writeParameterAndSend(rowA, nullptr, b, sequenz);
    }
}

void Main::stopProgrammHandler() {
    trace(tags::kStopProgrammHandler);
    _stopProgramm();
}

void Main::_stopProgramm() {
    trace(tags::k_StopProgramm, "stopProgramm Timer");
    const int status = service_mc->mivraStatus();
    trace(tags::k_StopProgramm, "Mivrastatus: " + std::to_string(status));
    // The stop is sent only for a non-zero status; the timer is reset in either case.
    if (status != 0) service_mc->GeneratorStop();
    stopProgrammTimer->reset();
}

// Runs once the user has confirmed the stop: the command goes out first, then the gallery is
// brought back to the page of the stopped button. Words missing from a short list count as empty
// texts.
void Main::programmEndeOK(const std::vector<std::string>& words) {
    service_mc->alertBoxActive = false;
    trace(tags::kProgrammEndeOK, "EXIT");
    if (service_mc->buttonExists && rssiTimer) rssiTimer->stop();
    const std::string command = words.size() > BEFEHL ? words[BEFEHL] : "";
    // The stop goes out at once even while a poll answer is outstanding: the engine's one
    // line holds it until that answer or its time-out.
    trace(tags::kProgrammEndeOK, rssiPending ? "rssiPending == true!!" : "rssiPending == false");
    service_mc->interpretString(Value(command));
    merk_name = words.size() > MOVIECLIPADRESSE ? words[MOVIECLIPADRESSE] : "";
    if (gallery_items) {
        if (auto b = gallery_items->button(merk_name)) b->disableMC();
    }
    auto& stati = Stati::getInstance();
    // The status is tested before the next line overwrites it; coming from the help screen,
    // blendeZu is left out.
    if (stati.appStatus() != Stati::HILFE && gallery_items) gallery_items->blendeZu();
    stati.setAppStatus(Stati::NAVIQUER);
    moveGalleryToSeite(welcheSeite(merk_name));
    if (backToNewNavi_mc) backToNewNavi_mc->setVisible(true);
    hideIf(bleStopButton);
    // Comes last because it enables all gallery buttons again, including the one disabled above,
    // and ends the sliding state.
    butEnableClick();
}

// The index counts the programm elements from 0 in document order. A negative index or one past
// the end gives an empty text, which a caller sees just like a missing Typ.
std::string Main::programmeType(int index) const {
    int i = 0;
    for (pugi::xml_node p = meineProgramme->progsXML.document_element().child("programm"); p;
         p = p.next_sibling("programm"), ++i)
        if (i == index) return p.child("Typ").text().as_string();
    return "";
}

// The comparison is case-sensitive against an upper-cased name, so only entries named in capitals
// can match. No match and a match without Ref both return an empty text.
std::string Main::referenceOf(const std::string& buttonName) const {
    const std::string wanted = catalogueName(buttonName);
    for (pugi::xml_node p = meineProgramme->progsXML.document_element().child("programm"); p;
         p = p.next_sibling("programm"))
        if (wanted == p.attribute("name").as_string()) return p.child("Ref").text().as_string();
    return "";
}

}  // namespace mivra
