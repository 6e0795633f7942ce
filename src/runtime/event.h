#pragma once
// Events with capture, target and bubble phases along a parent chain.
//
// An EventDispatcher names its parent through eventParent(); the display tree
// answers with the display parent, so events rise through it to the root.
// Listeners of one object run in the order added; a listener added with an owner
// key is kept once per (type, phase, owner).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/signal.h"

namespace mivra {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // No further objects get the event; the current object's other listeners still run.
    void stopPropagation() { stopped_ = true; }
    // Not even the current object's later listeners run.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    void preventDefault() { if (cancelable_) prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

    // A fresh event of the same class, type, flags and fields (not yet dispatched).
    virtual std::unique_ptr<Event> clone() const;
    // "[Event type="..." bubbles=true cancelable=false eventPhase=2]"
    virtual std::string toString() const;

protected:
    // The runtime's text form: "[Name type="t" bubbles=b cancelable=c eventPhase=p f1="v1" ...]".
    std::string formatToString(const std::string& className,
                               const std::vector<std::pair<std::string, std::string>>& fields = {}) const;

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
};

class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, Listener fn, bool useCapture = false);
    ListenerId addEventListener(const std::string& type, const void* owner, Listener fn, bool useCapture = false);
    void removeEventListener(ListenerId id);
    void removeEventListener(const std::string& type, const void* owner, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    // True when this object or one of its parents listens for the type.
    bool willTrigger(const std::string& type) const;

    // Dispatches with this object as the target: capture from the root down to the parent,
    // the target, then (for bubbling events) from the parent up to the root. An event that
    // was dispatched before is cloned first. Returns false when a listener prevented the default.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

    // The next object up the chain; none by default.
    virtual EventDispatcher* eventParent() const { return nullptr; }

protected:
    // A holder that keeps this object alive while an event passes through it (the
    // display tree answers with its shared_ptr, so a listener may drop the target).
    virtual std::shared_ptr<void> retainForDispatch() { return nullptr; }
    // After a listener for `type` was added.
    virtual void listenerAdded(const std::string& /*type*/) {}

private:
    struct Entry {
        ListenerId id;
        std::string type;
        const void* owner;
        bool capture;
        Listener fn;
        bool alive = true;
    };
    void deliver(Event& e, bool capturePhase);

    std::vector<std::shared_ptr<Entry>> listeners_;
};

}  // namespace mivra
