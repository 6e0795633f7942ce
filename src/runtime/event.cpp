/*
 * Carries an event along a parent chain: the path is collected first, then walked from the root
 * down for capturing listeners, to the target, and back up if the event bubbles. Listener entries
 * are shared between the live list and the copy a delivery works on, and a flag in each entry
 * tells that copy about removals. Flags that listeners set on the event cut the walk short and
 * decide the result.
 */
#include "runtime/event.h"

#include <algorithm>

namespace mivra {

namespace {
const char* boolText(bool b) { return b ? "true" : "false"; }
}

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

std::unique_ptr<Event> Event::clone() const { return std::make_unique<Event>(type_, bubbles_, cancelable_); }

std::string Event::toString() const { return formatToString("Event"); }

std::string Event::formatToString(const std::string& className,
                                  const std::vector<std::pair<std::string, std::string>>& fields) const {
    std::string out = "[" + className + " type=\"" + type_ + "\" bubbles=" + boolText(bubbles_) +
                      " cancelable=" + boolText(cancelable_) +
                      " eventPhase=" + std::to_string(static_cast<int>(phase_));
    for (const auto& [name, value] : fields) out += " " + name + "=\"" + value + "\"";
    return out + "]";
}

// Without an owner key nothing is compared, so adding the same function twice makes it run twice.
ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn, bool useCapture) {
    auto e = std::make_shared<Entry>(Entry{detail::nextListenerId(), type, nullptr, useCapture, std::move(fn)});
    listeners_.push_back(e);
    listenerAdded(type);
    return e->id;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, const void* owner, Listener fn,
                                             bool useCapture) {
    // A repeated key keeps the first function and drops the new one, returns the existing id and
    // does not call listenerAdded(). A null owner skips this check.
    for (const auto& e : listeners_)
        if (owner && e->owner == owner && e->type == type && e->capture == useCapture) return e->id;
    auto e = std::make_shared<Entry>(Entry{detail::nextListenerId(), type, owner, useCapture, std::move(fn)});
    listeners_.push_back(e);
    listenerAdded(type);
    return e->id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& e) {
        if (e->id != id) return false;
        // A delivery in progress may still hold this entry in its copy; the flag makes it skip the
        // entry.
        e->alive = false;
        return true;
    });
}

void EventDispatcher::removeEventListener(const std::string& type, const void* owner, bool useCapture) {
    std::erase_if(listeners_, [&](const auto& e) {
        if (e->owner != owner || e->type != type || e->capture != useCapture) return false;
        e->alive = false;
        return true;
    });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& e) { return e->type == type; });
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::deliver(Event& e, bool capturePhase) {
    e.currentTarget_ = this;
    // Listeners may add or remove others while running. Additions wait for the next delivery, and
    // the copy keeps a listener that removes itself alive until its call returns.
    const auto snapshot = listeners_;
    for (const auto& l : snapshot) {
        if (!l->alive || l->type != e.type_ || l->capture != capturePhase) continue;
        l->fn(e);
        if (e.stoppedNow_) return;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    if (event.target_) {
        // Dispatched before: send a fresh copy, as the runtime does when an event is re-dispatched.
        auto copy = event.clone();
        // The copy has no target yet, so this recurses only once. Listeners mark the copy, and the
        // result comes from it, not from the event passed in.
        return dispatchEvent(*copy);
    }
    event.target_ = this;

    std::vector<EventDispatcher*> ancestors;  // parent first, root last
    // The path holds raw pointers, so these holders must last until the walk ends. As it is fixed
    // before the first listener runs, moving an object meanwhile does not change who gets the
    // event.
    std::vector<std::shared_ptr<void>> keep{retainForDispatch()};
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) {
        ancestors.push_back(p);
        keep.push_back(p->retainForDispatch());
    }

    event.phase_ = EventPhase::Capturing;
    // For a button in a panel in a root the list is panel, root: capture visits root then panel,
    // bubbling panel then root.
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && !event.stopped_; ++it) (*it)->deliver(event, true);

    if (!event.stopped_) {
        // At the target only the non-capturing listeners run, as in the original runtime.
        event.phase_ = EventPhase::AtTarget;
        deliver(event, false);
    }

    if (event.bubbles_) {
        event.phase_ = EventPhase::Bubbling;
        for (auto* p : ancestors) {
            if (event.stopped_) break;
            p->deliver(event, false);
        }
    }
    // The target stays set, which marks the event as already dispatched.
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.prevented_;
}

}  // namespace mivra
