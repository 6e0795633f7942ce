// The running view: the programme button while its programme runs, the backdrop behind it
// with the stop/leave control, and the notifications that carry the readings while the app
// is in the background.

#include <cmath>

#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/local_notification.h"
#include "runtime/display/display_events.h"
#include "screens/back_shape.h"
#include "screens/dauer.h"
#include "screens/dyn_button_sym.h"
#include "screens/small_controls.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"

namespace mivra {

namespace {
std::string tagOf(const char* number, const char* method) {
    return std::string(number) + " service_sym_package service_sym." + method;
}
}  // namespace

// Takes over the button as the running one but neither shows nor animates it. setPendingMC adds
// those steps, while startDirect and writeParameterAndSend call this directly. Any earlier halt is
// forgotten, so the first click on an active button asks for a halt.
void service_sym::_setPendingMC(const std::shared_ptr<dynButton_sym>& button) {
    trace(tagOf("60.96", "_setPendingMC"));
    if (pending_mc && pending_mc != button) pending_mc->removeEventListener(MouseEvent::CLICK, this);
    pending_mc = button;
    const bool showB = catalogue().getRefByIndex(catalogue().aktuelleProgrammNr) != "NA";
    button->setABColor("A", "B", kContactWhite, kContactWhite, showB);
    buttonExists = true;
    halted_bol = false;
    button->addEventListener(MouseEvent::CLICK, this, [this](Event&) { pendingMC_clicked(); });
    // The X mark's connection stays after the release; one per mark.
    if (auto mark = button->exit_mc()) {
        // The mark can outlive this object, so the handler holds only a weak reference to alive_
        // and does nothing once that can no longer be locked.
        std::weak_ptr<bool> alive = alive_;
        // has(this) is asked before add, so a mark used for a second run is not listed twice in
        // exitMarks_.
        if (!mark->signal.has(this)) exitMarks_.push_back(mark);
        mark->signal.add(this, [this, alive](const std::string& channel, const Value& record) {
            if (alive.lock()) handleSignalSender(channel, record);
        });
    }
}

void service_sym::setPendingMC(const std::shared_ptr<dynButton_sym>& button) {
    trace(tagOf("60.91", "setPendingMC"));
    _setPendingMC(button);
    setPendingMcVisibleTrue();
    button->enableButtonAni();
    button->clickableTrue();
}

void service_sym::setPendingMcVisibleTrue() {
    trace(tagOf("60.109", "setPendingMcVisibleTrue"));
    // Does nothing while setPendingMcVisibleFalse holds the button hidden; only
    // setPendingVisibleChangeAllowedTrue lifts that hold.
    if (pending_mc && pendingVisibleChangeAllowed) pending_mc->setVisible(true);
}

void service_sym::setPendingMcVisibleFalse() {
    trace(tagOf("60.110", "setPendingMcVisibleFalse"));
    pendingVisibleChangeAllowed = false;
    if (pending_mc) pending_mc->setVisible(false);
}

void service_sym::setPendingVisibleChangeAllowedTrue() {
    trace(tagOf("60.111", "setPendingVisibleChangeAllowedTrue"));
    pendingVisibleChangeAllowed = true;
    setPendingMcVisibleTrue();
}

void service_sym::setUndStartProgrammDauer(int seconds) {
    trace(tagOf("60.92", "setUndStartProgrammDauer"), std::to_string(seconds));
    // Kept for sendMesswerteAnNotification, which works out the elapsed time from it.
    _anwendungsDauer = seconds;
    setPendingVisibleChangeAllowedTrue();
    setPendingMcVisibleTrue();
    // Without a running button only the duration and the readings start.
    if (pending_mc) pending_mc->dauer_mc()->setNullStart(seconds);
    startTimer(seconds);
    if (pending_mc) drawBackground(pending_mc);
}

// Later tests override earlier ones, so their order matters. Black survives only when both colours
// are 0: with A at 0 and B non-zero, the first test sets black and the second replaces it with
// kRingMixed. Two greys give grey, and any other pair of non-zero colours stays white, even if one
// of them is grey.
std::uint32_t service_sym::ringColor(std::uint32_t colorA, std::uint32_t colorB) {
    std::uint32_t c = kContactWhite;
    if (colorA == 0 || colorB == 0) c = kContactBlack;
    if ((colorA > 0) != (colorB > 0)) c = kRingMixed;
    if (colorA == kContactGrey && colorB == kContactGrey) c = kContactGrey;
    return c;
}

void service_sym::setRestProgrammDauer(double angle, std::uint32_t colorA, std::uint32_t colorB, double frequencyA,
                                       double frequencyB, double contactA, double contactB, double progress,
                                       bool fshow, bool showB, bool /*unused*/) {
    trace(tagOf("60.93", "setRestProgrammDauer"));
    if (!pending_mc) return;
    auto& ring = *pending_mc->dauer_mc();
    // The ring shows one colour merged from both contacts, while setABColor below gives the button
    // the two colours separately.
    ring.setDauer(angle, ringColor(colorA, colorB), showB);
    ring.setFrequenz(frequencyA, frequencyB, progress, fshow, showB);
    ring.setStrom(contactA, contactB, false, showB);
    pending_mc->setABColor("A", "B", colorA, colorB, showB);
}

// Puts the button into the halted state: the readings timer stops, the X mark appears and clicks
// are accepted again. halted_bol then makes pendingMC_clicked ask for a continue instead of a
// halt, provided the button is no longer aktiv.
void service_sym::setProgrammHalt() {
    trace(tagOf("60.94", "setProgrammHalt"));
    if (!pending_mc) return;
    myservice_sym_handler.MesswerteTimerStartStop(runList(), false);
    pending_mc->stopButtonAni();
    setPendingMcVisibleTrue();
    pending_mc->exit_mc()->setVisible(true);
    pending_mc->clickableTrue();
    halted_bol = true;
    Stati::getInstance().setProgStatus(Stati::PAUSEOK);
}

void service_sym::setProgrammContinue() {
    trace(tagOf("60.99", "setProgrammContinue"));
    // Set before the button check, so the app status changes even when no button is running.
    Stati::getInstance().setAppStatus(Stati::PLAYOK);
    if (!pending_mc) return;
    pending_mc->isPending = false;
    pending_mc->setVisible(true);
    drawBackground(pending_mc);
    myservice_sym_handler.blnIsPending = false;
}

// Releases the running button and greys it out, but does not stop the readings timer;
// endRunningButton does that first. A second call returns at once because pending_mc is already
// empty.
void service_sym::killPendingMC() {
    trace(tagOf("60.95", "killPendingMC"));
    if (!pending_mc) return;
    const auto button = pending_mc;
    button->disableButtonAni();
    button->clickableFalse();
    button->dauer_mc()->setFrequenzInvisible();
    button->dauer_mc()->setStromInvisible();
    // A halted run showed the X mark; on the greyed button it would ask to end a programme
    // that no longer runs.
    if (auto mark = button->exit_mc()) mark->setVisible(false);
    lastPending_mc = button;
    button->removeEventListener(MouseEvent::CLICK, this);
    pending_mc.reset();
    buttonExists = false;
    // The backdrop and its control are only hidden here. drawBackground later removes them and
    // takes the old control's position for the new one.
    if (backService_mc) backService_mc->setVisible(false);
    if (stopVerlassen_btn) stopVerlassen_btn->setVisible(false);
}

// killPendingMC must come last, because it clears pending_mc, which disableMC still needs.
void service_sym::endRunningButton() {
    if (!pending_mc) return;
    myservice_sym_handler.MesswerteTimerStartStop(runList(), false);
    pending_mc->disableMC();
    halted_bol = false;
    killPendingMC();
}

// Turns a click into a halt, a continue or a halt to be made later, depending on isPending, aktiv
// and halted_bol. stopVerlassen_btnHandler also calls it, to halt the programme while the user is
// asked about leaving.
void service_sym::pendingMC_clicked() {
    trace(tagOf("60.97", "pendingMC_clicked"));
    if (!pending_mc) return;
    const auto b = pending_mc;
    // The two steps are exclusive: a halt sent by the first makes the button pending, and
    // that must not queue the same halt again for the next readings.
    const bool wasPending = b->isPending;
    if (b->isClickable && !wasPending) {
        // Blocked before the command goes out, so a quick second click cannot send it twice;
        // setProgrammHalt allows clicks again.
        b->clickableFalse();
        if (b->aktiv && !halted_bol)
            myservice_sym_handler.GeneratorHalt(modeList());
        else if (!b->aktiv && halted_bol && !alertBoxActive)
            myservice_sym_handler.GeneratorWeiter(runList());
    }
    if (wasPending && b->aktiv && !halted_bol) {
        trace(tagOf("60.98", "_pendingMC_clicked"), "halt waits for the next readings");
        // No halt command is sent on this path; the flag only records that one was requested.
        camePendingHalt = true;
        myservice_sym_handler.MesswerteTimerStartStop(runList(), false);
        b->clickableFalse();
    }
}

void service_sym::drawBackground(const std::shared_ptr<dynButton_sym>& button) {
    trace(tagOf("60.112", "drawBackground"));
    setVisible(true);
    backMac_mc->setVisible(false);
    datagridHint_txt->setVisible(false);
    auto shape = std::make_shared<BackShape>();
    if (backService_mc) removeChild(backService_mc);
    // A rebuilt control keeps the place of the one it replaces; the very first one starts at 0, 0.
    double x = 0, y = 0;
    if (stopVerlassen_btn) {
        x = stopVerlassen_btn->x();
        y = stopVerlassen_btn->y();
        stopVerlassen_btn->removeEventListener(MouseEvent::CLICK, this);
        removeChild(stopVerlassen_btn);
    }
    backService_mc = std::make_shared<backService_sym>();
    addChild(backService_mc);
    shape->draw(button ? button->getBackcolor() : kContactGrey, 1, kBackdropTop);
    backService_mc->addChild(shape);
    backGroundObject = shape;
    backService_mc->setVisible(true);
    stopVerlassen_btn = std::make_shared<backHolder_sym>();
    stopVerlassen_btn->setX(x);
    stopVerlassen_btn->setY(y);
    // Added after the backdrop, so that it lies above it and can be clicked.
    addChild(stopVerlassen_btn);
    stopVerlassen_btn->setVisible(true);
    stopVerlassen_btn->addEventListener(MouseEvent::CLICK, this, [this](Event&) { stopVerlassen_btnHandler(); });
}

void service_sym::stopVerlassen_btnHandler() {
    trace(tagOf("60.138", "stopVerlassen_btnHandler"), "stopVerlassen_btnHandler");
    if (!pending_mc) return;
    const std::string name = pending_mc->name();
    // Must be set before the simulated click: a running programme is still halted, but one already
    // halted is not resumed by the request to leave.
    alertBoxActive = true;
    pendingMC_clicked();
    dispatch(CHANNEL_FROM_SERVICE_SYM, signalRecord(KEY_COMMANDO, Value(EXIT_PREFIX + name)));
}

void service_sym::sendMesswerteAnNotification(const Messwerte& a, const Messwerte& b, std::uint32_t colorA,
                                              std::uint32_t colorB, bool fshow) {
    trace(tagOf("60.121", "sendMesswerteAnNotification"));
    auto& st = Stati::getInstance();
    if (st.windowStatus() != Stati::APPBACKGROUND) return;
    // Thins out the notifications. With zzz at 5, for example, four calls are skipped after each
    // one that gets through, and the fifth goes on. Calls made outside the background return
    // earlier and do not count.
    if (iii < zzz) {
        ++iii;
        return;
    }
    iii = 1;
    // Grey gives no word at all, white gives "OK" and every other colour "NOK".
    auto word = [this](std::uint32_t c) {
        if (c == kContactGrey) return std::string();
        return T(c == kContactWhite ? "OK" : "NOK");
    };
    const std::string labelA = colorA == kContactGrey ? "" : T("Kontakt:");
    const std::string labelB = colorB == kContactGrey ? "" : T("Kont_B:");
    // Value 1 is the remaining time: the programme has run for the duration less it.
    const double elapsed = std::max(0.0, _anwendungsDauer - a[messwert::kRestzeit]);
    // Every started minute counts as a full one: a duration of 1200 s with 1130 s remaining gives
    // 70 s elapsed, shown as 2 min. A remaining time above the duration gives 0.
    const double m = std::ceil(elapsed / 60);
    double p = a[messwert::kByte12];
    // The byte is read as a signed number: 127 stays 127, while 200 becomes -56. A value of 0
    // leaves the progress out of the text.
    if (p > 127) p -= 256;
    const int modus = MySharedObject::getInstance().modus();
    std::string title = T("Dauer") + ": " + numberToString(m) + " " + T("min") + " ";
    if (fshow) {
        title += T("Frequenz") + ": " + numberToString(a[messwert::kFrequenz]) + " " + T("Hz") + " ";
        if (modus == 2) title += T("Freq_B") + ": " + numberToString(b[messwert::kFrequenz]) + " " + T("Hz") + " ";
    }
    std::string body = labelA + " " + word(colorA);
    if (modus == 2) body += " " + labelB + " " + word(colorB);
    if (p != 0) body += " " + T("Fortschritt") + ": " + numberToString(p) + " %";
    if ((modus == 1 || modus == 2) && myLocalNotification && myError)
        myLocalNotification->sendNotification(title, body, st.progStatus(), *myError);
}

}  // namespace mivra
