#pragma once
// Invocations of the app: how the system hands the app its start arguments, at start and
// whenever another start (an app link) reaches the running app.
//
// Each invocation is delivered through the loop. One that arrives while nobody listens is
// queued and goes, in order, to the first listener added, on a later turn.
// The desktop feeds it from the command line and from later starts of the app, which hand
// their arguments over a local socket (LocalInvocationChannel).

#include <functional>
#include <string>
#include <vector>

#include "platform/facility.h"
#include "platform/reports.h"
#include "runtime/signal.h"

namespace mivra::platform {

class AppInvocations : public Facility<AppInvocations> {
public:
    using Arguments = std::vector<std::string>;
    using Listener = std::function<void(const Arguments&)>;

    virtual ~AppInvocations() = default;

    // The platform's side: the app was invoked with these arguments (none for a plain start).
    void invoke(Arguments arguments);

    ListenerId addListener(Listener fn);
    void removeListener(ListenerId id);
    std::size_t listeners() const { return invoked_.numListeners(); }
    // Invocations waiting for a first listener.
    std::size_t queued() const { return queue_.size(); }

    static std::unique_ptr<AppInvocations> makeDefault() { return std::make_unique<AppInvocations>(); }

private:
    void deliver(const Arguments& arguments);
    void flush();

    Signal<const Arguments&> invoked_;
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> listeners_;  // in the order added
    std::vector<Arguments> queue_;
    bool flushPosted_ = false;  // the queue is on its way to the first listener
    Reports reports_;
};

}  // namespace mivra::platform
