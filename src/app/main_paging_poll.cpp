// Gallery paging and the signal poll: the strip of pages moved by a swipe (five frames of
// 96 units) or put at a page at once, the therapist hint after every move, the 5-second
// poll of signal strength and measured values, and the settings dialog's toggle.
#include <cstdlib>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/stati.h"
#include "runtime/display/display_events.h"
#include "screens/dyn_button_sym.h"
#include "screens/header_sym.h"
#include "screens/image_holder_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/navy_sym.h"
#include "service/service_sym.h"

namespace mivra {

namespace {
constexpr const char* kStopErrorPrefix = "4.";

// Page 1 lies at x 0 and each further page one screen width more to the left; with a width of 480,
// page 3 is at -960.
double pageX(int page) { return -Main::appWidth * (page - 1); }
}  // namespace

void Main::fl_SwipeToGoToNextPreviousFrame(int offsetX, int offsetY) {
    // Paging is locked, or the gallery is not what the user sees.
    if (sliding || !gallery_items || !gallery_items->visible() || offsetY != 0) return;
    trace(tags::kSwipe, std::to_string(offsetX));
    // offsetX 1 goes back a page and -1 goes forward; at the first or last page the swipe does
    // nothing and sliding stays false. currentGalleryItem already names the new page when the
    // slide starts, and allButtonsVisible_reduced relies on that.
    if (offsetX == 1 && currentGalleryItem > 1) {
        sliding = true;
        --currentGalleryItem;
        if (navigation_mc) navigation_mc->setnavyIndicator(currentGalleryItem, totalGalleryItems);
        slideRight();
    } else if (offsetX == -1 && currentGalleryItem < totalGalleryItems) {
        sliding = true;
        ++currentGalleryItem;
        if (navigation_mc) navigation_mc->setnavyIndicator(currentGalleryItem, totalGalleryItems);
        slideLeft();
    }
}

void Main::slideLeft() {
    trace(tags::kSlideLeft);
    allButtonsVisible_reduced(false, currentGalleryItem, false);
    // An older frame listener is removed first, otherwise two of them would move the strip in the
    // same frame.
    if (slideFrame_) removeEventListener(slideFrame_);
    slideFrame_ = addEventListener(DisplayEvent::ENTER_FRAME, [this](Event&) { moveGalleryLeft(); });
}

void Main::slideRight() {
    trace(tags::kSlideRight);
    allButtonsVisible_reduced(false, currentGalleryItem, true);
    if (slideFrame_) removeEventListener(slideFrame_);
    slideFrame_ = addEventListener(DisplayEvent::ENTER_FRAME, [this](Event&) { moveGalleryRight(); });
}

// Resets the frame listener and the counters but leaves sliding and the strip's position alone;
// slideFrame and moveGalleryToSeite set both themselves.
void Main::endSlide() {
    if (slideFrame_) removeEventListener(slideFrame_);
    slideFrame_ = 0;
    slideCounter = 0;
    maxSlideCounter = slideStepSchritte;
}

void Main::moveGalleryLeft() { slideFrame(-1); }

void Main::moveGalleryRight() { slideFrame(1); }

// One frame of a slide, `direction` -1 towards the left; the last puts the strip on its page.
void Main::slideFrame(int direction) {
    const bool right = direction > 0;
    // From page 2 to page 3, x runs from -480 over -576, -672, -768 and -864 to -960. Placing the
    // strip with pageX after the last step removes any rounding remainder and any drift.
    if (gallery_items) gallery_items->setX(gallery_items->x() + direction * appWidth / slideStepSchritte);
    if (++slideCounter < maxSlideCounter) return;
    endSlide();
    sliding = false;
    targetGalleryItem = currentGalleryItem;
    if (gallery_items) gallery_items->setX(pageX(targetGalleryItem));
    const char* tag = right ? tags::kMoveGalleryRight : tags::kMoveGalleryLeft;
    trace(tag, "targetGalleryItem: " + std::to_string(targetGalleryItem));
    trace(tag, std::string(right ? "gallery_items.x -> : " : "gallery_items.x <- : ") +
                   std::to_string(static_cast<int>(pageX(targetGalleryItem))));
    allButtonsVisible_reduced(true, currentGalleryItem, right);
    zeigeHinweistext(targetGalleryItem);
}

void Main::allButtonsVisible_reduced(bool show, int current, bool towardsRight) {
    if (!gallery_items || !meineProgramme || Stati::getInstance().appStatus() != Stati::NAVIQUER) return;
    // The page being left and the page arriving keep their buttons: after a move from 2 to 3,
    // current is 3 and other is 2. A button without a catalogue row counts as page 0 and is
    // switched with the far pages.
    const int other = towardsRight ? current + 1 : current - 1;
    for (const auto& b : gallery_items->buttons()) {
        const auto* row = meineProgramme->giveButtonObj().find(b->name());
        const int page = row ? std::atoi(row->SEITE.c_str()) : 0;
        if (page == current || page == other) continue;
        b->setVisible(show);
    }
}

void Main::moveGalleryToSeite(int page) {
    trace(tags::kMoveGalleryToSeite, std::to_string(page));
    endSlide();  // a slide under way ends here: the page asked for wins
    currentGalleryItem = page;
    targetGalleryItem = page;
    if (gallery_items) gallery_items->setX(pageX(page));
    sliding = false;
    zeigeHinweistext(page);
}

// ---- the poll

void Main::updateRssihandler() {
    if (Stati::getInstance().blueToothStatus() != Stati::NOTIFY) return;
    trace(tags::kUpdateRssi);
    const std::vector<double> rssi = service_mc->getRSSI();
    if (header_mc && !rssi.empty()) {
        header_mc->showWireless(rssi[0]);
        if (rssi.size() > 1) header_mc->showWireless_B(rssi[1]);
    }
    // Both flags are set before the request goes out, so that the answer can be told from a
    // measured value the poll did not ask for, which would set off a resynchronisation.
    notRSSIReason = false;
    rssiPending = true;
    service_mc->ReadMesswerte();
}

// ---- the settings dialog's toggle

void Main::doBtLeService() {
    // While a programme is pending the toggle neither opens nor closes the dialog but reports an
    // error. Error number 7 gives the code "4.7"; without myError the key itself serves as the
    // text and the code is "4.0".
    if (service_mc->pending_mc) {
        trace(tags::kDoBtLeService, "doBtLeService: writeerror");
        const int number = myError ? myError->getErrorNumber(STOP_STIMULATION_KEY) : 0;
        writeError(myError ? myError->getErrorText(STOP_STIMULATION_KEY) : STOP_STIMULATION_KEY,
                   kStopErrorPrefix + std::to_string(number));
        return;
    }
    if (!soMain_mc->visible()) {
        trace(tags::kDoBtLeService, "soMain_mc.visible ->false");
        galleryVisibleFalse();
        navigationVisibleFalse();
        scanVisibleFalse();
        soMain_mc->openSODialog();
    } else {
        trace(tags::kDoBtLeService, "soMain_mc.visible ->true");
        // Closing brings back the gallery and its navigation; the scan screen, hidden on opening,
        // is not shown again here.
        soMain_mc->setVisible(false);
        galleryVisibleTrue();
        navigationVisibleTrue();
    }
}

}  // namespace mivra
