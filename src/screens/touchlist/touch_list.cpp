/*
 * Stacks rows in a masked holder and scrolls by moving the holder's y, which rests between 0 and
 * the view height minus the content height. Mouse events record the gesture and drag the holder; a
 * 33 ms tick then runs the inertia, pulls an overshoot back and fades the bar. Rows report touches
 * through their own events, which set the current row and, once the bar has faded out, lead to the
 * list's own selection event. The inner parts exist only while the list is on the stage, so rows
 * have to be added again after each arrival.
 */
#include "screens/touchlist/touch_list.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/display_events.h"
#include "screens/touchlist/list_item_event.h"

namespace mivra {

namespace {
// A cross-cast, since the row interface is not itself a display object; null for a row that does
// not also derive from DisplayObject.
DisplayObject* asDisplay(ITouchListItemRenderer* row) { return dynamic_cast<DisplayObject*>(row); }
}  // namespace

TouchList::TouchList(double width, double height) : listWidth_(width), listHeight_(height) {
    addEventListener(DisplayEvent::ADDED_TO_STAGE, this, [this](Event& e) {
        if (e.target() == this) onAdded();
    });
    addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this, [this](Event& e) {
        if (e.target() == this) onRemoved();
    });
    addEventListener(MouseEvent::MOUSE_DOWN, this, [this](Event& e) { onPress(e); });
    addEventListener(MouseEvent::MOUSE_MOVE, this, [this](Event& e) { onMove(e); });
    addEventListener(MouseEvent::MOUSE_UP, this, [this](Event&) {
        if (pressed_) onRelease();
    });
}

TouchList::~TouchList() = default;

void TouchList::onAdded() {
    pressed_ = false;
    listTimer_ = std::make_unique<Timer>(kTickMs);
    listTimer_->tick.add([this](int) { onTick(); });
    listTimer_->start();
    // Fires once, 500 ms after a press, and ends the gesture as a release would, so a lost
    // mouse-up cannot leave pressed_ set and block the next press.
    mouseUpMissedTimer_ = std::make_unique<Timer>(mouseUpMissedTimeMax, 1);
    mouseUpMissedTimer_->tick.add([this](int) { onRelease(); });
    scrollListHeight_ = 0;
    length_ = 0;
    build();
}

// The rows go first, while the holder they hang in still exists; removeListItems() stops the tick
// as well.
void TouchList::onRemoved() {
    removeListItems();
    if (listHitArea_) removeChild(listHitArea_);
    if (list_) {
        list_->setMask(nullptr);
        removeChild(list_);
    }
    if (scrollBar_) removeChild(scrollBar_);
    listHitArea_.reset();
    list_.reset();
    scrollBar_.reset();
    mouseUpMissedTimer_.reset();
    pressed_ = false;
    length_ = 0;
}

void TouchList::build() {
    listHitArea_ = std::make_shared<Shape>();
    drawMask();
    addChild(listHitArea_);

    list_ = std::make_shared<Sprite>();
    drawHolderBackground();
    list_->setMask(listHitArea_);
    addChild(list_);

    scrollBar_ = std::make_shared<Shape>();
    scrollBar_->setMouseEnabled(false);
    addChild(scrollBar_);
    drawScrollBar();
}

void TouchList::drawMask() {
    auto& g = listHitArea_->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(0, 0, listWidth_, listHeight_);
    g.endFill();
}

void TouchList::drawHolderBackground() {
    // A fully transparent band at the holder's top, behind the rows, so that a list
    // shorter than its view still takes touches over the whole view.
    auto& g = list_->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 0);
    g.drawRect(0, 0, listWidth_, listHeight_);
    g.endFill();
}

// The bar's length is the view's share of the content, scaled to the view: a view of 400 and a
// content of 1000 give 160. Content that fits gets no bar.
void TouchList::drawScrollBar() {
    if (!scrollBar_) return;
    scrollBar_->setX(listWidth_ - 5);
    auto& g = scrollBar_->graphics();
    g.clear();
    const double area = scrollAreaHeight();
    if (scrollListHeight_ > area) {
        g.lineStyle(1, 0x5C5C5C, 0.8);
        g.beginFill(0x505050, 0.8);
        g.drawRoundRect(0, 0, 4, area * area / scrollListHeight_, 6, 6);
        g.endFill();
        scrollBar_->setAlpha(1);
    }
}

void TouchList::placeScrollBar() {
    if (!scrollBar_ || !list_) return;
    const double content = scrollListHeight_;
    const double share = content > 0 ? std::min(1.0, -list_->y() / content) : 0.0;
    // With a view of 400 and a content of 1000, the lowest offset of -600 gives y = 240, where a
    // bar of 160 ends exactly at the view's foot.
    scrollBar_->setY(listHeight_ * share);
}

double TouchList::scrollOffset() const { return list_ ? list_->y() : 0; }

bool TouchList::settled() const { return scrollBar_ && scrollBar_->alpha() == 0; }

// The row's height is read once, here, so its size must be set before: two rows of 80 land at y 0
// and 80 and make a content of 160.
void TouchList::addListItem(const std::shared_ptr<ITouchListItemRenderer>& row) {
    auto display = std::dynamic_pointer_cast<DisplayObject>(row);
    if (!display || !list_) return;
    display->setY(scrollListHeight_);
    display->addEventListener(ListItemEvent::ITEM_SELECTED, this, [this](Event& e) { onRowSelected(e); });
    display->addEventListener(ListItemEvent::ITEM_PRESS, this, [this](Event& e) { onRowPressed(e); });
    scrollListHeight_ += display->height();
    list_->addChild(display);
    rows_.push_back(row);
    ++length_;
    drawScrollBar();
}

// The listeners capture this list and a caller may still hold the row, so they have to come off
// when the row leaves.
void TouchList::unlisten(ITouchListItemRenderer* row) {
    if (auto* d = asDisplay(row)) {
        d->removeEventListener(ListItemEvent::ITEM_SELECTED, this);
        d->removeEventListener(ListItemEvent::ITEM_PRESS, this);
    }
}

void TouchList::clearListItems() {
    // The copy keeps each row alive until it is off the holder, although rows_ is already empty.
    const auto rows = rows_;
    rows_.clear();
    for (const auto& row : rows) {
        unlisten(row.get());
        if (list_) list_->removeChild(asDisplay(row.get()));
    }
    // The rows are gone, so there is no current row left to unmark.
    tapItem_ = nullptr;
    scrollListHeight_ = 0;
    length_ = 0;
}

// Stops the tick too, and only onAdded() starts it again; clearListItems() empties a list that is
// to stay in use.
void TouchList::removeListItems() {
    clearListItems();
    if (listTimer_) listTimer_->stop();
    isTouching_ = false;
}

void TouchList::selectListItem(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    tapItem_ = rows_[static_cast<std::size_t>(index)].get();
    tapItem_->selectItem();
}

void TouchList::removeListItem(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    auto row = rows_[static_cast<std::size_t>(index)];
    rows_.erase(rows_.begin() + index);
    unlisten(row.get());
    if (list_) list_->removeChild(asDisplay(row.get()));
    if (tapItem_ == row.get()) tapItem_ = nullptr;
    --length_;
}

void TouchList::resize(double width, double height) {
    listWidth_ = width;
    listHeight_ = height;
    if (listHitArea_) drawMask();
    if (list_) drawHolderBackground();
    drawScrollBar();
    for (const auto& row : rows_) row->setItemWidth(width);
}

// Not clamped: with a view of 400 and a content of 1000, n = 20 sets -1000, and the ticks ease it
// back to -600.
void TouchList::setListPosition(int n) {
    if (list_) list_->setY(-kStepPerPosition * n);
}

void TouchList::scrollToListItem(int index) {
    if (!list_ || index < 0 || index >= static_cast<int>(rows_.size())) return;
    auto row = std::dynamic_pointer_cast<DisplayObject>(rows_[static_cast<std::size_t>(index)]);
    if (!row) return;
    const double rowHeight = rows_[static_cast<std::size_t>(index)]->itemHeight();
    // With a view of 400 and a content of 1000, a row of height 100 at y 500 gives -350, within
    // -600 to 0. The first row would give 150 and is clamped to 0.
    const double wanted = -(row->y() - (listHeight_ - rowHeight) / 2);
    const double lowest = std::min(0.0, listHeight_ - scrollListHeight_);
    list_->setY(std::clamp(wanted, lowest, 0.0));
    placeScrollBar();
}

void TouchList::onPress(Event& e) {
    if (pressed_ || !list_) return;
    auto* me = dynamic_cast<MouseEvent*>(&e);
    if (!me) return;
    pressed_ = true;
    inertiaY_ = 0;
    firstY_ = me->stageY;
    lastY_ = me->stageY;
    listY_ = list_->y();
    maxY_ = -listY_;
    // Limits are travel from the press point: view 400, content 1000 and holder at -100 give maxY_
    // 100 and minY_ -500. For content shorter than the view the min makes both limits equal.
    minY_ = std::min(-listY_, listHeight_ - scrollListHeight_ - listY_);
    mouseUpMissedTimer_->start();
}

void TouchList::onMove(Event& e) {
    if (!pressed_ || !list_) return;
    auto* me = dynamic_cast<MouseEvent*>(&e);
    if (!me) return;
    const double y = me->stageY;
    totalY_ = y - firstY_;
    // Once past the threshold, isTouching_ holds until the release, even if the finger comes back.
    if (std::abs(totalY_) > scrollRatio) isTouching_ = true;
    if (!isTouching_) return;
    diffY_ = y - lastY_;
    lastY_ = y;
    // Only the square root of the excess counts: with minY_ at -500, a travel of -600 becomes
    // -510.
    if (totalY_ < minY_) totalY_ = minY_ - std::sqrt(minY_ - totalY_);
    if (totalY_ > maxY_) totalY_ = maxY_ + std::sqrt(totalY_ - maxY_);
    list_->setY(listY_ + totalY_);
}

// Reached from the mouse-up and from the missed-release timer. Only a drag hands on speed: its
// last move step becomes the inertia per tick.
void TouchList::onRelease() {
    if (mouseUpMissedTimer_) {
        mouseUpMissedTimer_->stop();
        mouseUpMissedTimer_->reset();
    }
    pressed_ = false;
    if (isTouching_) {
        isTouching_ = false;
        inertiaY_ = diffY_;
    }
}

void TouchList::onTick() {
    if (!list_ || !scrollBar_) return;
    if (isTouching_) {
        scrollBar_->setAlpha(std::min(1.0, scrollBar_->alpha() + 0.1));
        placeScrollBar();
        return;
    }
    double offset = list_->y();
    const double view = listHeight_;
    const double content = scrollListHeight_;
    // An overshoot at the top of 10 shrinks to 3, then to 0.9, which snaps to 0. Inertia is
    // dropped so that it cannot push against the pull back.
    if (offset > 0) {
        inertiaY_ = 0;
        offset *= 0.3;
        if (offset < 1) offset = 0;
    } else if (content >= view && offset < view - content) {
        inertiaY_ = 0;
        // With the end at -600, an offset of -650 gives d = 50 and moves by 5 to -645; a rest of 1
        // or less is closed in one step.
        double d = view - content - offset;
        if (d > 1) d *= 0.1;
        offset += d;
    } else if (content < view && offset < 0) {
        inertiaY_ = 0;
        offset *= 0.8;
        if (offset > -1) offset = 0;
    }
    // Away from the ends, an inertia of 10 moves the list 10, 9, 8.1 and so on, about 90 units in
    // 22 ticks.
    if (std::abs(inertiaY_) > 1) {
        offset += inertiaY_;
        inertiaY_ *= 0.9;
    } else {
        inertiaY_ = 0;
    }
    list_->setY(offset);
    if (inertiaY_ != 0) {
        scrollBar_->setAlpha(std::min(1.0, scrollBar_->alpha() + 0.1));
        placeScrollBar();
    } else {
        scrollBar_->setAlpha(std::max(0.0, scrollBar_->alpha() - 0.1));
    }
}

void TouchList::onRowPressed(Event& e) {
    e.stopPropagation();
    auto* le = dynamic_cast<ListItemEvent*>(&e);
    if (le) tapItem_ = le->renderer;
}

void TouchList::onRowSelected(Event& e) {
    e.stopPropagation();
    auto* le = dynamic_cast<ListItemEvent*>(&e);
    if (!le || !le->renderer) return;
    // Unmarking comes first, so that touching the current row again leaves it marked.
    if (tapItem_) tapItem_->unselectItem();
    tapItem_ = le->renderer;
    tapItem_->selectItem();
    // The mark has moved already; a choice made while the bar still shows is not reported, nor
    // made up for later.
    if (settled()) dispatchEvent(ListItemEvent(ListItemEvent::ITEM_SELECTED, le->renderer));
}

}  // namespace mivra
