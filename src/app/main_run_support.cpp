// The gallery and menu operations a programme run leans on: the tap handler on every
// programme button, the buttons made clickable, enabled and reset to their full time, and the
// settings or therapist request that waited for the device's random value.
#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "runtime/display/display_events.h"
#include "screens/dauer.h"
#include "screens/first_pages.h"
#include "screens/dyn_button_sym.h"
#include "screens/header_sym.h"
#include "screens/image_holder_sym.h"
#include "screens/kontakt_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/navy_sym.h"
#include "screens/new_navi_sym.h"
#include "screens/prnr_feedback_sym.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "screens/willkommen_sym.h"
#include "service/service_sym.h"

namespace mivra {

void Main::allButtonsAddEventHandler() {
    trace(tags::kAllButtonsAddEventHandler);
    if (!gallery_items) return;
    for (const auto& b : gallery_items->buttons()) {
        b->removeEventListener(MouseEvent::CLICK, this);
        std::weak_ptr<dynButton_sym> weak = b;
        b->addEventListener(MouseEvent::CLICK, this, [this, weak](Event&) {
            if (auto button = weak.lock()) mc_clicked(button);
        });
    }
}

void Main::allButtonsClickable() {
    trace(tags::kAllButtonsClickable);
    if (!gallery_items) return;
    for (const auto& b : gallery_items->buttons()) b->clickableTrue();
}

void Main::butEnableClick() {
    trace(tags::kButEnableClick);
    allButtonsVisible();
    if (gallery_items)
        for (const auto& b : gallery_items->buttons()) b->enableButton();
    sliding = false;
}

void Main::setAllButtonsDauer() {
    trace(tags::kSetAllButtonsDauer);
    if (!gallery_items) return;
    Programme& cat = *meineProgramme;
    for (const auto& b : gallery_items->buttons()) {
        const std::string& name = b->name();
        b->dauer_mc()->setNull(60 * cat.getProgByName(name)[9]);
        if (const auto* row = cat.giveButtonObj().find(name)) b->setLabelText(row->BTNLABEL);
        b->setBackcolor(cat.getColorByName(name));
        b->setAnimate(cat.getAnimateByName(name));
    }
}

void Main::serveHeldRequest() {
    auto& stati = Stati::getInstance();
    if (stati.semaphoreStatus() == Stati::RNDEINSTELLUNGEN) {
        stati.setSemaphoreStatus(Stati::RNDDEFAULT);
        // The answers' main menu came back up meanwhile: the dialog opens over what the
        // settings row left, as it does when it opens at once.
        Second_fixRowClickedVisibilities();
        openSettingsFromMenu();
    } else if (stati.semaphoreStatus() == Stati::RNDTHERAPEUT) {
        stati.setSemaphoreStatus(Stati::RNDDEFAULT);
        stati.setAppStatus(Stati::THERAPEUTENTAN);
        therapeuthenTan_mc->setVisible(true);
        raiseScreen(therapeuthenTan_mc);
        therapeuthenTan_mc->setErrorStrings(myError);
        therapeuthenTan_mc->setLabel(gui("Therapeuten Tan"));
        therapeuthenTan_mc->therapeuthenTan_btn()->label()->setText(gui("Therapeuten btn"));
        navigationVisibleFalse();
    }
}

void Main::dropHeldRequest() {
    auto& stati = Stati::getInstance();
    if (stati.semaphoreStatus() == Stati::RNDDEFAULT) return;
    trace(tags::kBackToNewNavy, "dropped " + stati.semaphoreStatus());
    stati.setSemaphoreStatus(Stati::RNDDEFAULT);
}

}  // namespace mivra
