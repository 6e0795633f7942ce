/*
 * Plays the phone's notification service by writing down what it is asked and sending reports on
 * demand. Set-ups, posts, cancels and requests land in log_ and, by kind, in a list or counter.
 * Reports run the other way: a fire method queues one on the current loop, and the task hands it
 * to the handler registered by then. No fire method checks that its id or action was ever posted.
 */
#include "platform/notification_service.h"

#include "platform/platform_trace.h"
#include "runtime/loop.h"

namespace mivra::platform {

namespace {
std::unique_ptr<NotificationService>& slot() {
    static std::unique_ptr<NotificationService> s;
    return s;
}
}  // namespace

NotificationService& NotificationService::instance() {
    auto& s = slot();
    if (!s) s = std::make_unique<NotificationService>();
    return *s;
}

void NotificationService::reset() { slot().reset(); }

void NotificationService::init() { log_.push_back("init"); }

void NotificationService::setup(const NotificationSetup& s) {
    log_.push_back("setup");
    if (!setupFailure_.empty()) {
        // The message is cleared before the throw, so one failure is used up by one call. The
        // attempt stays in log_ but not in setups_.
        const std::string message = setupFailure_;
        setupFailure_.clear();
        throw std::runtime_error(message);
    }
    setups_.push_back(s);
}

void NotificationService::notify(const PostedNotification& n) {
    log_.push_back("notify " + std::to_string(n.id));
    posted_.push_back(n);
    trace("NotificationService", "posted notification " + std::to_string(n.id));
}

void NotificationService::cancel(int id) {
    log_.push_back("cancel " + std::to_string(id));
    cancelled_.push_back(id);
}

void NotificationService::registerApp() {
    log_.push_back("register");
    ++registrations_;
}

void NotificationService::requestAuthorisation() {
    log_.push_back("request");
    ++authorisationRequests_;
}

void NotificationService::fireAction(const std::string& identifier, const std::string& applicationState,
                                     bool startup) {
    // alive_ dies with the service, so a report still queued after reset() finds lock() empty and
    // never uses the old this.
    std::weak_ptr<bool> alive = alive_;
    ActionReport r{kAction, identifier, applicationState, startup};
    Loop::current().post([this, alive, r] {
        if (!alive.lock()) return;
        // A copy is called, so the handler can register another in its place while it runs.
        if (auto fn = action_) fn(r);
    });
}

void NotificationService::fireDelivered(int id, const std::string& payload) {
    std::weak_ptr<bool> alive = alive_;
    NotificationReport r{kDelivered, id, payload};
    Loop::current().post([this, alive, r] {
        if (!alive.lock()) return;
        if (auto fn = delivered_) fn(r);
    });
}

void NotificationService::fireSelected(int id, const std::string& payload) {
    std::weak_ptr<bool> alive = alive_;
    NotificationReport r{kSelected, id, payload};
    Loop::current().post([this, alive, r] {
        if (!alive.lock()) return;
        if (auto fn = selected_) fn(r);
    });
}

}  // namespace mivra::platform
