// The first interpreter of every device answer and of the controller's device-side words.
//
// A call reads its input (a device answer message, a record with a value, or a word), acts on
// the word it is, then on the answer code it carries, and last forwards a copy to the
// controller on "fromServiceSym" with key "COMMANDO". The words and the answer codes are each a
// table in the order they are tried.

#include <cmath>
#include <functional>
#include <limits>

#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/local_notification.h"
#include "screens/dauer.h"
#include "screens/dyn_button_sym.h"
#include "screens/small_controls.h"
#include "service/compliance_record.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"

namespace mivra {

namespace {

using H = service_sym_handler;
constexpr const char* kTag = "60.88 service_sym_package service_sym.interpretString";
constexpr char kCarriageReturn = '\r';

// The text form of an answer value: a list of byte texts joined by ",", anything else as it prints.
std::string textForm(const Value& v) { return v.toString(); }

// Empty pieces are kept, so "a,,b" yields "a", "" and "b", and a trailing separator adds an empty
// last piece. An empty text yields one empty piece; the result is therefore never an empty list.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// Relies on split returning at least one piece, which makes front() valid even for an empty text.
// "06,01;07,02" gives "06,01", and a text without ";" comes back whole.
std::string firstRecord(const std::string& text) { return split(text, ';').front(); }

// Puts back together what split took apart at ",": the bytes "06" and "01" become "06,01", and an
// empty list gives "". Used here for trace lines.
std::string joined(const std::vector<std::string>& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) out += (i ? "," : "") + bytes[i];
    return out;
}

}  // namespace

// One input as read: texts, addresses and byte lists of A and (with a deviceB) B.
struct service_sym::Answer {
    // Ends up false as well for a record that holds neither a deviceA nor a value, since
    // interpretString then treats the input as a plain word.
    bool isRecord = false;
    Value record;  // the caller's record
    // textA keeps the whole text, because forward sends all of it on. bytesA holds just the first
    // ";"-record, cut at ",".
    std::string textA, addressA;
    std::vector<std::string> bytesA;
    bool hasB = false;
    std::string textB, addressB;
    std::vector<std::string> bytesB;
    bool protokollError = false;
};

// A malformed record returns at once, so it is neither acted on nor forwarded. Other input runs
// through words, answer code and forwarding in that order, and a step that finds nothing to do
// simply lets the next one run.
void service_sym::interpretString(const Value& input) {
    trace(kTag);
    Answer in;
    in.isRecord = input.isRecord();
    in.record = input;
    if (in.isRecord && input.has(H::kDeviceA)) {
        const Value a = input.get(H::kDeviceA);
        if (a.get("value").isMissing()) return trace(kTag, "Fehlerhaftes Object deviceA");
        in.textA = textForm(a.get("value"));
        in.addressA = a.get("address").toString();
    } else if (in.isRecord && input.has("value")) {
        // In this flat form a record without an address is refused too, because the word and
        // answer steps both take the address from it.
        if (input.get("value").isMissing() || !input.has("address")) return trace(kTag, "Fehlerhaftes Object deviceA");
        in.textA = textForm(input.get("value"));
        in.addressA = input.get("address").toString();
    } else {
        // Clearing the flag keeps such a record out of the deviceB and answer steps below, and
        // makes forward build a fresh record from its text instead of copying it.
        in.isRecord = false;
        in.textA = input.toString();
    }
    in.bytesA = split(firstRecord(in.textA), ',');
    if (in.isRecord && input.has(H::kDeviceB)) {
        const Value b = input.get(H::kDeviceB);
        if (b.get("value").isMissing()) return trace(kTag, "Fehlerhaftes Object deviceB");
        in.hasB = true;
        in.textB = textForm(b.get("value"));
        in.addressB = b.get("address").toString();
        in.bytesB = split(firstRecord(in.textB), ',');
    }
    in.protokollError = input.get(H::kProtokollError).truthy();

    // 2. Words; an intensity word that was acted on ends the call.
    if (actOnWord(in.textA, in.addressA)) return;

    // 3. Device answers.
    if (in.isRecord) {
        // An answer marked with a protocol error is traced but changes no state here; the
        // controller still gets its copy from forward.
        if (in.protokollError) {
            trace(kTag, "Protokoll Fehler: A:" + joined(in.bytesA) + "/ B:" + joined(in.bytesB));
        } else {
            // The answer acted on, by the hub's rule for one or two devices; the record and the
            // intensity are read from it too.
            const auto chosen = service_sym_handler::chooseAnswer(
                in.bytesA, in.hasB ? std::optional(in.bytesB) : std::nullopt, MySharedObject::getInstance().runmode());
            // chooseAnswer may return nothing, or an empty list on which front() would be invalid.
            // In both cases the answer is not acted on, yet it is still forwarded.
            if (chosen && !chosen->empty()) actOnAnswer(chosen->front(), in, *chosen);
        }
    }

    // 4. Forwarding.
    forward(in);
}

// The result tells the caller whether to stop, not whether a word was found. Every other word
// returns false even after its action has run, so the input goes on to the answer step and the
// controller.
bool service_sym::actOnWord(const std::string& textA, const std::string& addressA) {
    const std::string word = firstRecord(textA);
    auto& hub = myservice_sym_handler;
    // While the button is pending, the request is just noted in a flag. onMesswerte sends it with
    // the next "03" answer, and onIntensity clears the flag once the device has confirmed. Without
    // pending_mc nothing is sent, but the word still counts as acted on and is not forwarded.
    auto intensity = [this, &hub](bool up) {
        trace(kTag, up ? "Inkrement Button" : "Dekrement Button");
        // Without a running programme there is no intensity to change.
        if (!pending_mc) return trace(kTag, "no running programme");
        if (pending_mc->isPending) {
            trace(kTag, up ? "InkrementPending" : "DekrementPending");
            (up ? camePendingIncrement : camePendingDecrement) = true;
            // The counterpart with true is in onIntensity, once the answer to the waiting request
            // has arrived.
            hub.MesswerteTimerStartStop(runList(), false);
        } else {
            trace(kTag, up ? "Normal increment" : "Normal decrement");
            if (up)
                hub.InkrementIntensitaet(runList());
            else
                hub.DekrementIntensitaet(runList());
        }
    };
    // A row's word is compared with the first ";"-record of the text, the intensity words with
    // the whole text; an intensity word that was acted on is not forwarded.
    struct WordRow {
        const std::string& word;
        // A row whose condition fails is skipped as if its word had not matched. The plus word
        // during a running sequence thus finds no row and is forwarded to the controller like an
        // unknown word.
        std::function<bool()> when;
        std::function<void()> act;
        bool intensityWord = false;
    };
    // Built anew on each call, because the actions capture this call's addressA and the local
    // intensity helper by reference.
    const WordRow rows[] = {
        {WORD_PLUS, [this] { return !sequenzRunning; }, [&] { intensity(true); }, true},
        {WORD_MINUS, [this] { return !sequenzRunning; }, [&] { intensity(false); }, true},
        {WORD_SO_CLEAR_PRE, [] { return true; },
         [this] {
             trace(kTag, "SO_CLEAR_PRE");
             soClearPre = true;
             umInitialisieren = true;
             disconnectAndCloseBT();
         }},
        {WORD_SO_CLEAR, [this] { return bltScan; },
         [this, &hub] {
             mivraBack_mc->setVisible(false);
             mivraQRBack_mc->setVisible(false);
             hub.BLeStartScan();
         }},
        {WORD_SO_EXIT, [] { return true; },
         [this, &hub] {
             trace(kTag, "SO_EXIT");
             if (buttonExists) setPendingMcVisibleTrue();
             hub.ReadMesswerte(runList());
         }},
        {WORD_EXIT, [this] { return buttonExists; }, [this, &hub] { hub.GeneratorStop(runList()); }},
        {WORD_HILFE_NO, [this] { return buttonExists; }, [this, &hub] { hub.GeneratorStop(runList()); }},
        {WORD_RESCAN_AGAIN, [] { return true; },
         [this] {
             auto& so = MySharedObject::getInstance();
             // Both addresses and the run settings are put back before reKonnekt is called, so
             // that it starts from no device, channel 1, modus 1 and runmode 1.
             so.setAddress(MySharedObject::kNoDevice);
             so.setAddress_B(MySharedObject::kNoDevice);
             so.setKanal(1);
             so.setModus(1);
             so.setRunmode(1);
             so.setKanalswap(false);
             so.setSound(true);
             so.setNotification(true);
             sysIDin_txt->setText("");
             sysIDin_B_txt->setText("");
             makeBinvisible();
             trace(kTag, "phoneInfo ReScanAgain: ");
             reKonnekt();
         }},
        {WORD_RECONNECT_AGAIN, [] { return true; },
         [this, &hub, &addressA] {
             // The timer is started on every platform, while the immediate reKonnekt is for
             // Android alone. addressA is empty when the word came as plain text, since only
             // records carry an address.
             hub.reconnectTimerStart({addressA});
             if (phoneInfo.OS_NAME == "Android") {
                 trace(kTag, "phoneInfo reconnect: ");
                 reKonnekt();
             }
         }},
    };
    for (const auto& row : rows) {
        if ((row.intensityWord ? textA : word) != row.word || !row.when()) continue;
        row.act();
        return row.intensityWord;
    }
    return false;
}

// chosen is the one byte list that decided the code, while in still holds both devices.
// onMesswerte therefore takes in, to read A and B separately. Codes are compared as exact text, so
// "0c" would not match "0C"; an unknown code does nothing.
void service_sym::actOnAnswer(const std::string& code, const Answer& in, const std::vector<std::string>& chosen) {
    struct CodeRow {
        const char* code;
        std::function<void()> act;
    };
    const CodeRow rows[] = {
        {"06", [&] { onStarted(in, chosen); }},
        {"08", [&] { onHalted(); }},
        {"09", [&] { onContinued(); }},
        {"07", [&] { onStopped(); }},
        {"03", [&] { onMesswerte(in); }},
        {"0C", [&] { onIntensity(true, chosen); }},
        {"0D", [&] { onIntensity(false, chosen); }},
    };
    for (const auto& row : rows)
        if (code == row.code) return row.act();
}

// Sets the play state first and then documents the start. The record is built from the chosen
// answer's bytes together with the catalogue's number and name for the programme. If no record can
// be built, the method ends with the play state set but the origin not stored.
void service_sym::onStarted(const Answer& in, const std::vector<std::string>& chosen) {
    auto& st = Stati::getInstance();
    st.setAppStatus(Stati::PLAYOK);
    st.setProgStatus(Stati::PLAYOK);
    trace(kTag, "PLAYOK " + joined(in.bytesA));
    if (buttonExists) {
        setPendingMcVisibleTrue();
        pending_mc->enableButtonAni();
        pending_mc->clickableTrue();
    }
    halted_bol = false;
    // The record documents the programme this answer started: the catalogue's current one.
    Programme& cat = catalogue();
    const int programme = cat.aktuelleProgrammNr;
    auto& so = MySharedObject::getInstance();
    // Number and label are joined by "/": programme 5 with the label "Rest" would be stored as
    // "5/Rest".
    so.setProgrammString(std::to_string(programme) + "/" + cat.getLabelByIndex(programme));
    const std::string origin = compliance::plainOrigin(st.progOrigin());
    const auto record = compliance::build(frameFromHexTexts(chosen), programme, cat.getProgrammName(programme), origin);
    if (!record) return;
    trace(kTag, "COMPLIANCE= " + *record + " origin= " + origin);
    // A record the link has taken is its to deliver; only one it refused waits in the settings.
    if (!cat.sendComplianceData(*record)) so.addcompliancedata(*record);
    so.setOrigin(origin);
    so.flushSO();
}

// Reads the status from Stati, so callers must set the new status before they call. The request
// flag is cleared first, which means that a request is used up even if no notification can be
// sent.
void service_sym::postStateNotification(const std::string& title) {
    gotSteuerungsNotification = false;
    if (!myLocalNotification || !myError) return;
    const std::string& status = Stati::getInstance().progStatus();
    myLocalNotification->sendNotification(title, status, status, *myError);
}

// The title is read from the button's current texts, so it changes with the remaining duration
// shown there.
std::string service_sym::runningTitle() const {
    if (!pending_mc) return "";
    return pending_mc->hilfeLabelText + " " + pending_mc->dauer_mc()->dauerTxt()->text();
}

// The state and the timer follow the device even without a button; only the display steps depend
// on one.
void service_sym::onHalted() {
    auto& st = Stati::getInstance();
    st.setAppStatus(Stati::PAUSEOK);
    st.setProgStatus(Stati::PAUSEOK);
    trace(kTag, "HALTGENERATOR");
    myservice_sym_handler.MesswerteTimerStartStop(modeList(), false);
    if (buttonExists) {
        pending_mc->stopButtonAni();
        setPendingMcVisibleTrue();
        pending_mc->exit_mc()->setVisible(true);
        pending_mc->clickableTrue();
    }
    halted_bol = true;
    // The device has confirmed the halt, so onMesswerte must not send a waiting halt request
    // again.
    camePendingHalt = false;
    if (gotSteuerungsNotification) postStateNotification(runningTitle());
}

void service_sym::onContinued() {
    auto& st = Stati::getInstance();
    st.setAppStatus(Stati::PLAYOK);
    st.setProgStatus(Stati::PLAYOK);
    trace(kTag, "WEITERGENERATOR");
    // Arms the halt notification again, so that a later halt reported by the readings is announced
    // once more.
    notificationNotDone = true;
    if (buttonExists) {
        pending_mc->enableButtonAni();
        pending_mc->exit_mc()->setVisible(false);
        pending_mc->clickableTrue();
        setPendingMcVisibleTrue();
        if (gotSteuerungsNotification) postStateNotification(runningTitle());
    }
    myservice_sym_handler.MesswerteTimerStartStop(runList(), true);
    halted_bol = false;
}

// Without a button only the notification flag is set again; the status, the timer and halted_bol
// stay as they are.
void service_sym::onStopped() {
    notificationNotDone = true;
    if (!buttonExists) return;
    auto& st = Stati::getInstance();
    st.setAppStatus(Stati::STOPOK);
    st.setProgStatus(Stati::STOPOK);
    const bool showB = catalogue().getRefByIndex(catalogue().aktuelleProgrammNr) != "NA";
    pending_mc->setABColor("A", "B", kContactWhite, kContactWhite, showB);
    pending_mc->dauer_mc()->setFrequenzInvisible();
    pending_mc->dauer_mc()->setStromInvisible();
    myservice_sym_handler.MesswerteTimerStartStop(runList(), false);
    halted_bol = false;
    // Comes after the contact colours and the two invisible calls, because those reach their
    // controls through pending_mc.
    killPendingMC();
    if (gotSteuerungsNotification) postStateNotification("  ");
}

// Runs for each "03" answer: sends waiting requests, stores the readings, refreshes notification
// and ring, then looks for an end or a halt in the status bits. A halt noticed here leads to the
// same paused state as the "08" answer in onHalted.
void service_sym::onMesswerte(const Answer& in) {
    auto& hub = myservice_sym_handler;
    auto& so = MySharedObject::getInstance();
    const int modus = so.modus(), runmode = so.runmode();
    // 1. Requests that waited for a free line.
    if (camePendingHalt) hub.GeneratorHalt(runList());
    // Nothing here clears the waiting flags. A request is sent again with each "03" answer until
    // onIntensity, or onHalted for a halt, sees the device's reply.
    if (camePendingIncrement) hub.InkrementIntensitaet(runList());
    if (camePendingDecrement) hub.DekrementIntensitaet(runList());
    // 2. The readings.
    messwerteArr = readMesswerteFormatiert(in.bytesA);
    const bool haveB = modus == 2 && in.hasB;
    if (haveB) messwerte_B_Arr = readMesswerteFormatiert(in.bytesB);
    const Messwerte& a = messwerteArr;
    // A copy on purpose: filling it with NaN below leaves the last real B readings in
    // messwerte_B_Arr untouched.
    Messwerte b = messwerte_B_Arr;
    // NaN marks "no reading" for the calls below. As NaN compares false with any threshold, the
    // contact colour of a missing B comes out black, not white, when runmode is 2.
    if (!haveB) b.fill(std::numeric_limits<double>::quiet_NaN());
    // 3. The elapsed share of the duration (value 1 is the remaining time).
    const double angle = dauer::angleFor(a[messwert::kRestzeit], _anwendungsDauer);
    // 4. The programme the device runs.
    const int programme = static_cast<int>(a[messwert::kProgrammNr]);
    _programmNr_Readmesswerte = programme;
    letzteOkWrittenProgramm = programme;
    // 5. Contact colours.
    auto contact = [](double impedance) { return impedance > kContactThreshold ? kContactWhite : kContactBlack; };
    // Grey remains when the programme has measuring disabled, or when runmode is neither 1 nor 2.
    std::uint32_t colorA = kContactGrey, colorB = kContactGrey;
    if (catalogue().getMessEnableByIndex(programme)) {
        // With runmode 1 the single impedance of A colours both contacts; with runmode 2 each
        // device colours its own.
        if (runmode == 1) {
            colorA = colorB = contact(a[messwert::kImpedanz]);
        } else if (runmode == 2) {
            colorA = contact(a[messwert::kImpedanz]);
            colorB = contact(b[messwert::kImpedanz]);
        }
    }
    // 6.-8. Notification and ring.
    const int current = catalogue().aktuelleProgrammNr;
    // Taken from the catalogue's current programme, whereas the measuring flag above belongs to
    // the programme number the device reported. The two numbers can differ.
    const bool fshow = catalogue().getFshowByIndex(current);
    sendMesswerteAnNotification(a, b, colorA, colorB, fshow);
    if (buttonExists) {
        const bool showB = catalogue().getRefByIndex(current) != "NA" && modus == 2 && runmode == 2;
        setRestProgrammDauer(angle, colorA, colorB, a[messwert::kFrequenz], b[messwert::kFrequenz],
                             a[messwert::kImpedanz], b[messwert::kImpedanz], a[messwert::kByte12], fshow, showB);
    }
    // 9. End of the programme.
    const int statusA = static_cast<int>(a[messwert::kGeneratorStatus]) & messwert::kRunBits;
    if (statusA == messwert::kStatusIdle && buttonExists) {
        endRunningButton();
        notificationNotDone = true;
        trace(kTag, "ANWENDUNG ENDE");
    }
    // 10. Halt at the device; with two devices of one run both end halted.
    const bool twoRun = modus == 2 && runmode == 2;
    const bool haltedA = statusA == messwert::kStatusHalted;
    // haveB has to be tested before the cast: without a B answer the value is NaN, and converting
    // NaN to int is undefined.
    const bool haltedB =
        twoRun && haveB && (static_cast<int>(b[messwert::kGeneratorStatus]) & messwert::kRunBits) == messwert::kStatusHalted;
    const bool halt = twoRun ? (haltedA || haltedB) : haltedA;
    if (!halt || !buttonExists) return;
    halted_bol = true;
    trace(kTag, "ANWENDUNG HALT");
    // Sends the halt to the device that has not reported one. If A is halted and B is not, B gets
    // it; if both are halted, nothing is sent. A missing B answer counts as not halted.
    if (twoRun && haltedA != haltedB)
        hub.GeneratorHalt({haltedA ? hub.macAdress_B_str : hub.macAdress_str});
    auto& st = Stati::getInstance();
    st.setAppStatus(Stati::PAUSEOK);
    st.setProgStatus(Stati::PAUSEOK);
    hub.MesswerteTimerStartStop(runList(), false);
    pending_mc->stopButtonAni();
    setPendingMcVisibleTrue();
    pending_mc->exit_mc()->setVisible(true);
    pending_mc->clickableTrue();
    // "03" answers may keep reporting the same halt, so the flag limits this to one notification.
    // onContinued, onStopped and the end of a programme set it again.
    if (notificationNotDone) {
        const std::string& status = st.progStatus();
        if (myLocalNotification && myError) myLocalNotification->sendNotification(runningTitle(), status, status, *myError);
        notificationNotDone = false;
    }
}

void service_sym::onIntensity(bool increment, const std::vector<std::string>& chosen) {
    const std::string word = increment ? "INKREMENTANTWORT " : "DEKREMENTANTWORT ";
    // A reference, so clearing it below clears the member flag that actOnWord set.
    bool& waiting = increment ? camePendingIncrement : camePendingDecrement;
    // Only a request that had waited needs the timer set back with true. The answer to a direct
    // request is just traced, since that path in actOnWord did not touch the timer.
    if (waiting) {
        waiting = false;
        myservice_sym_handler.MesswerteTimerStartStop(modeList(), true);
        trace(kTag, word + (increment ? "camePendingIncrement " : "camePendingDecrement ") + joined(chosen));
    } else {
        trace(kTag, word + joined(chosen));
    }
}

// Works on the full texts rather than the first record. For A with the text "03,01" and the
// address "X", the nested value becomes "03,01,X" plus a carriage return; the flat form and plain
// words get the carriage return without an address.
void service_sym::forward(const Answer& in) {
    // The controller gets a copy; the hub keeps its last answers as they came.
    Value out;
    if (!in.isRecord) {
        out = Value::record({{"value", Value(in.textA + kCarriageReturn)}});
    } else {
        out = in.record.deepCopy();
        // Adds the flag only where the input had none and the answer has more than one byte; a
        // flag that came with the record is kept.
        if (!out.has(H::kProtokollError) && in.bytesA.size() > 1) out.set(H::kProtokollError, Value(false));
        const int modus = MySharedObject::getInstance().modus();
        if (modus == 1 || modus == 2) {
            if (modus == 2 && in.hasB) {
                // b is not put back into out after the change, so this relies on get handing out
                // the nested record itself. The deep copy above keeps such a write away from the
                // caller's record.
                Value b = out.get(H::kDeviceB);
                b.set("value", Value(in.textB + "," + in.addressB + kCarriageReturn));
            }
            if (out.has("value")) {
                out.set("value", Value(in.textA + kCarriageReturn));
            } else {
                Value a = out.get(H::kDeviceA);
                a.set("value", Value(in.textA + "," + in.addressA + kCarriageReturn));
            }
        }
    }
    // Set last and for every modus, so the copy carries this key even if the input brought one of
    // its own.
    out.set("key", Value(KEY_COMMANDO));
    dispatch(CHANNEL_FROM_SERVICE_SYM, out);
}

}  // namespace mivra
