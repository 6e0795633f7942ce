#pragma once
// The stage: the root of the display tree, 480 x 800 units, portrait.
//
// The stage ticks at its frame rate on the current loop (a runtime Timer); each tick
// runs Clip's frame order (see clip.h). start() lets it tick, tick() runs one tick by
// hand (tests step with it or by advancing the virtual clock after start()).
//
// A started stage ticks only while something needs frames: an "enterFrame" listener on
// the tree, a playing clip with more than one frame, a clip waiting for its first frame,
// or a running tween. What may start needing them wakes the stages (requestFrames); a
// tick after which nothing needs frames halts the timer, so a still screen costs no
// wake-ups at all.
//
// Pointer input comes in stage units through pointerDown / pointerMove / pointerUp
// (the window maps mouse and touch to them; tests call them directly). A press goes
// to the topmost interactive object under the point that takes the pointer (see
// DisplayObject::mouseEnabled, Container::mouseChildren, masks, visibility); nothing
// hit makes the stage the target. After a press the pointer is captured: moves and
// the release go to the pressed object until the release. The release also sends
// "click" (a tap) when the point is still on the pressed object.

#include <memory>
#include <optional>

#include "runtime/display/display_object.h"
#include "runtime/display/stage_settings.h"
#include "runtime/display/swipe.h"
#include "runtime/timer.h"

namespace mivra {

class TextField;

class Stage : public Container {
public:
    static constexpr double kWidth = 480;
    static constexpr double kHeight = 800;
    static constexpr double kDefaultFrameRate = 30;

    Stage();
    ~Stage() override;

    // Like every display object the stage lives in a shared_ptr.
    static std::shared_ptr<Stage> create() { return std::make_shared<Stage>(); }

    double stageWidth() const { return kWidth; }
    double stageHeight() const { return kHeight; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    // Background colour of the stage drawing (24-bit RGB).
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFFu; }

    // Frame ticks on the loop while something needs them; stop() halts them.
    void start();
    void stop();
    bool started() const { return started_; }
    // The frame timer runs now.
    bool ticking() const;
    void tick();
    int tickCount() const { return ticks_; }
    bool needsFrames() const;
    // Something may need frames now (a tween started, a clip plays, an object joined a
    // stage or listens for "enterFrame"): every started stage ticks again, at least once.
    static void requestFrames();

    // Pointer input in stage units.
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // The press ends without a release by the user (a cancelled touch): "mouseUp" to the
    // pressed object where the pointer was last seen, and never a tap.
    void pointerCancel();
    // The object a press at (x, y) would go to: the stage when nothing else.
    DisplayObject* hitTarget(double x, double y);
    // The pressed object while the pointer is down.
    DisplayObject* captured() const { return captured_.lock().get(); }
    // Where the pointer was last seen, in stage units.
    double mouseX() const { return pointer_.x(); }
    double mouseY() const { return pointer_.y(); }

    // Dragging (DisplayObject::startDrag / stopDrag); the object being dragged or none.
    void beginDrag(DisplayObject& obj, bool lockCenter, std::optional<QRectF> limits);
    // Stops the drag of `obj` (nullptr: whatever is dragged).
    void endDrag(const DisplayObject* obj = nullptr);
    DisplayObject* dragged() const { return dragged_.lock().get(); }

    // Scale mode, alignment, orientation and gesture input, as the app set them.
    StageSettings& settings() { return settings_; }
    const StageSettings& settings() const { return settings_; }
    // A swipe as the system reports one (tests; the window's pointer input makes them too
    // while gestureInput is on): a GestureEvent to the object under the point.
    void swipe(int offsetX, int offsetY, double x, double y);

    // The input field that takes the keyboard (set by a press on it), or none.
    // A change of focus sends "focusOut" to the field that had it, then "focusIn" to
    // the new one; the field that lost it also gets "softKeyboardDeactivate". The Done
    // key (a line feed typed into a single-line field) drops the focus.
    TextField* focus() const { return focus_.lock().get(); }
    void setFocus(const std::shared_ptr<TextField>& field);
    // Keyboard input from the window, to the focused input field.
    void keyText(const std::string& typed);
    void keyBackspace();
    // A KeyboardEvent KEY_DOWN / KEY_UP to the focused field or the stage; false when a
    // listener prevented the default.
    bool keyDown(int keyCode, int charCode = 0);
    bool keyUp(int keyCode, int charCode = 0);

private:
    void tickTree(DisplayObject& obj, int step);
    void dispatchPointer(const char* type, DisplayObject* target, double x, double y);
    void release(double x, double y, bool mayTap);

    double frameRate_ = kDefaultFrameRate;
    bool started_ = false;
    std::uint32_t color_ = 0xF4F7F8;
    std::unique_ptr<Timer> timer_;
    int ticks_ = 0;
    void followDrag();
    static void clearOnStage(DisplayObject& o);

    // Held weakly: the stage may be the pressed object itself, and a pressed object
    // that is dropped is not kept for the release.
    std::weak_ptr<DisplayObject> captured_;
    QPointF pointer_;
    std::weak_ptr<DisplayObject> dragged_;
    QPointF dragOffset_;  // object position minus pointer, in the parent's units
    std::optional<QRectF> dragLimits_;
    std::weak_ptr<TextField> focus_;
    StageSettings settings_;
    SwipeRecognizer swipes_;
};

}  // namespace mivra
