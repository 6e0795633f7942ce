#include "native/local_notification.h"

#include <cmath>
#include <exception>
#include <random>

#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "platform/notification_service.h"

namespace mivra {

namespace {

const std::string kTag = "LocalNotification_package LocalNotification";

std::function<double()>& randomSource() {
    static std::function<double()> source;
    return source;
}

double random01() {
    if (randomSource()) return randomSource()();
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

void print(const std::string& method, const std::string& text) {
    UserTrace::getInstance().print(kTag + "." + method, Value(text));
}

}  // namespace

void LocalNotification::setRandomSource(std::function<double()> source) { randomSource() = std::move(source); }

LocalNotification::LocalNotification() {
    active_ = MySharedObject::getInstance().notification();
    auto& service = platform::NotificationService::instance();
    try {
        service.init();
        const bool supported = service.isSupported();
        print("LocalNotification", std::string("isSupported: ") + (supported ? "true" : "false"));
        if (!supported) return;
        print("LocalNotification", "version: " + service.version());
        service.onDelivered([](const platform::NotificationReport& r) {
            print("onNotification", r.type + " " + std::to_string(r.id) + " " + r.payload);
        });
        service.onSelected([](const platform::NotificationReport& r) {
            print("onNotification", r.type + " " + std::to_string(r.id) + " " + r.payload + " selected");
        });
        // A weak handle: the report may come after this instance is gone.
        std::weak_ptr<Sender> carrier = sender;
        service.onAction([carrier](const platform::ActionReport& r) {
            print("onAction", "Action: [" + r.type + "] identifier=" + r.identifier + " state=" +
                                  r.applicationState + " startup=" + (r.startup ? "true" : "false"));
            if (auto s = carrier.lock()) s->setMessage(r.identifier);
        });
        platform::NotificationSetup setup;
        setup.channels.push_back({kChannelId, kChannelName, setsound_, kImportanceAtStart});
        service.setup(setup);
        serviceReady_ = true;
    } catch (const std::exception& e) {
        print("LocalNotification", std::string("ERROR:") + e.what());
        // Without a working service nothing of it reaches this instance.
        serviceReady_ = false;
        service.onDelivered(nullptr);
        service.onSelected(nullptr);
        service.onAction(nullptr);
    }
}

LocalNotification::~LocalNotification() {
    if (!serviceReady_) return;
    auto& service = platform::NotificationService::instance();
    service.onDelivered(nullptr);
    service.onSelected(nullptr);
    service.onAction(nullptr);
}

void LocalNotification::sendNotification(const std::string& title, const std::string& body,
                                         const std::string& status, const ErrorStrings& texts) {
    if (!active_) return;
    if (title_ == title && body_ == body && status_ == status) return;
    cancelLastNotification();

    std::string shown = body;
    platform::NotificationSetup setup;
    // Actions leave the notification in place and do not bring the app forward.
    auto action = [&texts](const std::string& key, const std::string& id) {
        return platform::NotificationAction{texts.getGuiText(key), id, false, false, ""};
    };
    if (status == Stati::STOPOK || status == Stati::STOPOKAPPEND) {
        shown = "Stop";
    } else if (status == Stati::PLAYOK) {
        setup.categories.push_back({kCategory, {action("Pause", PAUSE_IDENTIFIER)}});
    } else if (status == Stati::PAUSEOK) {
        shown = "Pause";
        setup.categories.push_back(
            {kCategory, {action("Stop", STOP_IDENTIFIER), action("Weiter", WEITER_IDENTIFIER)}});
    }
    setup.channels.push_back({kChannelId, kChannelName, setsound_, kImportanceOnPost});

    auto& service = platform::NotificationService::instance();
    if (serviceReady_) {
        try {
            service.setup(setup);
            notificationId_ = static_cast<int>(std::floor(random01() * 100));
            service.notify({notificationId_, title, shown, kCategory, kPicture, kDelaySeconds});
        } catch (const std::exception& e) {
            print("sendNotification", std::string("ERROR:") + e.what());
            // Nothing was shown: the same post again must not be skipped as unchanged.
            return;
        }
    }
    title_ = title;
    body_ = shown;
    status_ = status;
}

void LocalNotification::cancelLastNotification() {
    if (!serviceReady_) return;
    print("cancelLastNotification", "cancelNotification(): cancel:" + std::to_string(notificationId_));
    platform::NotificationService::instance().cancel(notificationId_);
}

void LocalNotification::requestAuthorisation() {
    if (!serviceReady_) return;
    auto& service = platform::NotificationService::instance();
    const std::string state = service.authorisationStatus();
    print("requestAuthorisation", "state: " + state);
    if (state == platform::notification::AUTHORISED)
        service.registerApp();
    else if (state == platform::notification::NOT_DETERMINED)
        service.requestAuthorisation();
    else if (state == platform::notification::DENIED)
        active_ = false;
}

}  // namespace mivra
