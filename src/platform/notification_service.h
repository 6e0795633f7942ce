#pragma once
// The phone's local-notification service, as LocalNotification calls it, with our stand-in:
// every set-up, post and cancel is recorded; a test (or the demo) fires the service's reports,
// which come through the loop, never inside a call. Nothing is drawn on the desktop.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mivra::platform {

namespace notification {
inline const std::string AUTHORISED = "authorised";
inline const std::string NOT_DETERMINED = "not_determined";
inline const std::string DENIED = "denied";
inline const std::string PROVISIONAL = "provisional";
}  // namespace notification

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string sound;
    int importance = 0;
};

struct NotificationAction {
    std::string title;
    std::string identifier;
    bool cancelOnAction = false;
    bool launchApplication = false;
    std::string icon;
};

struct NotificationCategory {
    std::string identifier;
    std::vector<NotificationAction> actions;
};

struct NotificationSetup {
    std::vector<NotificationChannel> channels;
    std::vector<NotificationCategory> categories;
};

struct PostedNotification {
    int id = 0;
    std::string title;
    std::string body;
    std::string category;
    std::string picture;  // picture style
    double delaySeconds = 0;
};

struct ActionReport {
    std::string type;
    std::string identifier;
    std::string applicationState;
    bool startup = false;
};

struct NotificationReport {
    std::string type;
    int id = 0;
    std::string payload;
};

class NotificationService {
public:
    static inline const std::string kDelivered = "notification";
    static inline const std::string kSelected = "notification:selected";
    static inline const std::string kAction = "notification:action";

    static NotificationService& instance();
    static void reset();

    // ---- configuration (tests, demo)
    void setSupported(bool on) { supported_ = on; }
    void setVersion(std::string v) { version_ = std::move(v); }
    // The next setup() throws with this message (empty: no failure).
    void setSetupFailure(std::string message) { setupFailure_ = std::move(message); }
    void setAuthorisationStatus(std::string s) { authorisation_ = std::move(s); }

    // Reports of the service, delivered through the loop to the registered handlers.
    void fireAction(const std::string& identifier, const std::string& applicationState = "background",
                    bool startup = false);
    void fireDelivered(int id, const std::string& payload = "");
    void fireSelected(int id, const std::string& payload = "");

    // ---- what the service was asked
    const std::vector<NotificationSetup>& setups() const { return setups_; }
    const std::vector<PostedNotification>& posted() const { return posted_; }
    const std::vector<int>& cancelled() const { return cancelled_; }
    int registrations() const { return registrations_; }
    int authorisationRequests() const { return authorisationRequests_; }
    // Every call in order: "init", "setup", "notify <id>", "cancel <id>", "register", "request".
    const std::vector<std::string>& log() const { return log_; }

    // ---- the calls of the component
    bool isSupported() const { return supported_; }
    const std::string& version() const { return version_; }
    void init();
    void setup(const NotificationSetup& s);
    void notify(const PostedNotification& n);
    void cancel(int id);
    const std::string& authorisationStatus() const { return authorisation_; }
    void registerApp();
    void requestAuthorisation();
    void onDelivered(std::function<void(const NotificationReport&)> fn) { delivered_ = std::move(fn); }
    void onSelected(std::function<void(const NotificationReport&)> fn) { selected_ = std::move(fn); }
    void onAction(std::function<void(const ActionReport&)> fn) { action_ = std::move(fn); }

private:
    bool supported_ = true;
    std::string version_ = "1.0.0";
    std::string setupFailure_;
    std::string authorisation_ = notification::AUTHORISED;
    std::vector<NotificationSetup> setups_;
    std::vector<PostedNotification> posted_;
    std::vector<int> cancelled_;
    std::vector<std::string> log_;
    int registrations_ = 0;
    int authorisationRequests_ = 0;
    std::function<void(const NotificationReport&)> delivered_;
    std::function<void(const NotificationReport&)> selected_;
    std::function<void(const ActionReport&)> action_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mivra::platform
