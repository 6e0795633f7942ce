/*
 * Answers permission questions from configured choices and reports each answer to the one listener
 * after a delay. requestAuthorisation and authorisationStatus both work on the list last given to
 * setPermissions. Queued tasks hold a generation number instead of a pointer and look the service
 * up again when they run.
 */
#include "platform/permission_service.h"

#include <memory>
#include <stdexcept>

#include "runtime/loop.h"

namespace mivra::platform {

namespace {
std::unique_ptr<PermissionService>& slot() {
    static std::unique_ptr<PermissionService> s;
    return s;
}
std::uint64_t& generation() {
    static std::uint64_t g = 0;
    return g;
}
}  // namespace

PermissionService& PermissionService::instance() {
    auto& s = slot();
    if (!s) {
        s = std::make_unique<PermissionService>();
        s->generation_ = generation();
    }
    return *s;
}

void PermissionService::reset() {
    // A task queued under generation 0 finds 1 after this and does nothing, even once instance()
    // has made a new service.
    ++generation();
    slot().reset();
}

bool PermissionService::isSupported() const {
    if (supportFails_) throw std::runtime_error("permission service unavailable");
    return supported_;
}

std::string PermissionService::statusOf(const std::string& permission) const {
    auto it = status_.find(permission);
    return it == status_.end() ? permission::NOT_DETERMINED : it->second;
}

std::string PermissionService::authorisationStatus() const {
    // With no permissions set, nothing is found missing and the answer is authorised.
    for (const auto& p : current_) {
        const std::string s = statusOf(p);
        if (s != permission::AUTHORISED) return s;
    }
    return permission::AUTHORISED;
}

void PermissionService::sendChange(const std::string& permission, const std::string& status) {
    const std::uint64_t gen = generation_;
    // Only the listener hears of this change; status_ keeps its value.
    Loop::current().post([gen, permission, status] {
        if (generation() != gen || !slot()) return;
        PermissionService& s = *slot();
        if (s.listener_) {
            auto fn = s.listener_;  // the listener may replace itself while it runs
            fn(ChangeReport{permission, status});
        }
    });
}

void PermissionService::requestAuthorisation() {
    const std::uint64_t gen = generation_;
    for (const auto& p : current_) {
        questions_.push_back(p);
        auto it = choice_.find(p);
        // The answer is fixed when asked; a choice changed during the delay counts for the next
        // request.
        const std::string answer = it == choice_.end() ? permission::AUTHORISED : it->second;
        Loop::current().schedule(delay_, [gen, p, answer] {
            if (generation() != gen || !slot()) return;
            PermissionService& s = *slot();
            // Stored first, so a listener that asks for the status sees the new answer.
            s.status_[p] = answer;
            if (s.listener_) {
                auto fn = s.listener_;
                fn(ChangeReport{p, answer});
            }
        });
    }
}

}  // namespace mivra::platform
