#pragma once
// The app's one status notification: the running programme's state while the app is in the
// background, with buttons to halt, continue or stop it. Each post replaces the previous
// one, an unchanged post is skipped, and a tapped button comes back as its identifier on
// `sender`. The message carrier exists in every case, also without a notification service.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/sender.h"

namespace mivra {

class ErrorStrings;

class LocalNotification {
public:
    static inline const std::string kChannelId = "Mivra_channel";
    static inline const std::string kChannelName = "Mivra Channel";
    static inline const std::string kSound = "sounds/notification";
    static inline const std::string kCategory = "STATUS_CATEGORY";
    static inline const std::string kPicture = "notificationAssets/Mivra4.png";
    static constexpr double kDelaySeconds = 1;
    static constexpr int kImportanceAtStart = 2;
    static constexpr int kImportanceOnPost = 1;

    static inline const std::string PAUSE_IDENTIFIER = "PAUSE_IDENTIFIER";
    static inline const std::string STOP_IDENTIFIER = "STOP_IDENTIFIER";
    static inline const std::string WEITER_IDENTIFIER = "WEITER_IDENTIFIER";

    // Takes the switch from the settings and sets the service up where there is one.
    LocalNotification();
    ~LocalNotification();
    LocalNotification(const LocalNotification&) = delete;
    LocalNotification& operator=(const LocalNotification&) = delete;

    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }

    // status: the programme status word; texts: where the action titles come from.
    void sendNotification(const std::string& title, const std::string& body, const std::string& status,
                          const ErrorStrings& texts);
    void cancelLastNotification();
    void requestAuthorisation();

    // Carries the identifier of a tapped action.
    std::shared_ptr<Sender> sender = std::make_shared<Sender>();

    int notificationId() const { return notificationId_; }
    bool serviceReady() const { return serviceReady_; }

    // Where the post ids come from: a number in [0, 1), as the runtime's random (tests).
    static void setRandomSource(std::function<double()> source);

private:
    bool active_ = false;
    bool serviceReady_ = false;
    int notificationId_ = 0;
    std::optional<std::string> title_;
    std::optional<std::string> body_;
    std::optional<std::string> status_;
    std::string setsound_ = kSound;
};

}  // namespace mivra
