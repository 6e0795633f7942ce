// Resynchronisation: the screens brought in line with what device A reports in its measured
// values, after a reconnection while a programme state is known and after every measured
// value that the poll did not ask for while no running button exists. A running or halted
// programme that the app started is taken over; one that it did not start (no stored
// programme text) is stopped a second later; an idle device returns the app to the gallery
// or the menu; a finished one opens the end feedback. Last, a settings or therapist request
// held back until the device's random value came is served.
#include <cctype>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "screens/dauer.h"
#include "screens/first_pages.h"
#include "screens/dyn_button_sym.h"
#include "screens/hilfe.h"
#include "screens/image_holder_sym.h"
#include "screens/intensitaet.h"
#include "screens/navy_sym.h"
#include "screens/new_navi_sym.h"
#include "screens/prnr_feedback_sym.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "screens/willkommen_sym.h"
#include "core/alert_sym.h"
#include "service/service_sym.h"
#include "runtime/text.h"

namespace mivra {

namespace {
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr int kFinishedStatus = 4;

// Cuts the generator status down to its run bits. The test for a finished programme in
// aktualisiereGUI uses the unmasked status instead.
int runBits(const Messwerte& m) { return static_cast<int>(m[messwert::kGeneratorStatus]) & messwert::kRunBits; }
}  // namespace

// An empty text and the word "undefined" both count as no stored programme. The resync takes that
// to mean that the app did not start what the device is running.
bool Main::storedProgrammeTextEmpty() {
    const std::string text = MySharedObject::getInstance().programmString();
    return text.empty() || text == "undefined";
}

// An impedance equal to SCHWELLE still gives black; white starts above it.
std::uint32_t Main::contactColour(double impedance) { return impedance > SCHWELLE ? kWhite : kBlack; }

// The part of the ring still to run, cut to whole degrees: 150 of 600 seconds elapsed gives 360 -
// 90 = 270. A duration of zero or less returns 0, which avoids the division.
double Main::haltedRingAngle(double elapsedSeconds, double durationSeconds) {
    if (durationSeconds <= 0) return 0;
    return static_cast<int>(360 - elapsedSeconds / durationSeconds * 360);
}

// Opens the help dialog for a programme that is already on the device. The button must not be
// null, which both callers test first. They also choose the dialog's buttons afterwards, since
// that depends on whether the programme is new to the app.
void Main::showPlayDialog(const std::shared_ptr<dynButton_sym>& button, double remainingSeconds) {
    const bool automation = meineProgramme->isAutoProgMitButName(button->name());
    hilfe_mc->setAutoFlag(automation);
    trace(tags::kAktualisiereGUI, automation ? "Das ist ein Automatisationsprogramm!" : "Das ist ein normales Programm!");
    hilfe_mc->setVisible(true);
    hideIf(bleStopButton);
    hilfe_mc->setPlayFlag(true);
    hilfe_mc->setErrorStrings(myError);
    hilfe_mc->setHilfeGivenMC(button, remainingSeconds);
    service_mc->setPendingMcVisibleFalse();
}

// Going from running to halted counts as a change, and so does programme 3 becoming 5 while
// running. Two idle reports with different programme numbers do not.
bool Main::changedDuringLoss(const Messwerte& before, const Messwerte& now) {
    // An idle device reports its last programme; only a programme that runs or is held counts.
    return runBits(before) != runBits(now) ||
           (runBits(now) != messwert::kStatusIdle && before[messwert::kProgrammNr] != now[messwert::kProgrammNr]);
}

void Main::dropResyncOfOldValues() {
    trace(tags::kAktualisiereGUI, "Gerät nach Wiederverbindung geändert");
    hilfe_mc->setVisible(false);
    service_mc->endRunningButton();
}

void Main::aktualisiereGUI(const Messwerte& a, const std::optional<Messwerte>& b) {
    auto& stati = Stati::getInstance();
    auto& so = MySharedObject::getInstance();
    Programme& cat = *meineProgramme;
    std::string values;
    for (std::size_t i = 0; i < a.size(); ++i) values += (i ? "," : "") + Value(a[i]).toString();
    trace(tags::kAktualisiereGUI, "Aktualisiere GUI status_arr " + values);
    newNavyVisibleFalse();
    navigationVisibleFalse();
    hideIf(loading_mc);
    reScanBut_mc->setVisible(false);
    // A wrong catalogue version or a true eolState ends the resync here, with the menu and the
    // navigation already hidden but no programme taken over. A held request is not served on this
    // path.
    if (!stati.correctxmlversion() || eolState()) return;

    const int prA = static_cast<int>(a[messwert::kProgrammNr]);
    const int status = static_cast<int>(a[messwert::kGeneratorStatus]);
    const int run = runBits(a);
    std::optional<std::string> name = getIconNameFromPrnr(prA);
    std::string type = TYPE_1K;
    bool newProgramme = true;
    std::shared_ptr<dynButton_sym> button;
    // The device reports remaining seconds; elapsed is what the duration leaves of them.
    double remaining = a[messwert::kRestzeit];

    if (run > 0) {
        // Arms the end feedback. The finished branch clears the flag once it has opened the
        // feedback, so further finished reports do not open it again until a programme has been
        // seen running or halted.
        blnPrNrFeedbackSound = true;
        if (name) {
            button = gallery_items ? gallery_items->button(*name) : nullptr;
            if (!button) {
                // The programme has an icon name but the gallery has no such button, so the button
                // of programme 0 takes its place. name changes with it, and the later lookups by
                // name then refer to programme 0.
                if (auto zero = getIconNameFromPrnr(0)) {
                    name = zero;
                    button = gallery_items ? gallery_items->button(*zero) : nullptr;
                }
            } else {
                button->dauer_mc()->setLabel(cat.getLabelByIndex(prA));
                if (const auto* row = cat.giveButtonObj().find(*name)) {
                    button->setLabelText(row->BTNLABEL);
                    button->setHilfeBildURL(row->hilfeDatei);
                }
                button->setBackcolor(cat.getColorByIndex(prA));
                button->setAnimate(cat.getAnimateByIndex(prA));
                button->hilfeText = cat.getHilfeTextByName(*name);
                button->hilfeLabelText = cat.getLabelByName(*name);
                button->hilfeURLString = cat.getURLTextByName(*name);
                button->hilfeDauerString_txt = cat.getDauerByName(*name) + " " + gui("min");
            }
            // newProgramme becomes false when the device runs what the app already has selected:
            // with modus 2 and TYPE_2K both numbers must match, otherwise the type must be TYPE_1K
            // without swapped channels. The dialog's buttons depend on it further down.
            if (stati.modus() == 2) {
                const int prB = b ? static_cast<int>((*b)[messwert::kProgrammNr]) : 0;
                getIconNameFromPrnr(prB);
                if (cat.programmeCount() >= prA) {
                    type = programmeType(prA);
                    if (type == TYPE_2K) {
                        so.setRunmode(2);
                        // The partner is looked up by its reference in lower case plus "_mc", so
                        // "Knie" becomes "knie_mc". Its number is read after that lookup and must
                        // be in programmNr_B before the comparison with prB.
                        if (const std::string ref = referenceOf(*name); !ref.empty()) {
                            cat.getProgB_ByName(text::lower(ref) + "_mc");
                            programmNr_B = cat.aktuelleProgrammNr_B;
                        }
                        if (prA == programmNr && prB == programmNr_B) newProgramme = false;
                    } else {
                        so.setRunmode(1);
                    }
                }
            } else {
                const std::string t = programmeType(prA);
                type = t.empty() ? TYPE_1K : t;
                if (prA == programmNr && type == TYPE_1K && !stati.kanalswap()) newProgramme = false;
            }
            if (newProgramme) trace(tags::kAktualisiereGUI, "programm neu übertragen!!");
            if (button) service_mc->setPendingMC(button);
            allButtonsInvisible();
            intensitaet_mc->setIntensitaet(a[messwert::kAmplitude]);
            intensitaet_mc->setVisible(true);
            // The device gives the duration in minutes, so 10 becomes 600 seconds. This has to
            // come before elapsed is worked out, or the ring would use the previous programme's
            // duration.
            anwendungsDauer = static_cast<int>(a[messwert::kByte9]) * 60;
            if (service_mc->buttonExists) service_mc->setUndStartProgrammDauer(anwendungsDauer);
        } else {
            trace(tags::kAktualisiereGUI, "kein programm gefunden");
        }
    }
    const double elapsed = anwendungsDauer - remaining;
    double angle = 0;
    if (run == messwert::kStatusHalted) {
        stati.setAppStatus(Stati::PAUSEOK);
        intensitaet_mc->setVisible(false);
        angle = haltedRingAngle(elapsed, anwendungsDauer);
        service_mc->setProgrammHalt();
        if (rssiTimer) rssiTimer->start();
        // Without a stored text the poll started one line above is stopped again and the stop
        // timer takes over. Otherwise the dialog opens and the status HILFE replaces PAUSEOK.
        if (storedProgrammeTextEmpty()) {
            if (rssiTimer) rssiTimer->stop();
            stopProgrammTimer->start();
        } else if (name && button) {
            showPlayDialog(button, remaining);
            hilfe_mc->setButtonsWeiter(!newProgramme);
            stati.setAppStatus(Stati::HILFE);
        }
    } else if (run == 1) {
        stati.setAppStatus(Stati::PLAYOK);
        stati.setProgStatus(Stati::PLAYOK);
        if (storedProgrammeTextEmpty()) {
            trace(tags::kAktualisiereGUI, "soStatus: " + so.programmString());
            if (rssiTimer) rssiTimer->stop();
            stopProgrammTimer->start();
            hilfe_mc->setPlayFlag(false);
        } else if (name && button) {
            showPlayDialog(button, remaining);
            // The dialog gets setButtonsWeiter(true) for a programme the app already has selected.
            // A new one gets no button if it is of TYPE_2K or the channels are swapped, and
            // setButtonsWeiter(false) in the other cases.
            if (!newProgramme)
                hilfe_mc->setButtonsWeiter(true);
            else if (type == TYPE_2K || stati.kanalswap())
                hilfe_mc->setNoButton();
            else
                hilfe_mc->setButtonsWeiter(false);
            stati.setAppStatus(Stati::HILFE);
        }
        if (rssiTimer) rssiTimer->stop();
    }
    if (run > 0 && name && service_mc->buttonExists) {
        const std::uint32_t colourA = contactColour(a[messwert::kImpedanz]);
        // In run mode 2 colour B comes from the B values; in another mode, or without B values, it
        // repeats colour A. The angle is still 0 for a running programme and was set above for a
        // halted one.
        const std::uint32_t colourB =
            so.runmode() == 2 && b ? contactColour((*b)[messwert::kImpedanz]) : colourA;
        service_mc->setRestProgrammDauer(angle, colourA, colourB, 0, 0, 0, 0, 0, cat.getFshowByName(*name),
                                         cat.getRefByName(*name) != REF_NONE);
    }
    if (run == messwert::kStatusIdle) {
        stati.setProgStatus(Stati::STOPOK);
        navigationVisibleTrue();
        if (rssiTimer) rssiTimer->start();
        allButtonsVisible();
        setAllButtonsDauer();
        if (backToNewNavi_mc) backToNewNavi_mc->setVisible(true);
        if (storedProgrammeTextEmpty()) {
            trace(tags::kAktualisiereGUI, "allButtonsVisible() in Generator nicht aktiv");
            // NAVIQUER is set first so that _backToNewNavy takes its default part to the menu; a
            // leftover status such as HANDBUCH would lead to the information list instead.
            stati.setAppStatus(Stati::NAVIQUER);
            _backToNewNavy();
        } else {
            trace(tags::kAktualisiereGUI, "allButtonsVisible() in Generator nicht aktiv 2");
            // A programme text is still stored, so the gallery returns to the page of the reported
            // programme, or to page 1 if its number has no icon.
            currentGalleryItem = name ? welcheSeite(*name) : 1;
            if (navigation_mc) navigation_mc->setnavyIndicator(currentGalleryItem, totalGalleryItems);
            moveGalleryToSeite(currentGalleryItem);
            hideIf(bleStopButton);
            if (gallery_items) gallery_items->blendeAuf();
            stati.setAppStatus(Stati::NAVINEW);
        }
    }
    if (status == kFinishedStatus) {
        std::shared_ptr<dynButton_sym> finished = name && gallery_items ? gallery_items->button(*name) : nullptr;
        // Without a button of its own the finished programme is shown on that of programme 0. The
        // current number becomes 0 as well, so a text stored below then starts with "0/".
        if (!finished) {
            name = getIconNameFromPrnr(0);
            finished = name && gallery_items ? gallery_items->button(*name) : nullptr;
            cat.aktuelleProgrammNr = 0;
        }
        int letterProgramme = 0;
        const std::string stored = so.programmString();
        if (stored.empty() || stored == "undefined") {
            letterProgramme = cat.aktuelleProgrammNr;
            so.setProgrammString(std::to_string(cat.aktuelleProgrammNr) + "/" + cat.getLabelByIndex(prA));
        }
        hideIf(alert_mc);
        if (willkommen_mc && willkommen_mc->visible()) {
            willkommen_mc->webOFF();
            willkommen_mc->setVisible(false);
        }
        if (seite2Bestaetigt && blnPrNrFeedbackSound && prnrFeedback_mc) {
            prnrFeedback_mc->init(myError, so.sound());
            blnPrNrFeedbackSound = false;
        }
        if (finished)
            finished->setABColor("A", "B", kWhite, kWhite,
                                 stati.modus() == 2 && cat.getRefByIndex(letterProgramme) != REF_NONE);
    }
    if (gallery_items) gallery_items->blendeWeg();
    hideIf(activityCircle_mc);
    if (SOEXIT) {
        // Cleared before the call, so that one exit request leads back once and not again on the
        // next report.
        SOEXIT = false;
        _backToNewNavy();
    }
    // Served last, because the visibility changes above, including the way back to the menu, would
    // otherwise come after the screen it opens.
    serveHeldRequest();
}

}  // namespace mivra
