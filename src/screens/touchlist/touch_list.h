#pragma once
// A single-choice list for touch screens: rows stacked in a clipped view, scrolled by
// dragging, with square-root damped overshoot at both ends, inertia after the release,
// a snap back into range and a thin scroll bar that fades in while the list moves.
//
// The list reports a choice (a press on a row's select circle) by dispatching a new
// ListItemEvent "itemSelected" on itself, but only while it is settled: no drag, no
// inertia and no fresh bar for ten ticks (the bar's alpha back at exactly 0).
//
// Units are stage units; the tick runs every 33 ms on the runtime loop while the list
// is on the display tree. The list owns its row holder, which owns the rows.

#include <memory>
#include <vector>

#include "runtime/display/display_object.h"
#include "runtime/display/graphics.h"
#include "runtime/timer.h"
#include "screens/touchlist/i_touch_list_item_renderer.h"

namespace mivra {

class MouseEvent;

class TouchList : public Sprite {
public:
    static constexpr double kTickMs = 33;
    static constexpr double mouseUpMissedTimeMax = 500;
    static constexpr double scrollRatio = 80;  // travel after which a press becomes a drag
    static constexpr double kStepPerPosition = 50;  // setListPosition's fixed step

    TouchList(double width = 100, double height = 100);
    ~TouchList() override;

    // The row must also be a display object; anything else is ignored. Rows can be added
    // only while the list is on the display tree.
    void addListItem(const std::shared_ptr<ITouchListItemRenderer>& row);
    void clearListItems();
    // Makes the row at the index (in the order added) the current row and marks it.
    void selectListItem(int index);
    void removeListItems();
    void resize(double width, double height);
    void removeListItem(int index);
    // Scroll offset -50 x n, whatever the rows' heights.
    void setListPosition(int n);
    // Scrolls so that the row at the index (in the order added) stands in the middle of
    // the view, or as near it as the list's ends allow; an index with no row does nothing.
    void scrollToListItem(int index);

    int length() const { return length_; }
    double listWidth() const { return listWidth_; }
    double listHeight() const { return listHeight_; }
    double scrollAreaHeight() const { return listHeight_; }
    double scrollListHeight() const { return scrollListHeight_; }
    bool isTouching() const { return isTouching_; }
    double inertiaY() const { return inertiaY_; }
    // The scroll offset: 0 with the first row at the top, negative when scrolled down.
    double scrollOffset() const;
    // No drag, no inertia and no fresh bar for ten ticks.
    bool settled() const;

    ITouchListItemRenderer* tapItem() const { return tapItem_; }
    const std::vector<std::shared_ptr<ITouchListItemRenderer>>& rows() const { return rows_; }
    const std::shared_ptr<Sprite>& list() const { return list_; }
    const std::shared_ptr<Shape>& scrollBar() const { return scrollBar_; }
    const std::shared_ptr<Shape>& listHitArea() const { return listHitArea_; }
    bool tickRunning() const { return listTimer_ && listTimer_->running(); }

private:
    void onAdded();
    void onRemoved();
    void build();
    void drawHolderBackground();
    void drawMask();
    void drawScrollBar();
    void placeScrollBar();
    void onPress(Event& e);
    void onMove(Event& e);
    void onRelease();
    void onTick();
    void onRowPressed(Event& e);
    void onRowSelected(Event& e);
    void unlisten(ITouchListItemRenderer* row);

    double listWidth_, listHeight_;
    double scrollListHeight_ = 0;
    int length_ = 0;
    std::shared_ptr<Shape> listHitArea_;
    std::shared_ptr<Sprite> list_;
    std::shared_ptr<Shape> scrollBar_;
    std::unique_ptr<Timer> listTimer_;
    std::unique_ptr<Timer> mouseUpMissedTimer_;
    std::vector<std::shared_ptr<ITouchListItemRenderer>> rows_;

    // Gesture state (pointer y in stage units).
    bool pressed_ = false;  // listening for moves and the release
    double firstY_ = 0, listY_ = 0, lastY_ = 0, diffY_ = 0, totalY_ = 0;
    double minY_ = 0, maxY_ = 0, inertiaY_ = 0;
    bool isTouching_ = false;
    ITouchListItemRenderer* tapItem_ = nullptr;
};

}  // namespace mivra
