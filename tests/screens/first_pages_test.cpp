// Start logo, second page, disclaimer and permission hint.

#include <gtest/gtest.h>

#include "native/perms.h"
#include "platform/browser.h"
#include "screens/first_pages.h"
#include "screens/store_listing.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Keys filled in without a translation come back as "de:" and the key, so a test can see which key
// a field has used.
const std::vector<std::string> kKeys = {"seite2Titel", "seite2Basis", "Weiter", "seite2TitelEOL", "seite2BasisEOL",
                                        "seite2BasisEOLUpdate", "eolButtonAND", "eolButtonIOS", "agbTitel",
                                        "agbBasis", "hinweis_txt", "OK", "Frequenzen für Dein Leben"};

// Pages are built from Stati, the text table and the browser, which the fixture prepares. Tests
// then look at three traces: the fields, the addresses in opened and the signals in sent.
class FirstPagesTest : public test::ScreensTest {
protected:
    FirstPagesTest() {
        // The disclaimer text carries markup and a picture with a web address, so that a test can
        // show that the words survive and the address does not.
        fillTexts(kKeys, "GE", {{"agbBasis", "<p>Bitte <b>lesen</b><img src='http://x/y.png'></p>"}});
        StoreListing::reset();
        setPhone("Android");
    }
    // Both resets act on state shared by the whole process. The browser is put back here and not
    // in the constructor, because the member below installs the recording browser before the
    // constructor's body runs.
    ~FirstPagesTest() override {
        StoreListing::reset();
        platform::Browser::reset();
    }
    // Sets the operating system name that decides between the Android and iOS texts and stores. It
    // can be called again in the middle of a test.
    void setPhone(const char* os) {
        pugi::xml_document doc;
        doc.append_child("deviceInfo").append_child("OS_NAME").text().set(os);
        Stati::getInstance().setDevice_XML(doc.document_element());
    }
    // Turns a signal into one line of channel, key and value and appends it to sent. The listener
    // keeps a pointer to the fixture, so the observed page must not outlive it; the tests hold
    // their pages as locals.
    std::vector<std::string> record(ChannelSignal& s) {
        s.add([this](const std::string& ch, const Value& r) {
            sent.push_back(ch + " " + r.get("key").asText() + " " + r.get("value").asText());
        });
        return {};
    }
    // Declared before opened, which refers to the list inside this browser. Members are
    // initialised in the order of declaration, so the two must not be swapped.
    platform::RecordingBrowser& browser = platform::Browser::use<platform::RecordingBrowser>();
    const std::vector<std::string>& opened = browser.opened();
    std::vector<std::string> sent;
};

TEST_F(FirstPagesTest, SecondPageVariantsChooseTheirTexts) {
    struct Row { bool eol; bool correct; const char* os; const char* title; const char* body; const char* button; };
    // An end-of-life state wins over a wrong XML version: the third row has both and still gets
    // seite2BasisEOL. A wrong version alone keeps the EOL title but takes the update text. The
    // system name chooses only the button's text.
    const Row rows[] = {
        {false, true, "Android", "de:seite2Titel", "de:seite2Basis", "de:Weiter"},
        {true, true, "Android", "de:seite2TitelEOL", "de:seite2BasisEOL", "de:eolButtonAND"},
        {true, false, "iOS", "de:seite2TitelEOL", "de:seite2BasisEOL", "de:eolButtonIOS"},
        {false, false, "Android", "de:seite2TitelEOL", "de:seite2BasisEOLUpdate", "de:eolButtonAND"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.body);
        // The state has to be in place before the page is made and filled, since the texts are
        // chosen from it at that point.
        Stati::getInstance().setEol(r.eol);
        Stati::getInstance().setCorrectxmlversion(r.correct);
        setPhone(r.os);
        Seite2_sym page;
        page.setErrorStrings(&texts);
        EXPECT_EQ(page.titelText_txt()->text(), r.title);
        EXPECT_EQ(page.basisText_txt()->text(), r.body);
        EXPECT_EQ(page.logoOk_btn()->okbut_txt()->text(), r.button);
        EXPECT_EQ(page.titelText_txt()->getTextFormat().font, "Avenir_Next_Medium");
        EXPECT_EQ(page.basisText_txt()->getTextFormat().size, 22);
        EXPECT_EQ(page.basisText_scrollbar()->scrollTarget(), page.basisText_txt());
        EXPECT_FALSE(page.basisText_scrollbar()->arrowsVisible());
        EXPECT_FALSE(page.DatenschutzBtn()->visible());
    }
}

TEST_F(FirstPagesTest, StoreVariantsOpenTheStoreAndStay) {
    Stati::getInstance().setEol(true);
    Seite2_sym page;
    record(page.signal);
    page.setErrorStrings(&texts);
    page.logoOk_btn()->dispatchTap();
    // The phone changes after the page was filled, and the second tap opens the other store: the
    // address is chosen at the tap, not when the texts are set.
    setPhone("iOS");
    page.logoOk_btn()->dispatchTap();
    EXPECT_EQ(opened, (std::vector<std::string>{StoreListing::playStoreUrl(), StoreListing::appStoreUrl()}));
    EXPECT_TRUE(page.visible());
    EXPECT_TRUE(sent.empty());

    // When the browser cannot open the address, the tap ends with its message in the trace.
    browser.setFailure("no browser");
    page.logoOk_btn()->dispatchTap();
    EXPECT_TRUE(traced("no browser"));
}

TEST_F(FirstPagesTest, NormalButtonHidesThePageAndAnswers) {
    Seite2_sym page;
    record(page.signal);
    page.setErrorStrings(&texts);
    // With neither an end of life nor a wrong version set, the same button hides the page, sends
    // its answer and leaves the browser alone.
    page.logoOk_btn()->dispatchTap();
    EXPECT_FALSE(page.visible());
    EXPECT_EQ(sent, (std::vector<std::string>{"Seite2 OK_CLICKED Seite2_Ok"}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(FirstPagesTest, GotoSeite2ShowsThePageOnceAndForwardsItsSignalsOnce) {
    auto logo = std::make_shared<StartLogo_sym>();
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::SEITE1);
    stage->addChild(logo);
    stage->start();
    record(logo->signal);
    // The page change comes 5000 ms after this call. The second call at 1000 ms starts its own
    // timer for 6000 ms but must not delay the first.
    logo->gotoSeite2();
    advance(1000);
    logo->gotoSeite2();
    advance(3999);
    // 1000 + 3999 = 4999 ms have passed, one short of the change. The page object already exists
    // but is not on the stage, so it has not announced itself.
    EXPECT_EQ(logo->currentFrame(), 1);
    ASSERT_NE(logo->seite2_mc(), nullptr);
    EXPECT_EQ(logo->seite2_mc()->stage(), nullptr);
    EXPECT_TRUE(sent.empty());
    advance(1);
    EXPECT_EQ(logo->currentFrame(), 2);
    EXPECT_NE(logo->seite2_mc()->stage(), nullptr);
    EXPECT_FALSE(logo->affirmation_txt()->visible());
    advance(100);  // the page's first frame comes with the next stage tick
    EXPECT_EQ(sent, (std::vector<std::string>{"Seite2 ONENTERINGFRAME Seite2_geladen"}));
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::SEITE2);
    // This takes the clock to 6100 ms, past the second timer. If that added the page or its
    // listener again, sent would hold more than two lines after the tap.
    advance(1000);  // the second timer fires: nothing new
    auto page = logo->seite2_mc();
    page->setErrorStrings(&texts);
    page->logoOk_btn()->dispatchTap();
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], "Seite2 OK_CLICKED Seite2_Ok");
    // Still the same page object, so the second timer has not replaced it.
    EXPECT_EQ(logo->seite2_mc(), page);
}

TEST_F(FirstPagesTest, AffirmationShowsOnlyBeforeBluetoothStarted) {
    StartLogo_sym logo;
    logo.setAffirmation(&texts, "Frequenzen für Dein Leben");
    EXPECT_TRUE(logo.affirmation_txt()->visible());
    EXPECT_EQ(logo.affirmation_txt()->text(), "de:Frequenzen für Dein Leben");
    EXPECT_EQ(logo.affirmation_txt()->getTextFormat().size, 22);
    // Hidden by hand because the first call had shown it. The check at the end then proves that a
    // call after Bluetooth has connected writes the text but does not bring the field back.
    logo.affirmation_txt()->setVisible(false);
    Stati::getInstance().setBlueToothStatus(Stati::CONNECTED);
    // Without a table the key itself is shown with " nt" behind it, so the call must cope with a
    // null pointer.
    logo.setAffirmation(nullptr, "Frequenzen für Dein Leben");
    EXPECT_EQ(logo.affirmation_txt()->text(), "Frequenzen für Dein Leben nt");
    EXPECT_FALSE(logo.affirmation_txt()->visible());
    EXPECT_TRUE(traced("setAffirmation"));
}

TEST_F(FirstPagesTest, DisclaimerShowsHtmlWithoutLoadingAndAcceptsOnce) {
    disclaimer_sym d;
    record(d.signal);
    EXPECT_FALSE(d.visible());
    // The table is handed over first and init then fills the fields from it. The page stays hidden
    // until it is shown explicitly.
    d.setErrorStrings(&texts);
    d.init();
    EXPECT_EQ(d.agbTitel()->text(), "de:agbTitel");
    EXPECT_EQ(d.disclaimer_ta()->text().find("http"), std::string::npos);
    EXPECT_NE(d.disclaimer_ta()->text().find("Bitte lesen"), std::string::npos);
    EXPECT_EQ(d.OK_but()->okbut_txt()->text(), "de:Weiter");
    EXPECT_EQ(d.disclaimer_ta_scrollbar()->scrollTarget(), d.disclaimer_ta());
    d.setVisible(true);
    // One tap does three things: it hides the page, moves the app status on and sends a single
    // answer.
    d.OK_but()->dispatchTap();
    EXPECT_FALSE(d.visible());
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::DISCLAIMERDONE);
    EXPECT_EQ(sent, (std::vector<std::string>{"disclaimer DISCLAIMER DISCLAIMER_OK"}));
    EXPECT_TRUE(traced("OK_but_handler"));
}

TEST_F(FirstPagesTest, HintWalksThePermissionsAgainOnEveryTap) {
    // Perms keeps its state in static members, so it is reset at the start and again at the end,
    // to keep this test apart from others.
    Perms::reset();
    Perms::preStart(12);
    hinweis_sym h;
    EXPECT_EQ(h.hinweis_btn()->child<TextField>("okBtn_txt"), h.okBtn_txt());  // the button's label field
    // A missing table is only reported in the trace. The same object can be initialised again with
    // a real one afterwards.
    h.init(nullptr);
    EXPECT_TRUE(traced("_error = Null"));
    h.init(&texts);
    EXPECT_EQ(h.hinweis_txt()->text(), "de:hinweis_txt");
    EXPECT_EQ(h.okBtn_txt()->text(), "de:OK");
    int walks = 0;
    Perms::sender()->messageChanged.add([&](const std::string&) { ++walks; });
    // The button and the hint around it both take the tap. The reports arrive when runDue works
    // off what is waiting, so the count is read only after it, and the hint stays visible.
    h.hinweis_btn()->dispatchTap();
    h.dispatchTap();
    runDue();
    EXPECT_EQ(walks, 2);  // each tap walks the (here empty) list once and reports
    EXPECT_TRUE(h.visible());
    EXPECT_TRUE(traced("hinweisBtn_handler"));
    Perms::reset();
}

}  // namespace
}  // namespace mivra
