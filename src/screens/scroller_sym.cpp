#include "screens/scroller_sym.h"

#include <algorithm>

#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/stage.h"

namespace mivra {

// ---- textClickArea_sym

textClickArea_sym::textClickArea_sym() { setAreaHeight(200); }

void textClickArea_sym::setAreaHeight(double h) {
    graphics().clear();
    art::hitArea(graphics(), QRectF(0, 0, kWidth, h));
}

// ---- scroller_sym

scroller_sym::scroller_sym() : pullTimer_(std::make_unique<Timer>(kPullMs, 0)) {
    container_ = std::make_shared<newNaviListContainer_sym>();
    container_->setName("newNaviListContainer_mc");
    container_->setY(SCOLL_LIMIT_YMIN);
    addChild(container_);
    // Over the rows, so that it catches every press on the list.
    clickArea_ = std::make_shared<textClickArea_sym>();
    clickArea_->setName("clickArea");
    clickArea_->setPosition(kAreaX, SCOLL_LIMIT_YMIN);
    addChild(clickArea_);

    clickArea_->addEventListener(MouseEvent::MOUSE_DOWN, this, [this](Event& e) { startDragging(e); });
    clickArea_->addEventListener(MouseEvent::MOUSE_UP, this, [this](Event& e) {
        if (releaseListening_) stopDragging(e);
    });
    pullTimer_->tick.add([this](int) { pullTimerHandler(); });
}

scroller_sym::~scroller_sym() { stopStep(); }

void scroller_sym::init(const pugi::xml_node& pages, const std::vector<MenuRow>& fixedRows, DisplayObject* menu,
                        ErrorStrings* texts, std::uint32_t textColor, const std::string& kennung, double offsetY) {
    myErrors_ = texts;
    const int p = menu::pageRowCount(pages);
    fixeSeiten_ = static_cast<int>(fixedRows.size());
    limitScollingY_ = (40 - p) * 16 + (p + fixeSeiten_) * (-45);
    // The menu is a full-stage screen; its measured height would count the touch areas
    // themselves and grow with every fill.
    clickArea_->setAreaHeight(Stage::kHeight + kAreaBelowMenu);
    scrollingAllowed_ = p + fixeSeiten_ > kMaxStillRows;
    stopStep();
    container_->init(pages, fixedRows, menu, texts, textColor, kennung, offsetY);
}

std::optional<std::string> scroller_sym::getBackObjekt(double stageX, double stageY) const {
    const auto& backs = container_->listBox().mcBackArray;
    for (auto it = backs.rbegin(); it != backs.rend(); ++it) {
        if (!*it) continue;
        const QRectF r = (*it)->bounds(nullptr);
        if (r.contains(stageX, stageY)) {
            const std::string& n = (*it)->name();
            return n.substr(n.find('_') + 1);
        }
    }
    return std::nullopt;
}

double scroller_sym::clampY(double y) const { return std::clamp(y, std::min(limitScollingY_, SCOLL_LIMIT_YMIN), SCOLL_LIMIT_YMIN); }

void scroller_sym::startDragging(Event& e) {
    const auto& m = static_cast<const MouseEvent&>(e);
    startBackNr_ = getBackObjekt(m.stageX, m.stageY);
    if (scrollingAllowed_) {
        pulling_ = true;
        clickArea_->startDrag(false);
        releaseListening_ = true;
        lasty_ = clickArea_->y();
        startStep();
        return;
    }
    if (startBackNr_ && m.stageX >= kPressZone * Stage::kWidth) container_->disPatch(*startBackNr_);
}

void scroller_sym::stopDragging(Event& e) {
    if (!pulling_ || !scrollingAllowed_) return;
    const auto& m = static_cast<const MouseEvent&>(e);
    pulling_ = false;
    clickArea_->stopDrag();
    pullTimer_->reset();
    releaseListening_ = false;
    stopStep();

    const auto releasedOn = getBackObjekt(m.stageX, m.stageY);
    if (releasedOn == startBackNr_) {
        // A tap (or a press and release beside every row): the list stays where it is.
        if (releasedOn && m.stageX >= kReleaseZone * Stage::kWidth) container_->disPatch(*releasedOn);
        return;
    }
    const double y = clickArea_->y();
    if (y < limitScollingY_) {
        clickArea_->setY(limitScollingY_);
        tweenRows(Easing::bounceOut, limitScollingY_ + kBounceInset, kBounceMs);
    } else if (y > SCOLL_LIMIT_YMIN) {
        clickArea_->setY(SCOLL_LIMIT_YMIN);
        tweenRows(Easing::bounceOut, SCOLL_LIMIT_YMIN - kBounceInset, kBounceMs);
    } else {
        tweenRows(Easing::quintOut, y, kSettleMs);
    }
}

void scroller_sym::pLimiter() {
    clickArea_->setY(clampY(clickArea_->y()));
    followRows(clickArea_->y());
    clickArea_->setX(kAreaX);
    const double moved = lasty_ - clickArea_->y();
    lasty_ = clickArea_->y();
    if (!pulling_) return;
    if (moved == 0) {
        pullTimer_->start();  // a running timer keeps running
    } else {
        pullTimer_->reset();
    }
}

void scroller_sym::pullTimerHandler() {
    pullTimer_->reset();
    clickArea_->stopDrag();
    pulling_ = false;
    releaseListening_ = false;  // the finger's later release reports nothing
    stopStep();                 // and the list rests: no tween per frame from here on
}

void scroller_sym::startStep() {
    if (frameListener_) return;
    frameListener_ = addEventListener(DisplayEvent::ENTER_FRAME, [this](Event&) { pLimiter(); });
}

void scroller_sym::stopStep() {
    if (!frameListener_) return;
    removeEventListener(frameListener_);
    frameListener_ = 0;
}

void scroller_sym::tweenRows(Easing::Function easing, double to, double ms) {
    following_ = false;
    rowTween_ = std::make_unique<Tween>(container_, Tween::Property::Y, easing, container_->y(), to, ms);
}

void scroller_sym::followRows(double to) {
    // The running follow tween takes the new aim from where the rows stand; a new tween
    // every frame would be dropped before its first step, and the rows would not move.
    if (following_ && rowTween_ && rowTween_->running()) {
        rowTween_->continueTo(to, kFollowMs);
        return;
    }
    tweenRows(Easing::quadOut, to, kFollowMs);
    following_ = true;
}

}  // namespace mivra
