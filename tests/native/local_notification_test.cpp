/*
 * Checks when a status message becomes a phone notification, and how a tap on one of its buttons
 * comes back to the app. A recording service stands behind LocalNotification: each test builds the
 * object, sends posts through it and reads back the set-ups, posts, cancellations and log entries.
 * The constructor sets up the channel and takes the on/off switch from MySharedObject, so service
 * failures and the switch must be arranged before it runs if they are to affect it. Taps travel
 * the other way, from the service through the event loop to the sender's messageChanged signal.
 */
#include "native/local_notification.h"

#include <gtest/gtest.h>

#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "platform/notification_service.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using platform::NotificationService;

// The service and MySharedObject are singletons that would carry posts and settings from one test
// to the next, so both are reset before and after each test.
class LocalNotificationTest : public test::VirtualClockTest {
protected:
    LocalNotificationTest() {
        NotificationService::reset();
        MySharedObject::resetInstance();
        Storage::setLanguage("");
        // Three language columns (KEY, GE, EN) with the same three texts in each. With EN chosen,
        // the key "Weiter" reads "Continue", which lets a test tell a translated button title from
        // its key.
        texts.speicherAlleKnotenArray({{"Pause", "Stop", "Weiter"}, {"Pause", "Stopp", "Weiter"},
                                       {"Pause", "Stop", "Continue"}},
                                      {"KEY", "GE", "EN"}, {"GuiText", "GuiText", "GuiText"});
        texts.setLanguage("EN");
        // The random source decides the notification id: 0.42 gives id 42. The lambda reads the
        // member at each call, so a test can change it halfway.
        ids = 0.42;
        LocalNotification::setRandomSource([this] { return ids; });
    }
    ~LocalNotificationTest() override {
        // The random source captures this fixture and must not stay installed after it.
        LocalNotification::setRandomSource(nullptr);
        NotificationService::reset();
        MySharedObject::resetInstance();
    }
    NotificationService& service() { return NotificationService::instance(); }

    ErrorStrings texts;
    double ids = 0;
};

TEST_F(LocalNotificationTest, ConstructionSetsUpTheChannelAndTakesTheSwitch) {
    // Set before the object is built, because the constructor takes the switch over.
    MySharedObject::getInstance().setNotification(false);
    LocalNotification n;
    EXPECT_FALSE(n.active());
    ASSERT_TRUE(n.sender);
    ASSERT_EQ(service().setups().size(), 1u);
    const auto& ch = service().setups()[0].channels.at(0);
    EXPECT_EQ(ch.id, "Mivra_channel");
    EXPECT_EQ(ch.name, "Mivra Channel");
    EXPECT_EQ(ch.sound, "sounds/notification");
    // The constructor's set-up uses importance 2, whereas the set-up made for a post uses 1.
    EXPECT_EQ(ch.importance, 2);
}

TEST_F(LocalNotificationTest, PostRulesByStatus) {
    struct Row {
        std::string status;
        std::string body;  // as shown
        std::vector<std::pair<std::string, std::string>> actions;  // title, identifier
    };
    // The status decides both body and buttons. PLAYOK shows the given text and offers a pause;
    // PAUSEOK and the two stop statuses replace the text with their own word; a status outside
    // this group, such as CONNECTED, shows the given text without buttons.
    const std::vector<Row> rows = {
        {Stati::PLAYOK, "12 min", {{"Pause", "PAUSE_IDENTIFIER"}}},
        {Stati::PAUSEOK, "Pause", {{"Stop", "STOP_IDENTIFIER"}, {"Continue", "WEITER_IDENTIFIER"}}},
        {Stati::STOPOK, "Stop", {}},
        {Stati::STOPOKAPPEND, "Stop", {}},
        {"CONNECTED", "12 min", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        // Clears the recorded posts, and the new object below starts without a remembered one, so
        // every row sees a first post.
        NotificationService::reset();
        LocalNotification n;
        n.setActive(true);
        n.sendNotification("Relax", "12 min", row.status, texts);
        ASSERT_EQ(service().posted().size(), 1u);
        const auto& p = service().posted()[0];
        EXPECT_EQ(p.id, 42);
        EXPECT_EQ(p.title, "Relax");
        EXPECT_EQ(p.body, row.body);
        EXPECT_EQ(p.category, "STATUS_CATEGORY");
        EXPECT_EQ(p.picture, "notificationAssets/Mivra4.png");
        EXPECT_EQ(p.delaySeconds, 1);
        // The post's set-up: the channel with importance 1 and the category only where it has actions.
        const auto& setup = service().setups().back();
        EXPECT_EQ(setup.channels.at(0).importance, 1);
        // Flattens the buttons of all categories into one list. A status without buttons gives an
        // empty list, whether or not a category was set up.
        std::vector<std::pair<std::string, std::string>> actions;
        for (const auto& c : setup.categories) {
            EXPECT_EQ(c.identifier, "STATUS_CATEGORY");
            for (const auto& a : c.actions) {
                actions.emplace_back(a.title, a.identifier);
                EXPECT_FALSE(a.cancelOnAction);
                EXPECT_FALSE(a.launchApplication);
            }
        }
        EXPECT_EQ(actions, row.actions);
        // The first post of a run cancels id 0 before it posts.
        EXPECT_EQ(service().log(), (std::vector<std::string>{"init", "setup", "cancel 0", "setup", "notify 42"}));
    }
}

TEST_F(LocalNotificationTest, RepeatedAndInactivePosts) {
    LocalNotification n;
    n.setActive(false);
    n.sendNotification("Relax", "12 min", Stati::PLAYOK, texts);
    // An inactive object does not even cancel, so switching off leaves an earlier notification
    // alone.
    EXPECT_TRUE(service().posted().empty());
    EXPECT_TRUE(service().cancelled().empty());

    n.setActive(true);
    n.sendNotification("Relax", "12 min", Stati::PLAYOK, texts);
    n.sendNotification("Relax", "12 min", Stati::PLAYOK, texts);
    EXPECT_EQ(service().posted().size(), 1u) << "an unchanged post is skipped";

    // PAUSEOK remembers the body "Pause", so the same call posts again each time.
    n.sendNotification("Relax", "11 min", Stati::PAUSEOK, texts);
    // The remembered body is "Pause" and the incoming one "11 min", so the two never match. Two
    // such calls after the first post make three.
    n.sendNotification("Relax", "11 min", Stati::PAUSEOK, texts);
    EXPECT_EQ(service().posted().size(), 3u);

    // Cancelling does not forget the last post: the same post again shows nothing.
    ids = 0.999;
    // This time the incoming body equals the remembered "Pause", so the post is skipped and no new
    // id is taken. That is why the cancellation below still names 42, although the random source
    // has moved on.
    n.sendNotification("Relax", "Pause", Stati::PAUSEOK, texts);
    EXPECT_EQ(service().posted().size(), 3u);
    n.cancelLastNotification();
    EXPECT_EQ(service().cancelled().back(), 42);
    n.sendNotification("Relax", "Pause", Stati::PAUSEOK, texts);
    EXPECT_EQ(service().posted().size(), 3u);
    n.sendNotification("Relax", "9 min", Stati::PLAYOK, texts);
    // 0.999 becomes 99 and not 100: the scaled value is cut off, not rounded.
    EXPECT_EQ(service().posted().back().id, 99);
}

TEST_F(LocalNotificationTest, APostThatFailsIsNotRememberedAsShown) {
    LocalNotification n;
    n.setActive(true);
    // Set after construction, so the constructor's set-up succeeds and the failure hits the one
    // made for the post. It is used up there, as the second call goes through without clearing it.
    service().setSetupFailure("channel gone");
    n.sendNotification("Relax", "12 min", Stati::PLAYOK, texts);
    EXPECT_TRUE(service().posted().empty());
    // The same call again. Had the failed post been remembered, this one would be skipped as
    // unchanged.
    n.sendNotification("Relax", "12 min", Stati::PLAYOK, texts);
    ASSERT_EQ(service().posted().size(), 1u);
    EXPECT_EQ(service().posted()[0].body, "12 min");
}

TEST_F(LocalNotificationTest, TappedActionsReachTheSender) {
    std::string lines;
    auto& trace = UserTrace::getInstance();
    // The trace is shared by the whole process, so its console flag is saved here and put back at
    // the end.
    const bool console = trace.console();
    trace.setConsole(true);
    trace.setConsoleSink([&lines](const std::string& line) { lines += line + "\n"; });
    LocalNotification n;
    std::vector<std::string> words;
    n.sender->messageChanged.add([&](const std::string& w) { words.push_back(w); });
    service().fireAction("PAUSE_IDENTIFIER");
    EXPECT_TRUE(words.empty()) << "reports come through the loop";
    runDue();
    // A delivery sends no word to the sender; it leaves a trace line, checked at the end.
    service().fireDelivered(3);
    service().fireAction("STOP_IDENTIFIER", "active", true);
    service().fireAction("WEITER_IDENTIFIER");
    runDue();
    EXPECT_EQ(words, (std::vector<std::string>{"PAUSE_IDENTIFIER", "STOP_IDENTIFIER", "WEITER_IDENTIFIER"}));
    // The sink writes to a local string, so it is removed before that string goes out of scope.
    trace.setConsoleSink(nullptr);
    trace.setConsole(console);
    EXPECT_NE(lines.find(" >> Action: [notification:action] identifier=STOP_IDENTIFIER state=active startup=true\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find(" >> notification 3 \n"), std::string::npos) << "a delivery is only traced";
}

TEST_F(LocalNotificationTest, WithoutAServiceOrWithABrokenOneNothingIsPosted) {
    struct Row {
        const char* name;
        bool supported;
        std::string failure;
    };
    for (const Row& row : {Row{"unsupported", false, ""}, Row{"setupFails", true, "no channel"}}) {
        SCOPED_TRACE(row.name);
        NotificationService::reset();
        // Both settings come after reset(), which would clear them, and before the object is
        // built, whose constructor meets them.
        service().setSupported(row.supported);
        service().setSetupFailure(row.failure);
        LocalNotification n;
        n.setActive(true);
        EXPECT_FALSE(n.serviceReady());
        ASSERT_TRUE(n.sender) << "the message carrier exists in every case";
        n.sendNotification("Relax", "12 min", Stati::PLAYOK, texts);
        n.cancelLastNotification();
        EXPECT_TRUE(service().posted().empty());
        EXPECT_TRUE(service().cancelled().empty());
        std::vector<std::string> words;
        n.sender->messageChanged.add([&](const std::string& w) { words.push_back(w); });
        // An object whose set-up failed passes no taps on: the word list stays empty even after
        // the loop has run.
        service().fireAction("PAUSE_IDENTIFIER");
        runDue();
        EXPECT_TRUE(words.empty());
    }
}

TEST_F(LocalNotificationTest, AuthorisationStates) {
    struct Row {
        std::string state;
        int registrations, requests;
        bool activeAfter;
    };
    // AUTHORISED registers at once, NOT_DETERMINED asks the user, and PROVISIONAL does neither but
    // leaves posting on. DENIED is the one state here that switches the object off.
    const std::vector<Row> rows = {
        {platform::notification::AUTHORISED, 1, 0, true},
        {platform::notification::NOT_DETERMINED, 0, 1, true},
        {platform::notification::DENIED, 0, 0, false},
        {platform::notification::PROVISIONAL, 0, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        NotificationService::reset();
        service().setAuthorisationStatus(row.state);
        LocalNotification n;
        n.setActive(true);
        n.requestAuthorisation();
        EXPECT_EQ(service().registrations(), row.registrations);
        EXPECT_EQ(service().authorisationRequests(), row.requests);
        EXPECT_EQ(n.active(), row.activeAfter);
    }
}

}  // namespace
}  // namespace mivra
