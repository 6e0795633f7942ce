#pragma once
// Signals: add, remove, dispatch, listener count.
//
// Listeners run in the order they were added. A listener added with an owner key
// is kept once per key: adding it again leaves one. Adding or removing listeners
// while a dispatch runs is safe; a listener added during a dispatch is first
// called by the next one, a listener removed during a dispatch is not called again, and a
// signal destroyed by one of its listeners calls no further one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/catch_point.h"
#include "runtime/value.h"

namespace mivra {

using ListenerId = std::uint64_t;

namespace detail {
ListenerId nextListenerId();
}

template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // A dispatch running when the signal goes calls no further listener.
    ~Signal() {
        for (const auto& e : entries_) e->alive = false;
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A new listener; the id removes it again.
    ListenerId add(Listener fn) { return addEntry(nullptr, std::move(fn)); }

    // One listener per owner: a second add with the same owner keeps the first.
    ListenerId add(const void* owner, Listener fn) {
        for (const auto& e : entries_)
            if (e->owner == owner && owner != nullptr) return e->id;
        return addEntry(owner, std::move(fn));
    }

    void remove(ListenerId id) {
        eraseIf([id](const Entry& e) { return e.id == id; });
    }
    void remove(const void* owner) {
        if (owner) eraseIf([owner](const Entry& e) { return e.owner == owner; });
    }
    void removeAll() {
        eraseIf([](const Entry&) { return true; });
    }

    bool has(const void* owner) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [owner](const auto& e) { return e->owner == owner; });
    }
    std::size_t numListeners() const { return entries_.size(); }

    void dispatch(Args... args) const {
        // A snapshot, so that listeners may change the list, or destroy the signal, while we
        // walk it; nothing of the signal itself is touched after a listener has run.
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->alive) uncaught::guard("signal listener", [&] { e->fn(args...); });
    }

private:
    struct Entry {
        ListenerId id;
        const void* owner;
        Listener fn;
        bool alive = true;
    };

    ListenerId addEntry(const void* owner, Listener fn) {
        auto e = std::make_shared<Entry>(Entry{detail::nextListenerId(), owner, std::move(fn)});
        entries_.push_back(e);
        return e->id;
    }

    template <typename Pred>
    void eraseIf(Pred pred) {
        auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const auto& e) {
            if (!pred(*e)) return false;
            e->alive = false;
            return true;
        });
        entries_.erase(it, entries_.end());
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

// The app's signal: a channel name and a record with `key` and `value` (and `address` from a device).
using ChannelSignal = Signal<const std::string&, const Value&>;

// A signal record {key, value}.
inline Value signalRecord(std::string key, Value value) {
    return Value::record({{"key", Value(std::move(key))}, {"value", std::move(value)}});
}

}  // namespace mivra
