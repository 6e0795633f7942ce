// The external browser's address check, the in-app web view's reports and the silent sound.

#include <gtest/gtest.h>

#include "platform/browser.h"
#include "platform/platform_trace.h"
#include "platform/sound_player.h"
#include "platform/web_view.h"
#include "runtime/display/stage.h"
#include "support/fixtures.h"

namespace mivra::platform {
namespace {

// Collects trace lines as tag, blank and text, and puts the replaceable facilities back after each
// test.
class FacilityTest : public test::VirtualClockTest {
protected:
    FacilityTest() {
        setTraceSink([this](const std::string& tag, const std::string& text) { traced.push_back(tag + " " + text); });
    }
    // The sink captured this fixture, so it is removed before the resets, which then cannot write
    // into a fixture that is going away.
    ~FacilityTest() override {
        setTraceSink(nullptr);
        Browser::reset();
        WebViews::reset();
        SoundPlayer::reset();
    }
    std::vector<std::string> traced;
};

TEST_F(FacilityTest, OnlyAbsoluteWebAddressesWithAHostAreAccepted) {
    struct Row { const char* url; bool ok; };
    const Row rows[] = {
        {"https://docs.example.com/manual/a.pdf", true},
        {"http://shop.example.com", true},
        {"HTTPS://Shop.Example.com/x?y=1#z", true},
        {"", false},
        {"shop.example.com/page", false},
        {"/local/file.pdf", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/a", false},
        {"https://", false},
        {"https:///path-only", false},
        {"zuravodevirezu://Schlaf", false},
        {"https://exa mple.com/", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.url);
        EXPECT_EQ(Browser::acceptable(r.url), r.ok);
    }
}

TEST_F(FacilityTest, BrowserOpensAcceptedAddressesAndRefusesTheRestWithATrace) {
    // Installs the recorder as the process's browser and returns it, so the test can look at what
    // it was given.
    auto& browser = Browser::use<RecordingBrowser>();
    browser.open("https://shop.example.com/");
    EXPECT_THROW(browser.open("file:///tmp/x.html"), std::runtime_error);
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://shop.example.com/"}));
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(traced.empty());
    EXPECT_NE(traced.back().find("address refused"), std::string::npos);
    // The refused address itself is not traced.
    for (const auto& line : traced) EXPECT_EQ(line.find("/tmp/x.html"), std::string::npos);

    browser.setFailure("no browser");
    EXPECT_THROW(browser.open("https://shop.example.com/b"), std::runtime_error);
    // The failed open throws and is not recorded, so the count stays at the one earlier success.
    EXPECT_EQ(browser.opened().size(), 1u);
}

TEST_F(FacilityTest, WebViewReportsThroughTheLoopAndNeverAfterItIsGone) {
    auto& views = WebViews::use<RecordingWebViews>();
    auto stage = Stage::create();
    auto view = views.create();
    std::vector<std::string> heard;
    view->locationChange.add([&](const std::string& url) { heard.push_back("location " + url); });
    view->error.add([&](const std::string& why) { heard.push_back("error " + why); });

    view->attach(*stage);
    view->setViewport(QRectF(0, 75, 480, 665));
    view->loadURL("https://shop.example.com/");
    // Refused without touching the address already shown: the error is reported, while location
    // still gives the first one.
    view->loadURL("about:config");
    EXPECT_TRUE(heard.empty()) << "reported inside the call";
    runDue();
    EXPECT_EQ(heard, (std::vector<std::string>{"location https://shop.example.com/", "error " + WebView::kRefused}));
    EXPECT_EQ(view->location(), "https://shop.example.com/");

    // Held by the test itself, so it can still be read after the view has been destroyed.
    const auto record = views.records().front();
    // The refused address never got as far as a load.
    EXPECT_EQ(record->loads, (std::vector<std::string>{"https://shop.example.com/"}));
    EXPECT_TRUE(record->attached);
    view->detach();
    EXPECT_FALSE(record->attached);
    // Detaching leaves the last viewport on record.
    EXPECT_EQ(record->viewports.back(), QRectF(0, 75, 480, 665));

    // Makes the next load end in an error report, which then waits in the queue while the view is
    // destroyed. Delivering it must not reach the dead view or its listeners.
    views.setFailLoads(true);
    view->loadURL("https://shop.example.com/gone");
    view.reset();  // queued report of a view that is gone: dropped
    heard.clear();
    runDue();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(record->destroyed);
    EXPECT_EQ(views.liveViews(), 0);
}

TEST_F(FacilityTest, LocalDocumentsShowWithoutAnAddress) {
    auto& views = WebViews::use<RecordingWebViews>();
    auto view = views.create();
    view->loadString("<p>Hallo</p>");
    runDue();
    // A document given as text has no address of its own, so the view reports its blank one.
    EXPECT_EQ(view->location(), WebView::kBlank);
    EXPECT_EQ(views.records().front()->documents, (std::vector<std::string>{"<p>Hallo</p>"}));
}

TEST_F(FacilityTest, RecordedSoundPlaysUntilStoppedOrFinished) {
    auto& sound = SoundPlayer::use<RecordingSoundPlayer>();
    const PlayId a = sound.play("/app/notification.mp3");
    // The second argument is the start position in milliseconds, checked through startMs at the
    // end.
    const PlayId b = sound.play("/missing.mp3", 250);
    EXPECT_NE(a, b);
    EXPECT_TRUE(sound.playing(a));
    sound.stop(a);
    // Stopping twice changes nothing, so callers need not track whether a sound is still running.
    sound.stop(a);
    sound.stop(12345);  // never played: harmless
    // Ends the sound as if it had run out. It no longer plays, but unlike the first it is not
    // marked as stopped.
    sound.finish(b);
    EXPECT_FALSE(sound.playing(a));
    EXPECT_FALSE(sound.playing(b));
    EXPECT_EQ(sound.playingCount(), 0);
    // Ended sounds stay in the list; only playingCount goes down.
    ASSERT_EQ(sound.plays().size(), 2u);
    EXPECT_TRUE(sound.plays()[0].stopped);
    EXPECT_FALSE(sound.plays()[1].stopped);
    EXPECT_EQ(sound.plays()[1].startMs, 250);
}

}  // namespace
}  // namespace mivra::platform
