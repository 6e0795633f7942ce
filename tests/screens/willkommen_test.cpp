// The web and document screen: document addresses, the browser requests in their order,
// the shop page's view, a page that cannot load and the view hidden around the quit question.

#include <gtest/gtest.h>

#include "core/app_events.h"
#include "platform/browser.h"
#include "platform/web_view.h"
#include "screens/kontakt_sym.h"
#include "screens/willkommen_sym.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Sends jobs to the web and document screen and checks what reaches a recording browser and
// recording web views. Documents go to the browser and end the screen at once with the word
// willkommenEnd, while the shop page opens in a view inside the screen and ends it when the exit
// button is tapped. Load errors and the release of closed views pass through the event loop, so
// tests call runDue() before looking at them. The words the screen sends are collected from the
// stage in order.
class WillkommenTest : public test::ScreensTest {
protected:
    WillkommenTest() {
        fillTexts({"PagIsNotAvailable"});
        stage->addChild(screen);
        screen->aktualTexte(&texts);
        stage->addEventListener(MeinStringEvent::ERGEBNIS_OK, this,
                                [this](Event& e) { words.push_back(static_cast<MeinStringEvent&>(e).data); });
    }
    // Browser, web views and document sites are static and would carry over into the next test.
    ~WillkommenTest() override {
        platform::Browser::reset();
        platform::WebViews::reset();
        DocumentSites::reset();
    }
    static std::string docs() { return DocumentSites::docsSite(); }

    // Members are initialized in the order of declaration, so both recorders are in place before
    // the screen is created.
    platform::RecordingBrowser& browser = platform::Browser::use<platform::RecordingBrowser>();
    platform::RecordingWebViews& views = platform::WebViews::use<platform::RecordingWebViews>();
    std::shared_ptr<willkommen_sym> screen = std::make_shared<willkommen_sym>();
    std::vector<std::string> words;
};

TEST_F(WillkommenTest, TheInstructionsTakeTheirSuffixFromTheCataloguesKind) {
    struct Case { std::vector<std::string> versions; const char* end; };
    // The kind is the seventh entry of the versions. Lists too short to have one fall back to the
    // plain EN document.
    auto with = [](const std::string& kind) { return std::vector<std::string>{"", "", "", "", "", "", kind}; };
    // The ending of the kind decides, in upper or lower case: Mivra_nm gives EN_NM, while
    // NM_Config, with NM at the front, gives plain EN.
    const Case cases[] = {
        {with("Mivra_Default_Config"), "EN.pdf"}, {with("Mivra_NM"), "EN_NM.pdf"}, {with("Mivra_nm"), "EN_NM.pdf"},
        {with("Mivra_Us"), "ENUS.pdf"},           {with("US"), "ENUS.pdf"},         {with("NM_Config"), "EN.pdf"},
        {{}, "EN.pdf"},                           {{"a", "b", "c"}, "EN.pdf"},
    };
    const std::string prefix = docs() + "/instructions-for-use/Mivra_BA_Mivra_instructions-for-use_";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        EXPECT_EQ(willkommen_sym::instructionsAddress(c.versions), prefix + c.end);
    }
    EXPECT_EQ(willkommen_sym::manualAddress(), docs() + "/manual/mivra-app/Mivra_HB_Mivra-App_Manual_EN.pdf");
}

TEST_F(WillkommenTest, ADocumentOpensTheHomePageThenTheDocumentAndEndsTheScreen) {
    // The language has no say in the address: with FR set, the English document still opens.
    MySharedObject::getInstance().setLanguage("FR");
    screen->setVisible(true);
    screen->buttonsOn(Stati::BEDIENUNGSANLEITUNG, "", {"", "", "", "", "", "", "Mivra_NM"});
    // The order counts, home page first and document second. X_NM yields the same address as
    // Mivra_NM because both end alike.
    EXPECT_EQ(browser.opened(),
              (std::vector<std::string>{docs(), willkommen_sym::instructionsAddress({"", "", "", "", "", "", "X_NM"})}));
    EXPECT_FALSE(screen->visible());
    EXPECT_EQ(words, std::vector<std::string>{"willkommenEnd"});
    EXPECT_TRUE(traced("_EN_NM.pdf"));

    screen->buttonsOn(Stati::HANDBUCH, "", {});
    // The recorder keeps the two requests from before, so the manual adds entries 2 and 3. The
    // assertion guards the index access below.
    ASSERT_EQ(browser.opened().size(), 4u);
    EXPECT_EQ(browser.opened()[2], docs());
    EXPECT_EQ(browser.opened()[3], willkommen_sym::manualAddress());
    EXPECT_TRUE(views.records().empty());

    screen->buttonsOn("IMPRESSUM", "", {});  // not a job of this screen
    EXPECT_EQ(browser.opened().size(), 4u);
}

TEST_F(WillkommenTest, AFailedBrowserRequestIsTracedAndIgnored) {
    browser.setFailure("no browser");
    // The failure must not keep the user on the screen: the end word is sent as if the page had
    // opened.
    screen->buttonsOn(Stati::HANDBUCH, "", {});
    EXPECT_TRUE(traced("no browser"));
    EXPECT_EQ(words, std::vector<std::string>{"willkommenEnd"});
}

TEST_F(WillkommenTest, TheShopPageOpensInOneViewInItsPlace) {
    // Asking twice must not leave two views behind. The count is taken after runDue(), when views
    // given up have gone.
    screen->buttonsOn(Stati::WEBSEITE, "", {});
    screen->buttonsOn(Stati::WEBSEITE, "", {});
    runDue();
    EXPECT_EQ(views.liveViews(), 1);
    EXPECT_TRUE(screen->visible());
    ASSERT_TRUE(screen->myWebView());
    // A reference, not a copy, so the check after the exit tap sees the view's state at that time.
    const auto& record = *views.records().back();
    EXPECT_EQ(record.loads, std::vector<std::string>{DocumentSites::shopSite()});
    EXPECT_TRUE(record.attached);
    EXPECT_EQ(screen->myWebView()->view().viewport(), WebViewWrapper::kShown);
    EXPECT_TRUE(browser.opened().empty());
    EXPECT_TRUE(words.empty());

    screen->willkommenExit_btn()->dispatchTap();
    // The exit takes the view off the screen, but the object lives until webOFF() and the next
    // turn of the loop.
    EXPECT_FALSE(record.attached);
    EXPECT_TRUE(screen->myWebView());  // referenced until webOFF
    EXPECT_EQ(words, std::vector<std::string>{"willkommenEnd"});
    screen->webOFF();
    runDue();
    EXPECT_EQ(views.liveViews(), 0);
}

TEST_F(WillkommenTest, APageThatCannotLoadShowsTheHintAndTheExitStillEndsOnce) {
    views.setFailLoads(true);
    screen->buttonsOn(Stati::WEBSEITE, "", {});
    // Still hidden, because the failed load is not reported inside the call.
    EXPECT_FALSE(screen->hinweis_txt()->visible());
    runDue();  // the error arrives through the loop
    runDue();  // and the closed view goes on the next turn
    EXPECT_TRUE(screen->hinweis_txt()->visible());
    EXPECT_EQ(screen->hinweis_txt()->text(), "de:PagIsNotAvailable");
    EXPECT_FALSE(screen->myWebView());
    EXPECT_EQ(views.liveViews(), 0);
    EXPECT_TRUE(screen->visible());
    screen->willkommenExit_btn()->dispatchTap();
    // A single word: the error itself ends nothing, and the screen stays up with its hint until
    // the exit is tapped.
    EXPECT_EQ(words, std::vector<std::string>{"willkommenEnd"});
}

TEST_F(WillkommenTest, TheQuitQuestionHidesTheViewAndItComesBackInItsPlace) {
    screen->restoreWillkommenStatus();  // nothing saved, no view: nothing happens
    // Saving without a view must leave nothing behind, or the restore after the page has opened
    // could act on a stale state.
    screen->saveWillkommenStatus();
    screen->buttonsOn(Stati::WEBSEITE, "", {});
    screen->restoreWillkommenStatus();  // the save without a view saved nothing
    EXPECT_FALSE(screen->myWebView()->hide());

    // Saves the shown state before the view is hidden, so the restore brings back the shown
    // viewport and not the hidden one.
    screen->saveWillkommenStatus();
    screen->myWebView()->setHide(true);
    EXPECT_EQ(screen->myWebView()->view().viewport(), WebViewWrapper::kHidden);
    screen->restoreWillkommenStatus();
    EXPECT_FALSE(screen->myWebView()->hide());
    EXPECT_EQ(screen->myWebView()->view().viewport(), WebViewWrapper::kShown);
}

}  // namespace
}  // namespace mivra
