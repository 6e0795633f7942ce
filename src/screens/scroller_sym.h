#pragma once
// The drag-scrolling area of one menu list.
//
// A see-through touch area (textClickArea_sym) lies over the rows and catches every
// press on the list. A list of more than ten rows can be dragged up and down between
// its limits: the touch area follows the finger, and every frame the rows are tweened
// after it (0.4 s, quadratic ease-out). A drag whose finger stands still for 300 ms
// ends there and its release reports nothing; a release elsewhere settles the rows
// with a bounce at a limit or a soft stop. A tap counts only on the right-hand part of
// a row, where the arrow is: at once on press (from 360 of 480 stage units) on a list
// that does not scroll, on release on the pressed row (from 384) on one that does.
// Nothing runs while the list is idle: the per-frame step lives only during a drag.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "runtime/display/clip.h"
#include "runtime/display/tween.h"
#include "runtime/timer.h"
#include "screens/new_navi_sym.h"

namespace mivra {

class ErrorStrings;

// The touch area of a list: a see-through rectangle that takes presses.
class textClickArea_sym : public Sprite {
public:
    static constexpr double kWidth = 460;
    textClickArea_sym();
    // The area's height in its own units (its drawn rectangle is redrawn).
    void setAreaHeight(double h);
};

class scroller_sym : public Clip {
public:
    static constexpr double SCOLL_LIMIT_YMIN = 110;
    static constexpr double kAreaX = 20;
    static constexpr double kPullMs = 300;
    static constexpr double kFollowMs = 400, kBounceMs = 500, kSettleMs = 1000;
    static constexpr double kBounceInset = 15;
    static constexpr double kPressZone = 0.75, kReleaseZone = 0.8;  // of the stage width
    static constexpr int kMaxStillRows = 10;
    static constexpr double kAreaBelowMenu = 415;  // the touch area reaches this far below the menu

    scroller_sym();
    ~scroller_sym() override;

    // Sets the limits from the row counts, sizes the touch area to the menu's height and
    // builds the rows (the page list may be null). Texts are owned by the caller.
    void init(const pugi::xml_node& pages, const std::vector<MenuRow>& fixedRows, DisplayObject* menu,
              ErrorStrings* texts, std::uint32_t textColor, const std::string& kennung, double offsetY);

    // The row index (as text) whose background lies under a stage point; the later row
    // wins where two meet; none off every row.
    std::optional<std::string> getBackObjekt(double stageX, double stageY) const;

    const std::shared_ptr<textClickArea_sym>& clickArea() const { return clickArea_; }
    const std::shared_ptr<newNaviListContainer_sym>& newNaviListContainer_mc() const { return container_; }
    double limitScollingY() const { return limitScollingY_; }
    int FIXESEITEN() const { return fixeSeiten_; }
    bool scrollingAllowed() const { return scrollingAllowed_; }
    bool pulling() const { return pulling_; }
    bool stepping() const { return frameListener_ != 0; }
    bool pullTimerRunning() const { return pullTimer_->running(); }
    // The row tween under way, if any.
    const Tween* rowTween() const { return rowTween_.get(); }

private:
    void startDragging(Event& e);
    void stopDragging(Event& e);
    void pLimiter();
    void pullTimerHandler();
    void startStep();
    void stopStep();
    void endPull();
    void tweenRows(Easing::Function easing, double to, double ms);
    void followRows(double to);
    double clampY(double y) const;

    std::shared_ptr<textClickArea_sym> clickArea_;
    std::shared_ptr<newNaviListContainer_sym> container_;
    std::unique_ptr<Timer> pullTimer_;
    std::unique_ptr<Tween> rowTween_;
    double limitScollingY_ = 0;
    int fixeSeiten_ = 0;
    bool scrollingAllowed_ = false;
    bool pulling_ = false;
    bool releaseListening_ = false;
    bool following_ = false;  // rowTween_ is the per-frame follow tween
    double lasty_ = 0;
    std::optional<std::string> startBackNr_;
    ErrorStrings* myErrors_ = nullptr;
    ListenerId frameListener_ = 0;
};

}  // namespace mivra
