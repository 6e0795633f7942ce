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

// A picture that could not be read; `text` names the file and the reason.
class IOErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string text) : Event(IO_ERROR, false, false), text(std::move(text)) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<IOErrorEvent>(text); }
    std::string toString() const override { return formatToString("IOErrorEvent", {{"text", text}}); }

    std::string text;
};

}  // namespace mivra
