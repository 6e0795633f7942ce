// The interpreter's last stage: the devices' answers. The connection screen has acted on
// each answer first (run state, running button, compliance record); here Main picks one
// answer code for one or two devices with the hub's code choice and acts on it: the
// intensity control, the Bluetooth-off button, the poll, the gallery's page after a stop, the
// header's battery and signal strength, the resynchronisation and a pending app-link start.
#include <cmath>
#include <functional>
#include <utility>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "device/command_table.h"
#include "device/device.h"
#include "screens/dyn_button_sym.h"
#include "screens/header_sym.h"
#include "screens/image_holder_sym.h"
#include "screens/intensitaet.h"
#include "screens/navy_sym.h"
#include "screens/small_controls.h"
#include "service/measured_values.h"
#include "screens/first_pages.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"
#include "runtime/text.h"

namespace mivra {

namespace {
using Fields = service_sym_handler::AnswerFields;

// The fields of an answer text: its first word split at ",".
Fields splitFields(const std::string& text) { return text::split(text.substr(0, text.find(' ')), ","); }

// A value that is not text counts as "", which stageAnswer treats as no answer text for device B.
std::string textOf(const Value& v) { return v.isText() ? v.asText() : ""; }

// Only the run bits are compared, so other bits set in the status value do not make an idle device
// look busy.
bool idle(const Messwerte& m) {
    return (static_cast<int>(m[messwert::kGeneratorStatus]) & messwert::kRunBits) == messwert::kStatusIdle;
}

// Two upper-case digits, high half first: 0x0A gives "0A". The answer's first field is compared
// with this as text, so case and the leading zero matter.
std::string hexCode(std::uint8_t code) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[code >> 4], digits[code & 0x0F]};
}
}  // namespace

// The generator firmware whose battery reading needs rescaling.
const std::string Main::RESCALED_BATTERY_FIRMWARE = "226";

// Stretches the range from 30 to 100 over 0 to 100, and the same range shifted by 100 over 101 to
// 200. 65 gives 35 * 1.428 = 49.98, so 50; 165 gives 150; 30 and less give 0; exactly 100 stays as
// it is.
int Main::rescaleBattery(int v) {
    // Halves go upwards.
    auto round = [](double x) { return static_cast<int>(std::floor(x + 0.5)); };
    if (v < 100) return std::max(0, round((v - 30) * 1.428));
    if (v > 100) {
        const int t = round((v - 130) * 1.428) + 100;
        // A reading above 100 must stay above 100: 130 works out as 100 and is returned as 101.
        if (t <= 100) return 101;
        return t > 200 ? 200 : t;
    }
    return v;
}

// The code is the first field of whichever answer the hub chooses. An empty second text means one
// device, so the hub gets no second answer rather than an empty one.
std::optional<std::string> Main::answerCode(const std::string& textA, const std::string& textB) const {
    const Fields a = splitFields(textA);
    std::optional<Fields> b;
    if (!textB.empty()) b = splitFields(textB);
    const auto chosen = service_sym_handler::chooseAnswer(a, b, MySharedObject::getInstance().runmode());
    if (!chosen || chosen->empty()) return std::nullopt;
    return chosen->front();
}

// The button is made with the screen set, so before that there is nothing to show or hide.
void Main::bleStopRule() {
    if (!bleStopButton) return;
    bleStopButton->setVisible(BLESTOPBUTTON && service_mc->checkCanMivraBleDisconnect());
}

// Only a record with device A's answer and without a protocol error gets further. The code is
// worked out again from the answer texts, and one without a row in the table below is ignored.
void Main::stageAnswer(const std::string& /*code*/, const Value& record) {
    if (!record.isRecord() || record.get("deviceA").isUndefined()) return;
    if (record.get("protokoll_error").truthy()) return;
    const std::string textA = textOf(record.get("deviceA").get("value"));
    const std::string textB =
        record.get("deviceB").isUndefined() ? std::string() : textOf(record.get("deviceB").get("value"));
    const auto code = answerCode(textA, textB);
    if (!code) return;
    using Action = void (Main::*)(const Fields&, const Fields&);
    // Both intensity codes share one handler, because the answer carries the resulting value and
    // not the step.
    static const std::vector<std::pair<std::string, Action>> kCodes = {
        {hexCode(code::kStartGenerator), &Main::onGeneratorStarted},
        {hexCode(code::kHaltGenerator), &Main::onGeneratorHalted},
        {hexCode(code::kWeiterGenerator), &Main::onGeneratorContinued},
        {hexCode(code::kStopGenerator), &Main::onGeneratorStopped},
        {hexCode(code::kReadMesswerte), &Main::onMesswerte},
        {hexCode(code::kInkrement), &Main::onIntensityAnswer},
        {hexCode(code::kDekrement), &Main::onIntensityAnswer},
    };
    const Fields a = splitFields(textA);
    const Fields b = textB.empty() ? Fields{} : splitFields(textB);
    for (const auto& [word, action] : kCodes)
        if (*code == word) (this->*action)(a, b);
}

void Main::onGeneratorStarted(const Fields&, const Fields&) {
    intensitaet_mc->setVisible(true);
    blnPrNrFeedbackSound = true;
    service_mc->setUndStartProgrammDauer(anwendungsDauer);
    // The signal poll rests while a programme runs; the halt and stop answers start it again.
    if (rssiTimer) rssiTimer->stop();
    if (gallery_items) gallery_items->setX(0);
    newNavyVisibleFalse();
    bleStopRule();
    hideIf(backToNewNavi_mc);
}

void Main::onGeneratorHalted(const Fields&, const Fields&) {
    intensitaet_mc->setVisible(false);
    if (rssiTimer) rssiTimer->start();
    // Remembered so that onMesswerte does not repeat these steps for a halt already handled here.
    halted_bol = true;
}

void Main::onGeneratorContinued(const Fields&, const Fields&) {
    intensitaet_mc->setVisible(true);
    bleStopRule();
    if (rssiTimer) rssiTimer->stop();
    halted_bol = false;
}

void Main::onGeneratorStopped(const Fields&, const Fields&) {
    trace(tags::kInterpret, "STOPGENERATOR");
    auto& stati = Stati::getInstance();
    stati.setAppStatus(Stati::NAVIQUER);
    // The device confirmed the stop. With a running button the connection screen has said so
    // already; a programme stopped without one (a number no button has) ends here.
    if (stati.progStatus() == Stati::PLAYOK || stati.progStatus() == Stati::PAUSEOK)
        stati.setProgStatus(Stati::STOPOK);
    intensitaet_mc->reset();
    intensitaet_mc->setVisible(false);
    erstStart_bol = true;
    // With a remembered button name the gallery returns to the page of the last pending button.
    // The page is set first, since the indicator and the move both use it.
    if (!merk_name.empty()) {
        if (service_mc->lastPending_mc) currentGalleryItem = welcheSeite(service_mc->lastPending_mc->name());
        if (navigation_mc) navigation_mc->setnavyIndicator(currentGalleryItem, totalGalleryItems);
        moveGalleryToSeite(currentGalleryItem);
    }
    if (gallery_items) gallery_items->blendeAuf();
    if (backToNewNavi_mc) backToNewNavi_mc->setVisible(true);
    // Read once and used twice: it decides the Bluetooth-off button here and, after the buttons
    // are enabled and their durations set, the return to the menu at the end.
    const bool noProgramme = storedProgrammeTextEmpty();
    if (noProgramme) {
        bleStopRule();
    } else if (bleStopButton) {
        bleStopButton->setVisible(false);
    }
    if (rssiTimer) rssiTimer->start();
    butEnableClick();
    setAllButtonsDauer();
    if (noProgramme) _backToNewNavy();
}

void Main::onMesswerte(const Fields& a, const Fields& b) {
    auto& stati = Stati::getInstance();
    auto& so = MySharedObject::getInstance();
    auto& hub = service_mc->myservice_sym_handler;
    rssiPending = false;
    // Catches a halt that the connection screen knows of but Main has not handled yet, with the
    // same steps as onGeneratorHalted.
    if (service_mc->halted_bol && !halted_bol) {
        intensitaet_mc->setVisible(false);
        if (rssiTimer) rssiTimer->start();
        halted_bol = true;
    }
    // Values of device B from an earlier answer must not survive into a run with one device.
    messwerte_B_Arr.reset();
    // Works on a copy and looks up the firmware by address, so with two devices each reading is
    // corrected only if its own device needs it.
    auto rescaled = [&hub](Messwerte m, const std::string& address) {
        const device* d = hub.ArrayDevices(address);
        if (d && d->DeviceInfo.generatorfirmware == RESCALED_BATTERY_FIRMWARE)
            m[messwert::kAkku] = rescaleBattery(static_cast<int>(m[messwert::kAkku]));
        return m;
    };
    const int modus = stati.modus();
    const int runmode = so.runmode();
    // Both start as idle, so a device whose state is not read below cannot block the idle branch.
    bool idleA = true, idleB = true;
    const std::string addressA = so.address().value_or(Programme::NO_DEVICE);
    const std::string addressB = so.address_B().value_or(Programme::NO_DEVICE);
    if (modus == 2) {
        messwerte_B_Arr = rescaled(service_sym::readMesswerteFormatiert(b), addressB);
        if (header_mc) {
            header_mc->showBattery_B(static_cast<int>((*messwerte_B_Arr)[messwert::kAkku]));
            header_mc->showWireless_B(service_mc->getRSSIAt(addressB));
        }
        // In run mode 1 device B's state and programme number are left out, and device A alone
        // decides whether the run is idle.
        if (runmode != 1) {
            idleB = idle(*messwerte_B_Arr);
            programmNr_B = static_cast<int>((*messwerte_B_Arr)[messwert::kProgrammNr]);
        }
    }
    if (modus == 1 || modus == 2) {
        // With swapped channels the first answer belongs to the device at address B, so its
        // firmware and signal strength are looked up there.
        const std::string asA = stati.kanalswap() ? addressB : addressA;
        messwerteArr = rescaled(service_sym::readMesswerteFormatiert(a), asA);
        const int batteryA = static_cast<int>((*messwerteArr)[messwert::kAkku]);
        if (header_mc) header_mc->showBattery(batteryA);
        const int batteryB = messwerte_B_Arr ? static_cast<int>((*messwerte_B_Arr)[messwert::kAkku]) : 0;
        batteryLoading = isBatteryLoading(batteryA, batteryB);
        if (header_mc) header_mc->showWireless(service_mc->getRSSIAt(asA));
        stati.setBatteryStatus(batteryLoading ? Stati::BATTERYLOADING : Stati::BATTERYDRAINING);
        idleA = idle(*messwerteArr);
        programmNr = static_cast<int>((*messwerteArr)[messwert::kProgrammNr]);
        aktuelleIntensitaet = static_cast<int>((*messwerteArr)[messwert::kAmplitude]);
    }
    if (idleA && idleB) {
        // While notRSSIReason is false the programme buttons are left as they are; the intensity
        // control is reset either way.
        if (notRSSIReason) {
            allButtonsClickable();
            trace(tags::kInterpret, "in Readmesswerte->notRSSIReason");
            allButtonsVisible();
        }
        intensitaet_mc->reset();
        intensitaet_mc->setVisible(false);
        erstStart_bol = true;
    } else {
        intensitaet_mc->setIntensitaet(aktuelleIntensitaet);
    }
    // Taking the saved values also clears them, so only the first values after a reconnection are
    // compared with those from before the loss.
    const std::optional<Messwerte> resyncedFrom = std::exchange(valuesOfReconnectResync, std::nullopt);
    const bool changed = resyncedFrom && messwerteArr && changedDuringLoss(*resyncedFrom, *messwerteArr);
    // Must come before the buttonExists check below, which should see the state left after the old
    // dialog and button are dropped.
    if (changed) dropResyncOfOldValues();
    if (!service_mc->buttonExists) {
        if (notRSSIReason || changed) {
            butEnableClick();
            firstScan_bol = false;
            aktualisiereGUI(messwerteArr.value_or(Messwerte{}), messwerte_B_Arr);
        } else {
            // A false flag skips one resynchronisation only; it is set again here for the next
            // values.
            notRSSIReason = true;
        }
    } else {
        notRSSIReason = true;
    }
    // Last, so that a start from an app link finds the new values and screens in place. It waits
    // for the notifying Bluetooth state and the confirmed second page.
    if (stati.blueToothStatus() == Stati::NOTIFY && seite2Bestaetigt) checkStartMitParameter();
}

void Main::onIntensityAnswer(const Fields& a, const Fields&) {
    int value = 0;
    // The fourth field holds the intensity in hexadecimal: "1E" gives 30. A missing, empty or
    // partly unreadable field such as "1G" gives 0.
    if (a.size() > 3 && !a[3].empty()) {
        char* end = nullptr;
        const long v = std::strtol(a[3].c_str(), &end, 16);
        if (end && *end == '\0') value = static_cast<int>(v);
    }
    aktuelleIntensitaet = value;
    trace(tags::kInterpret, "Intens: " + std::to_string(value));
    intensitaet_mc->setIntensitaet(value);
}

}  // namespace mivra
