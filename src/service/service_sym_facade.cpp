// What the controller reads and asks of the devices besides starting programmes: the objects
// the screen needs, addresses and firmware texts, commands to the listed devices, the
// power-off gate, the reconnect preparation, the notification actions and the system-ID
// inputs around the quit question.

#include "catalogue/programme.h"
#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/user_trace.h"
#include "native/local_notification.h"
#include "runtime/display/stage.h"
#include "screens/dyn_button_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/small_controls.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"

namespace mivra {

namespace {

// Thin layer between the controller and the hub `myservice_sym_handler`: commands are passed down
// with the hub's address lists, and status and firmware questions are answered from its state,
// nearly always leaving a numbered trace line. Stepping, scan and reconnect flags are kept in this
// object and reach the hub only where a method passes them on. Notification actions come the other
// way: `setThisNotification` subscribes to a sender, whose messages `handleSender` turns into
// clicks or a dispatched command. Two orders matter: `setOS` before the Bluetooth layer reports
// ready, and `saveSysIDinStatus` before `restoreSysIDinStatus`.
std::string tagOf(const char* number, const std::string& method) {
    return std::string(number) + " service_sym_package service_sym." + method;
}

// The text of the address's entry in a map from address to text, "" when there is none.
template <class Map>
std::string entryOf(const Map& map, const std::string& address) {
    const auto it = map.find(address);
    return it == map.end() ? std::string() : it->second;
}

}  // namespace

void service_sym::readRandomData() {
    trace(tagOf("60.134", "readRandomData"));
    myservice_sym_handler.LesenRauschBit();
}

void service_sym::setErrorStrings(ErrorStrings* texts) {
    // Stored before `aktualisiereTexte` runs, because every label there is looked up through
    // `myError`; the other order would redraw the screen with the previous texts.
    myError = texts;
    if (mySO_sprite) mySO_sprite->setErrorStrings(texts);
    trace(tagOf("60.100", "setErrorStrings"), texts ? texts->getLanguage() : "");
    aktualisiereTexte();
}

// Runs again on each change of texts. The three buttons and `reScanBut_mc` are used without a null
// check, so they must exist before the first call.
void service_sym::aktualisiereTexte() {
    trace(tagOf("60.101", "aktualisiereTexte"));
    remakeHint();
    barcodeScan_btn->setLabel("Scan Barcode", myError);
    barcodeScan_B_btn->setLabel("Scan Barcode B", myError);
    macBtnConnect->setLabel("Connect", myError);
    reScanBut_mc->setText("Neuen Mivra suchen?", myError);
}

// Only starts the initialisation; readiness arrives later as a report to the hub, which begins the
// first scan only if `setOS` has already given it a known platform.
void service_sym::InitANE() {
    trace(tagOf("60.102", "InitANE"));
    myservice_sym_handler.BLeInitialize();
}

void service_sym::setProgramme() {
    trace(tagOf("60.103", "setProgramme"));
    _meineProgramme = &Programme::getInstance();
}

// Sets the local flag only; the hub is not told here, whereas `setSteppingEnde` does reach it.
void service_sym::setSteppingStart() {
    trace(tagOf("60.105", "setSteppingStart"));
    steppingRuns = true;
}

void service_sym::setSteppingPause(bool flag) {
    trace(tagOf("60.136", "setSteppingPause"), flag ? "true" : "false");
    steppingPaused = flag;
}

void service_sym::setSteppingEnde() {
    trace(tagOf("60.104", "setSteppingEnde"));
    steppingRuns = false;
    // Passing false also aborts a step upload that the engines of the mode still have under way.
    myservice_sym_handler.setStepping(false);
}

void service_sym::setPhoneInfoXML(const PhoneInfo& info) {
    phoneInfo = info;
    trace(tagOf("60.106", "setPhoneInfoXML"), "Phone Info: " + info.OS_NAME + " " + info.OS_VERSION + " " +
                                                   info.PRODUCT_BRAND + " " + info.PRODUCT_MODEL);
}

void service_sym::setOS(const std::string& word) {
    trace(tagOf("60.108", "setOS"), word);
    myservice_sym_handler.setOS(word);
}

// Gives the hub's channel A address as it stands, "" while none is set. It does not follow
// `kanalswap`, unlike `verFirm` and `verGen`.
std::string service_sym::readMac() const {
    trace(tagOf("60.107", "readMac"));
    return myservice_sym_handler.macAdress_str;
}

std::optional<std::string> service_sym::readMac_B() const {
    trace(tagOf("60.137", "readMac_B"));
    const std::string& b = myservice_sym_handler.macAdress_B_str;
    // The hub marks "no second device" with an empty text; callers here get an empty optional
    // instead.
    if (b.empty()) return std::nullopt;
    return b;
}

// Covers every registered engine, whatever the mode: one running (1) beside one halted (2) gives
// -1, the same answer as no engine at all.
int service_sym::mivraStatus() const {
    trace(tagOf("60.140", "mivraStatus getter"));
    return myservice_sym_handler.MivraStatus();
}

namespace {
using FirmwareQuery = std::map<std::string, std::string> (service_sym_handler::*)(
    const service_sym_handler::Addresses&) const;

// A firmware text of the single device (the stored B address while it serves alone, else A)
// or of device B: "" while that address is empty or nothing is known.
std::string firmwareText(const service_sym_handler& hub, FirmwareQuery query, bool single) {
    const std::string& listed = single ? hub.macAdress_str : hub.macAdress_B_str;
    // Tested before the swap is considered, so even in the swapped state an empty channel A
    // address yields "".
    if (listed.empty()) return "";
    auto& so = MySharedObject::getInstance();
    // With A listed as X, stored B as Y and `kanalswap` set, the single-device query asks for Y;
    // without the swap it asks for X. Device B queries ignore the swap.
    const std::string address = single && so.kanalswap() ? so.address_B().value_or("") : listed;
    return entryOf((hub.*query)({address}), address);
}
}  // namespace

std::string service_sym::verFirm() const {
    trace(tagOf("60.141", "verFirm getter"));
    return firmwareText(myservice_sym_handler, &service_sym_handler::Firmware, true);
}

std::string service_sym::verFirm_B() const {
    trace(tagOf("60.142", "verFirm_B getter"));
    return firmwareText(myservice_sym_handler, &service_sym_handler::Firmware, false);
}

std::string service_sym::verGen() const {
    trace(tagOf("60.143", "verGen getter"));
    return firmwareText(myservice_sym_handler, &service_sym_handler::Generatorfirmware, true);
}

std::string service_sym::verGen_B() const {
    trace(tagOf("60.144", "verGen_B getter"));
    return firmwareText(myservice_sym_handler, &service_sym_handler::Generatorfirmware, false);
}

// The hub's `readMac` lists A, then B when set, without regard to modus or runmode, so both
// devices are stopped even if the programme runs on A alone. An address without an engine is
// skipped.
void service_sym::GeneratorStop() {
    trace(tagOf("60.145", "GeneratorStop"));
    myservice_sym_handler.GeneratorStop(myservice_sym_handler.readMac());
}

void service_sym::ReadMesswerte() {
    trace(tagOf("60.147", "ReadMesswerte"));
    myservice_sym_handler.ReadMesswerte(myservice_sym_handler.readMac());
}

// Does not consult `checkCanMivraBleDisconnect`; the caller has to ask that first.
void service_sym::MivraBleDisconnectAndPowerOff() {
    myservice_sym_handler.MivraBleDisconnectAndPowerOff(myservice_sym_handler.readMac());
}

// True only if no device of the mode fails the comparison; an empty list passes. With a limit of
// 2.1, firmware 2.1 gives 0 and 2.2 gives 1, both accepted; 2.0 gives -1 and 2.1.1 gives -99 for
// the differing part count, both refused.
bool service_sym::checkCanMivraBleDisconnect() const {
    const auto& hub = myservice_sym_handler;
    const auto devices = modeList();
    const auto firmware = hub.Firmware(devices);
    for (const auto& address : devices)
        if (service_sym_handler::checkFirmware(kPowerOffFirmware, entryOf(firmware, address)) < 0) return false;
    return true;
}

void service_sym::prepareStartReconnect(bool flag) {
    trace(tagOf("60.113", "prepareStartReconnect"), flag ? "true" : "false");
    if (flag) {
        bltScan = true;
        MAXRECONNECTS = 1;
        RECONNECT = true;
        // Handed over before `reKonnekt`, so the engines hold the new parameters when the scan
        // begins. With a false flag this block is skipped and the scan starts with the values
        // already set.
        myservice_sym_handler.setDeviceParameter({bltScan, MAXRECONNECTS, RECONNECT});
    }
    myservice_sym_handler.reKonnekt(bltScan);
}

// Reads this object's own flag, not the hub's `blnScanActive`.
bool service_sym::isScannerActive() const {
    trace(tagOf("60.114", "isScannerActive"));
    return isScanActive;
}

bool service_sym::isScannerActive_B() const {
    trace(tagOf("60.139", "isScannerActive_B"));
    return isScanActive_B;
}

void service_sym::setThisNotification(LocalNotification* notification) {
    trace(tagOf("60.116", "setThisNotification"));
    // Leaves the former sender first, so that one message is never handled twice after a change of
    // notification. The sender is held weakly: if it has already ended, there is nothing to leave.
    if (auto old = notificationSender_.lock()) old->messageChanged.remove(this);
    notificationSender_.reset();
    myLocalNotification = notification;
    // Null is allowed and simply ends the subscription.
    if (!notification || !notification->sender) return;
    notificationSender_ = notification->sender;
    // The listener captures `this`, which the sender could outlive; once `alive_` is no longer
    // held, the lock fails and the message is dropped.
    std::weak_ptr<bool> alive = alive_;
    notification->sender->messageChanged.add(this, [this, alive](const std::string& message) {
        if (alive.lock()) handleSender(message);
    });
}

// Matches the message against three action words; any other text is traced and otherwise ignored.
// Pause and continue share `pendingMC_clicked`, so that handler is not told which of them arrived.
// Stop dispatches `EXIT_PREFIX` plus the pending object's name, or nothing when none is pending.
void service_sym::handleSender(const std::string& message) {
    trace(tagOf("60.122", "handleSender"), "handleSenderService: " + message);
    struct Row {
        const std::string& word;
        std::function<void()> act;
    };
    const Row rows[] = {
        {LocalNotification::STOP_IDENTIFIER,
         [this] {
             if (pending_mc)
                 dispatch(CHANNEL_FROM_SERVICE_SYM, signalRecord(KEY_COMMANDO, Value(EXIT_PREFIX + pending_mc->name())));
         }},
        {LocalNotification::PAUSE_IDENTIFIER, [this] { pendingMC_clicked(); }},
        {LocalNotification::WEITER_IDENTIFIER, [this] { pendingMC_clicked(); }},
    };
    for (const auto& row : rows) {
        if (row.word != message) continue;
        // Set before the action, so code reached through the click or the dispatch can already see
        // that a notification caused it.
        gotSteuerungsNotification = true;
        trace(tagOf("60.122", "handleSender"), message);
        return row.act();
    }
}

void service_sym::saveSysIDinStatus() {
    trace(tagOf("60.151", "saveSysIDinStatus"));
    sysIDin_ = sysIDin_txt->visible();
    sysIDin_B_ = sysIDin_B_txt->visible();
}

// A field whose visibility was never saved is left alone. The saved values are not cleared, so a
// second call applies them again.
void service_sym::restoreSysIDinStatus() {
    trace(tagOf("60.152", "restoreSysIDinStatus"));
    if (sysIDin_) sysIDin_txt->setVisible(*sysIDin_);
    if (sysIDin_B_) sysIDin_B_txt->setVisible(*sysIDin_B_);
    if (Stage* s = stage()) {
        s->setFocus(sysIDin_B_txt);
        // Has to come last: the stage ends with no focused object, whereas the reverse order would
        // leave the B input focused.
        s->setFocus(nullptr);
    }
}

}  // namespace mivra
