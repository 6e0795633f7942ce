#pragma once
// The display tree's event types: pointer events, stage membership, the frame tick,
// loading, text changes and scrolling. All travel on runtime/event.h.

#include <memory>
#include <string>

#include "runtime/event.h"

namespace mivra {

// Type words of plain Events raised by the display runtime.
namespace DisplayEvent {
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";          // not bubbling, to each object
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";  // before it leaves
inline constexpr const char* ENTER_FRAME = "enterFrame";               // every stage tick, not bubbling
inline constexpr const char* COMPLETE = "complete";                    // a picture loaded, a tween ended
inline constexpr const char* CHANGE = "change";                        // an input field's text changed by the user (bubbles)
inline constexpr const char* SCROLL = "scroll";                        // a field's scrollV or maxScrollV changed
inline constexpr const char* FOCUS_IN = "focusIn";                     // an input field took the keyboard (bubbles)
inline constexpr const char* FOCUS_OUT = "focusOut";                   // ... and gave it up (bubbles)
// A single-line input field's soft keyboard closed: the Done key or the field lost the
// keyboard (bubbles, after "focusOut").
inline constexpr const char* SOFT_KEYBOARD_DEACTIVATE = "softKeyboardDeactivate";
}  // namespace DisplayEvent

// Pointer events: press, move, release and tap (a release on the object pressed).
// All bubble. stageX/stageY are stage units; localX/localY are in the target's units.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* CLICK = "click";

    MouseEvent(std::string type, double stageX, double stageY, double localX, double localY,
               bool bubbles = true)
        : Event(std::move(type), bubbles, false), stageX(stageX), stageY(stageY), localX(localX), localY(localY) {}

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<MouseEvent>(type(), stageX, stageY, localX, localY, bubbles());
    }
    std::string toString() const override;

    double stageX, stageY;
    double localX, localY;
};

// A key pressed or released: to the focused input field when there is one, else to the
// stage. Bubbles and can be cancelled (the back key's default is left to the app).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    // Key codes of the original runtime for the keys the app looks at.
    static constexpr int BACK = 0x01000016;  // the phone's back key (Escape on the desktop)
    static constexpr int MENU = 0x01000012;
    static constexpr int ENTER = 13;
    static constexpr int BACKSPACE = 8;

    KeyboardEvent(std::string type, int keyCode, int charCode = 0)
        : Event(std::move(type), true, true), keyCode(keyCode), charCode(charCode) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(type(), keyCode, charCode); }
    std::string toString() const override {
        return formatToString("KeyboardEvent", {{"keyCode", std::to_string(keyCode)}, {"charCode", std::to_string(charCode)}});
    }

    int keyCode;
    int charCode;
};

// A picture that could not be read; `text` names the file and the reason.
class IOErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string text) : Event(IO_ERROR, false, false), text(std::move(text)) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<IOErrorEvent>(text); }
    std::string toString() const override { return formatToString("IOErrorEvent", {{"text", text}}); }

    std::string text;
};

// A swipe of the finger across the screen, while the stage takes gestures (see
// StageSettings::gestureInput): offsetX +1 towards the right, -1 towards the left, 0 for a
// vertical swipe; offsetY likewise +1 down, -1 up. To the object the swipe began on,
// bubbling to the stage.
class GestureEvent : public Event {
public:
    static constexpr const char* SWIPE = "gestureSwipe";

    GestureEvent(std::string type, int offsetX, int offsetY, double stageX, double stageY)
        : Event(std::move(type), true, false), offsetX(offsetX), offsetY(offsetY), stageX(stageX), stageY(stageY) {}
    std::unique_ptr<Event> clone() const override {
        return std::make_unique<GestureEvent>(type(), offsetX, offsetY, stageX, stageY);
    }
    std::string toString() const override {
        return formatToString("GestureEvent", {{"offsetX", std::to_string(offsetX)}, {"offsetY", std::to_string(offsetY)}});
    }

    int offsetX;
    int offsetY;
    double stageX, stageY;
};

}  // namespace mivra
