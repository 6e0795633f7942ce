#pragma once
// The event of the touch-scrolling list: a row was touched on its select circle
// ("itemSelected") or on its text area ("itemPressed"). Rows and the list make these
// events without bubbling, so only listeners on the dispatching object hear them.

#include <memory>
#include <string>

#include "runtime/event.h"

namespace mivra {

class ITouchListItemRenderer;

class ListItemEvent : public Event {
public:
    static constexpr const char* ITEM_SELECTED = "itemSelected";
    static constexpr const char* ITEM_PRESS = "itemPressed";

    // The row is owned by the list's row holder; the event only points at it.
    ListItemEvent(std::string type, ITouchListItemRenderer* renderer, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), renderer(renderer) {}

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<ListItemEvent>(type(), renderer, bubbles(), cancelable());
    }
    std::string toString() const override { return formatToString("ListItemEvent"); }

    ITouchListItemRenderer* renderer;
};

}  // namespace mivra
