/*
 * Passes app invocations to listeners through posted reports, holding them in a queue while nobody
 * listens. The first listener added triggers a posted flush of that queue; until it has run, new
 * arrivals line up behind the older ones.
 */
#include "platform/app_invocations.h"

#include <algorithm>

namespace mivra::platform {

void AppInvocations::invoke(Arguments arguments) {
    reports_.post([this, arguments = std::move(arguments)] { deliver(arguments); });
}

void AppInvocations::deliver(const Arguments& arguments) {
    // Behind invocations still waiting, so that the order holds.
    if (listeners_.empty() || flushPosted_) {
        queue_.push_back(arguments);
        return;
    }
    invoked_.dispatch(arguments);
}

ListenerId AppInvocations::addListener(Listener fn) {
    // Held by shared pointer because both the signal and the list use it, and flush() calls it
    // directly.
    auto shared = std::make_shared<Listener>(std::move(fn));
    const ListenerId id = invoked_.add([shared](const Arguments& a) { (*shared)(a); });
    listeners_.emplace_back(id, shared);
    if (listeners_.size() == 1 && !queue_.empty() && !flushPosted_) {
        flushPosted_ = true;
        reports_.post([this] { flush(); });
    }
    return id;
}

void AppInvocations::removeListener(ListenerId id) {
    invoked_.remove(id);
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

void AppInvocations::flush() {
    flushPosted_ = false;
    // The waiting invocations go to the first listener alone; if it left, they wait again.
    while (!queue_.empty() && !listeners_.empty()) {
        // Copies of the listener and the arguments keep both alive if the listener removes itself
        // during the call.
        const auto first = listeners_.front().second;
        const Arguments next = queue_.front();
        // Taken off before the call, so an invocation isn't delivered twice.
        queue_.erase(queue_.begin());
        (*first)(next);
    }
}

}  // namespace mivra::platform
