// The desktop implementations: Qt Multimedia sound, the web view over the display runtime,
// the desktop's browser (only its refusals: an accepted address would open a real browser).

#include <gtest/gtest.h>

#include "platform/browser.h"
#include "platform/desktop_browser.h"
#include "platform/desktop_facilities.h"
#include "platform/lifecycle.h"
#include "platform/qr_scanner.h"
#include "platform/remote_config.h"
#include "platform/desktop_web_view.h"
#include "platform/qt_sound_player.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"
#include "support/fixtures.h"

namespace mivra::platform {
namespace {

// Only the browser is reset here. The test that installs the whole set of facilities has to remove
// it itself.
class DesktopFacilityTest : public test::VirtualClockTest {
protected:
    ~DesktopFacilityTest() override { Browser::reset(); }
};

TEST_F(DesktopFacilityTest, QtSoundPlaysTheChimeAndFailsSilently) {
    // Offscreen and without an audio device this must neither crash nor throw.
    QtSoundPlayer sound;
    // Whether the chime is really heard depends on the machine, so the test checks nothing about
    // it until after the stop.
    const PlayId chime = sound.play(test::sourceDir() + "/assets/notification.mp3");
    // A missing file still yields an id; the failure shows only as a sound that is not playing.
    const PlayId missing = sound.play(appDir() + "/no-such.mp3");
    EXPECT_FALSE(sound.playing(missing));
    sound.stop(chime);
    EXPECT_FALSE(sound.playing(chime));
    // Both a stopped sound and one that never started accept another stop.
    sound.stop(chime);
    sound.stop(missing);
    runDue();  // the stopped player is released on a later turn
    const PlayId again = sound.play(test::sourceDir() + "/assets/notification.mp3", 100);
    // Ids are not handed out again, so a late stop with the old id cannot hit the new sound.
    EXPECT_NE(again, chime);
}

TEST_F(DesktopFacilityTest, DesktopWebViewShowsDocumentsOnTheStageAndSendsAddressesToTheBrowser) {
    auto& browser = Browser::use<RecordingBrowser>();
    auto stage = Stage::create();
    DesktopWebView view;
    std::vector<std::string> heard;
    view.locationChange.add([&](const std::string& url) { heard.push_back("location " + url); });
    view.error.add([&](const std::string& why) { heard.push_back("error " + why); });

    // Set before the view is attached, and still in force afterwards: the page below sits at y 75
    // with height 665.
    view.setViewport(QRectF(0, 75, 480, 665));
    view.attach(*stage);
    EXPECT_TRUE(view.attached());
    EXPECT_EQ(view.page().parent(), stage.get());
    EXPECT_EQ(view.page().y(), 75);
    EXPECT_EQ(view.page().fieldHeight(), 665);
    // A change while attached moves the page at once, without a turn of the loop.
    view.setViewport(QRectF(1000, 75, 480, 665));
    EXPECT_EQ(view.page().x(), 1000);

    view.loadString("<p>Hallo <img src='http://x/y.png'></p>");
    view.loadURL("https://shop.example.com/");
    // Switched on before the loop runs, yet the first address was opened all the same. So loadURL
    // calls the browser inside the call, and only the report is queued.
    browser.setFailure("no browser");
    view.loadURL("https://shop.example.com/b");
    runDue();
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://shop.example.com/"}));
    // Reports keep the order of the loads. The browser's failure arrives as an error event with
    // its own text instead of an exception from loadURL.
    EXPECT_EQ(heard, (std::vector<std::string>{"location about:blank", "location https://shop.example.com/",
                                               "error no browser"}));
    view.detach();
    EXPECT_FALSE(view.attached());
    // Detaching takes the page off the stage, so nothing of the view is left among its children.
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(DesktopFacilityTest, DesktopBrowserRefusesBeforeTheDesktopSeesTheAddress) {
    // Used directly and not installed, because the refusal belongs to open itself.
    DesktopBrowser browser;
    EXPECT_THROW(browser.open("file:///etc/hosts"), std::runtime_error);
    EXPECT_THROW(browser.open("mailto:a@example.com"), std::runtime_error);
}

TEST_F(DesktopFacilityTest, InstalledFacilitiesAnswerFromTheirSettingsAndGoBackToTheFakes) {
    std::vector<std::string> heard;
    // The configuration path names a file that does not exist, so the fetch below must end in an
    // error.
    installDesktopFacilities({appDir() + "/missing.json", ""});
    EXPECT_NE(dynamic_cast<DesktopBrowser*>(&Browser::instance()), nullptr);
    EXPECT_FALSE(QrScanner::instance().isSupported()) << "no picture: no scanner";
    // The listener is added before the fetch, and the error reaches it when the due work runs.
    RemoteConfig::instance().error.add([&](const std::string& why) { heard.push_back(why); });
    RemoteConfig::instance().fetchAndActivate();
    runDue();
    EXPECT_EQ(heard, (std::vector<std::string>{"no configuration file"}));
    // Puts the recording versions back, which the casts below confirm for two of the facilities.
    // Without this call later tests would work with the desktop ones.
    removeDesktopFacilities();
    EXPECT_NE(dynamic_cast<RecordingLifecycle*>(&Lifecycle::instance()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingBrowser*>(&Browser::instance()), nullptr);
}

}  // namespace
}  // namespace mivra::platform
