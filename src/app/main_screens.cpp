// The screen set: `go` (re)builds the eleven screens on top of everything Main holds, hands
// them the catalogue's text table and wires their taps and signals; around the gallery, the
// small operations that show, hide and name the programme buttons and the screens next to it.
#include <cstdlib>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/alert_sym.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "runtime/display/display_events.h"
#include "runtime/loop.h"
#include "screens/dyn_button_sym.h"
#include "screens/header_sym.h"
#include "screens/hilfe.h"
#include "screens/image_holder_sym.h"
#include "screens/intensitaet.h"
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
#include "service/service_sym_handler.h"

namespace mivra {

namespace {
constexpr double kNavigationTop = 800 - 72;
constexpr double kHeaderLeft = 480 - 200;
constexpr double kBackTop = 8;
constexpr double kBleStopLeft = 480 - 270;

const char* yesNo(bool b) { return b ? "true" : "false"; }
}  // namespace

void Main::hideIf(const std::shared_ptr<DisplayObject>& o) {
    if (o) o->setVisible(false);
}

// The field is taken by reference, so Main's member itself ends up holding the new screen and
// gives up its share in the old one. addChild puts the newcomer on top, so the order of the calls
// in go is the stacking order.
template <class T>
std::shared_ptr<T> Main::replaceScreen(std::shared_ptr<T>& field, const std::string& name) {
    if (field && field->parent() == this) removeChild(field);
    field = std::make_shared<T>();
    field->setName(name);
    addChild(field);
    return field;
}

void Main::retireAlert(const std::shared_ptr<alert_sym>& old) {
    // A dialog whose OK answer is still to come stays alive, off the stage, until the
    // answer has fired; it is released on a later loop turn, never inside its own report.
    if (!old || !old->okPending()) return;
    // replaceScreen is about to overwrite Main's field; this list takes over as owner, or the
    // dialog could be destroyed before its answer.
    retiredAlerts_.push_back(old);
    // Both callbacks below may run after Main has gone, so they hold their own share of the flag
    // and test it before touching a member.
    const auto alive = alive_;
    // The callback is stored in the dialog's own signal; a strong pointer here would make the
    // dialog keep itself alive.
    std::weak_ptr<alert_sym> weak = old;
    old->signal.add([this, alive, weak](const std::string&, const Value&) {
        if (!*alive) return;
        Loop::current().post([this, alive, weak] {
            if (!*alive) return;
            const auto dialog = weak.lock();
            // Any signal of the dialog leads here, not just its OK. While the OK is pending the
            // dialog stays listed, and its next signal posts a new attempt.
            if (!dialog || dialog->okPending()) return;
            std::erase(retiredAlerts_, dialog);
        });
    });
}

// With reset the build ends at InitANE. Without it, either the menu is shown or, when
// umInitialisieren is set, the hub is told to connect.
void Main::go(bool reset) {
    trace(tags::kGo, std::string("reset: ") + yesNo(reset) + " firstScan_bol: " + yesNo(firstScan_bol) +
                         " XMLPOSTUPDATE: " + yesNo(XMLPOSTUPDATE));
    // 2. The text table.
    service_mc->setSO(soMain_mc.get());
    // A pointer to the catalogue's own table, not a copy. It is set before the screens are built
    // because several of them are handed it below.
    myError = &meineProgramme->getErrorStrings();
    service_mc->setErrorStrings(myError);
    meineProgramme->setErrorStrings(myError);

    // 3. The screens, in order, each on top of everything before.
    replaceScreen(gallery_items, "gallery_items");
    gallery_items->setY(kGalleryTop);
    gallery_items->init();
    gallery_items->setVisible(false);
    replaceScreen(stepping_mc, "stepping_mc");
    stepping_mc->setVisible(false);
    // The old screen is unsubscribed first: once replaceScreen has overwritten the field, its
    // signal can no longer be reached through it.
    if (navigation_mc) unsubscribe(navigation_mc->signal);
    replaceScreen(navigation_mc, "navigation_mc");
    navigation_mc->setY(kNavigationTop);
    subscribe(navigation_mc->signal, navigation_mc);
    replaceScreen(newNavi_mc, "newNavi_mc");
    replaceScreen(loading_mc, "loading_mc");
    loading_mc->setOutText(gui(LOADING_KEY));
    replaceScreen(header_mc, "header_mc");
    header_mc->setX(kHeaderLeft);
    replaceScreen(willkommen_mc, "willkommen_mc");
    willkommen_mc->setVisible(false);
    if (prnrFeedback_mc) unsubscribe(prnrFeedback_mc->signal);
    replaceScreen(prnrFeedback_mc, "prnrFeedback_mc");
    prnrFeedback_mc->setVisible(false);
    subscribe(prnrFeedback_mc->signal, prnrFeedback_mc);
    // This copy keeps the old dialog alive to the end of go, past the moment replaceScreen
    // overwrites the field.
    const auto oldAlert = alert_mc;
    // A dialog whose OK answer is still to come keeps its listeners until it has answered.
    if (oldAlert && !oldAlert->okPending()) unsubscribe(oldAlert->signal);
    retireAlert(oldAlert);
    replaceScreen(alert_mc, "alert_mc");
    alert_mc->setVisible(false);
    alert_mc->setX((appWidth - alert_mc->width()) / 2);
    alert_mc->setY((appHeight - alert_mc->height()) / 2);
    alert_mc->changeLanguage(myError);
    if (!meineProgramme->mySocket()) subscribe(alert_mc->signal, alert_mc);
    replaceScreen(backToNewNavi_mc, "backToNewNavi_mc");
    backToNewNavi_mc->setY(kBackTop);
    replaceScreen(bleStopButton, "bleStopButton");
    bleStopButton->setX(kBleStopLeft);
    bleStopButton->setVisible(false);

    // 4. The texts and the alert to those who need them.
    radar_mc->setErrorStrings(myError);
    // Catalogue and stepping screen receive raw pointers to the dialog, so each rebuild has to
    // hand them the new one; the old address may no longer be valid.
    meineProgramme->setAlert_mc(alert_mc.get());
    stepping_mc->setRoot(alert_mc.get(), myError);

    // 5. to 7.
    allButtonsAddEventHandler();
    for (const auto& b : gallery_items->buttons()) b->clickableTrue();
    BTerror_mc->setText(SCAN_BUTTON_KEY, myError);
    reScanBut_mc->setText(RESCAN_BUTTON_KEY, myError);
    habenMivraBut_mc->setText(HABEN_BUTTON_KEY, myError);
    interessiertBut_mc->setText(INTERESSE_BUTTON_KEY, myError);
    // The scan button outlives a rebuild, unlike the gallery. Its listener from the previous go is
    // taken off so that one tap runs the handler once.
    BTerror_mc->removeEventListener(MouseEvent::CLICK, this);
    BTerror_mc->addEventListener(MouseEvent::CLICK, this, [this](Event&) { BTerror_mcHandler(); });
    wireNavigation();
    for (DisplayObject* b : std::initializer_list<DisplayObject*>{BTerror_mc.get(), reScanBut_mc.get(),
                                                                 habenMivraBut_mc.get(), interessiertBut_mc.get()})
        b->setVisible(false);
    const pugi::xml_node pages = meineProgramme->getSeitenXmlList();
    // A missing or non-numeric element reads as 0 and is raised to 1, so there is at least one
    // page; "4" gives 4.
    totalGalleryItems = std::max(1, std::atoi(pages.child_value("totalGalleryItems")));
    trace(tags::kGo, "totalGalleryItems: " + std::to_string(totalGalleryItems));
    scanVisibleFalse();
    stepping_mc->setVisible(false);
    intensitaet_mc->setVisible(false);
    hilfe_mc->setVisible(false);
    trace(tags::kGo, std::string("reset-> ") + yesNo(reset) + " umInitialisieren->" + yesNo(umInitialisieren));

    // The menu is filled for both variants: after the first start's terms of use the screens
    // are built with reset, and a scan that finds no device never brings the other variant,
    // while its questions lead to the menu's information list.
    allButtonsInvisible();
    newNavi_mc->init(pages, myError);
    newNavi_mc->initInfoBlock(myError, version_arr);
    // This exit leaves umInitialisieren as it is, so a pending request to reconnect survives until
    // the next go without reset.
    if (reset) {
        service_mc->InitANE();
        return;
    }
    if (!umInitialisieren) {
        soMain_mc->setVisible(false);
        trace(tags::kGo, "nach go");
        allButtonsVisible();
        navigationVisibleTrue();
        newNavyVisibleTrue();
        header_mc->setVisible(true);
        backToNewNavi_mc->setVisible(false);
    } else {
        // Cleared before connecting, so that the next go without reset takes the menu branch
        // again.
        umInitialisieren = false;
        galleryVisibleFalse();
        auto& hub = service_sym_handler::getInstance();
        hub.BLeConnect(hub.MacArray());
    }
}

// Hides what the gallery contains, not the gallery itself, which galleryVisibleTrue may even bring
// up. The navigation is switched off last and so ends hidden. The sliding flag set here is cleared
// by butEnableClick.
void Main::allButtonsInvisible() {
    trace(tags::kAllButtonsInvisible);
    sliding = true;
    if (!gallery_items) return;
    for (const auto& child : gallery_items->children())
        if (child != gallery_items->background_mc()) child->setVisible(false);
    galleryVisibleTrue();
    navigationVisibleTrue();
    // Has to follow galleryVisibleTrue, which calls bgDa.
    gallery_items->bgWeg();
    navigationVisibleFalse();
}

void Main::allButtonsVisible() {
    trace(tags::kAllButtonsVisible);
    if (!gallery_items) return;
    for (const auto& child : gallery_items->children())
        if (child != gallery_items->background_mc()) child->setVisible(true);
    // Labels are read from the catalogue again on each showing; a button without a row keeps the
    // label it has.
    for (const auto& b : gallery_items->buttons())
        if (const auto* row = meineProgramme->giveButtonObj().find(b->name())) b->setLabelText(row->BTNLABEL);
    navigationVisibleTrue();
}

void Main::galleryVisibleTrue() {
    trace(tags::kGalleryVisibleTrue, std::string("galleryVisibleTrue: ") + yesNo(seite2Bestaetigt));
    if (!gallery_items) return;
    gallery_items->bgDa();
    // Until the second page is confirmed nothing beyond bgDa happens, so callers need not test the
    // flag themselves.
    if (!seite2Bestaetigt) return;
    gallery_items->setVisible(true);
    service_mc->setVisible(false);
    reScanBut_mc->setVisible(false);
    // With no programme stored and the menu's state, the back navigation shows the menu.
    if (MySharedObject::getInstance().programmString().empty() &&
        Stati::getInstance().appStatus() == Stati::NAVINEW && newNavi_mc)
        newNavi_mc->setVisible(true);
}

void Main::galleryVisibleFalse() {
    hideIf(gallery_items);
}

void Main::newNavyVisibleTrue() {
    trace(tags::kNewNavyVisibleTrue);
    if (newNavi_mc && seite2Bestaetigt) newNavi_mc->setVisible(true);
    hideIf(backToNewNavi_mc);
    hideIf(bleStopButton);
}

void Main::newNavyVisibleFalse() {
    hideIf(newNavi_mc);
    if (backToNewNavi_mc) backToNewNavi_mc->setVisible(true);
}

// Only showing depends on the confirmed second page; navigationVisibleFalse hides the bar in any
// state.
void Main::navigationVisibleTrue() {
    if (navigation_mc && seite2Bestaetigt) navigation_mc->setVisibility(true);
}

void Main::navigationVisibleFalse() {
    hideIf(navigation_mc);
}

void Main::setSeite2BestaetigtTrue() {
    trace(tags::kSetSeite2BestaetigtTrue);
    // Set before the call below, which would otherwise return early and leave the gallery hidden.
    seite2Bestaetigt = true;
    galleryVisibleTrue();
}

void Main::scanVisibleTrue() {
    trace(tags::kScanVisibleTrue, "scanVisibleTrue");
    if (!firstScan_bol) BTerror_mc->setVisible(true);
}

void Main::scanVisibleFalse() { BTerror_mc->setVisible(false); }

// Whatever cannot be resolved leads to page 1: an empty name, no catalogue, an unknown button, or
// a SEITE that reads as 0 or less. A SEITE of "3" gives 3.
int Main::welcheSeite(const std::string& name) {
    trace(tags::kWelcheSeite, name);
    if (name.empty() || !meineProgramme) return 1;
    const auto* row = meineProgramme->giveButtonObj().find(name);
    if (!row) return 1;
    const int page = std::atoi(row->SEITE.c_str());
    return page < 1 ? 1 : page;
}

// More than a lookup: when no row carries the number, the poll timer and the generator are stopped
// before the empty result is returned.
std::optional<std::string> Main::getIconNameFromPrnr(int prnr) {
    if (meineProgramme) {
        for (const auto& [name, row] : meineProgramme->giveButtonObj()) {
            // An empty PRNR also converts to 0, so without the second test a search for 0 would
            // hit a row that has no number.
            if (std::atoi(row.PRNR.c_str()) == prnr && !row.PRNR.empty()) {
                trace(tags::kGetIconNameFromPrnr, "Button Objekt gefunden für: " + std::to_string(prnr));
                return name;
            }
        }
    }
    trace(tags::kGetIconNameFromPrnr, "Error Kein Button Objekt gefunden!");
    if (rssiTimer) rssiTimer->stop();
    service_mc->GeneratorStop();
    return std::nullopt;
}

}  // namespace mivra
