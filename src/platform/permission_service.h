#pragma once
// The phone's runtime-permission service, as the permission walk calls it, with our stand-in
// answers: whether the service is supported, the status of each permission, and what the user
// chooses when the system asks. Change reports after a request come through the loop, never
// inside the call.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mivra::platform {

// Authorisation states of a permission. Other texts may arrive too; the walk waits on them.
namespace permission {
inline const std::string NOT_DETERMINED = "not_determined";
inline const std::string SHOULD_EXPLAIN = "should_explain";
inline const std::string DENIED = "denied";
inline const std::string UNKNOWN = "unknown";
inline const std::string RESTRICTED = "restricted";
inline const std::string AUTHORISED = "authorised";
}  // namespace permission

class PermissionService {
public:
    struct ChangeReport {
        std::string permission;
        std::string status;
    };
    using ChangeListener = std::function<void(const ChangeReport&)>;

    static PermissionService& instance();
    // A fresh service with the default answers (tests).
    static void reset();

    // ---- configuration (tests, demo)
    void setSupported(bool on) { supported_ = on; }
    // isSupported() throws, as a broken extension would.
    void setSupportCheckFails(bool on) { supportFails_ = on; }
    // The decided status of a permission (default: not yet decided).
    void setStatus(const std::string& permission, const std::string& status) { status_[permission] = status; }
    // What the user answers when asked for a permission (default: authorised). The answer
    // becomes the permission's status.
    void setUserChoice(const std::string& permission, const std::string& status) { choice_[permission] = status; }
    // Milliseconds between a request and its change report.
    void setAnswerDelay(double ms) { delay_ = ms; }
    // Every permission the system asked the user about, in order.
    const std::vector<std::string>& questions() const { return questions_; }
    // A change report now (through the loop), as the service would send it.
    void sendChange(const std::string& permission, const std::string& status);

    // ---- the calls of the walk
    bool isSupported() const;
    void setPermissions(std::vector<std::string> permissions) { current_ = std::move(permissions); }
    // The status of the set permissions: of one its own; of several the first that is not
    // authorised (authorised when all are).
    std::string authorisationStatus() const;
    // Shows the system's question for the set permissions; the answer comes as a change report.
    void requestAuthorisation();
    void addChangeListener(ChangeListener fn) { listener_ = std::move(fn); }
    bool hasChangeListener() const { return static_cast<bool>(listener_); }
    void removeChangeListener() { listener_ = nullptr; }

private:
    std::string statusOf(const std::string& permission) const;

    bool supported_ = true;
    bool supportFails_ = false;
    double delay_ = 500;
    std::map<std::string, std::string> status_;
    std::map<std::string, std::string> choice_;
    std::vector<std::string> current_;
    std::vector<std::string> questions_;
    ChangeListener listener_;
    std::uint64_t generation_ = 0;  // bumped by reset(): reports of an old service lapse
};

}  // namespace mivra::platform
