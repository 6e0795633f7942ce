// The programme help dialog: duration line, help text, picture, buttons and answers.

#include <gtest/gtest.h>

#include "screens/back_shape.h"
#include "screens/dyn_button_sym.h"
#include "screens/hilfe.h"
#include "screens/small_controls.h"
#include "catalogue_fixture.h"

namespace mivra {
namespace {

// The dialog reads what it shows from a programme button, so the tests make buttons with known
// texts, hand them to open and look at the fields, the trace and the answers in sent.
class HilfeTest : public test::CatalogueScreensTest {
protected:
    HilfeTest() {
        fillTexts({"Start", "Abbrechen", "Weiter", "DauerInt", "DauerInt_Automatisierung", "läuft_seit", "min"});
        dialog = std::make_shared<hilfe>();
        // The dialog has to be on the stage because tapAt sends its taps through the stage and not
        // to a button directly.
        stage->addChild(dialog);
        dialog->signal.add([this](const std::string& ch, const Value& r) {
            sent.push_back(ch + " " + r.get("key").asText() + " " + r.get("value").asText());
        });
    }
    // Fills the fields the dialog reads. The name goes into the label and the help text, so a test
    // can tell which button's contents are shown.
    std::shared_ptr<dynButton_sym> button(const std::string& name, const std::string& picture,
                                          const std::string& duration = "20 min") {
        auto b = std::make_shared<dynButton_sym>();
        b->setName(name);
        b->setBackcolor(0x2F6F8F);
        b->hilfeText = "<p>Hilfe zu <b>" + name + "</b></p>";
        b->hilfeLabelText = "Label " + name;
        b->hilfeURLString = picture;
        b->hilfeDauerString_txt = duration;
        return b;
    }
    // The flags and the table come before setHilfeGivenMC, because that call puts the duration
    // line together from them. The seconds are the time already run and matter only with the play
    // flag.
    void open(const std::shared_ptr<dynButton_sym>& b, double seconds = 0, bool autoFlag = false,
              bool play = false) {
        dialog->setAutoFlag(autoFlag);
        dialog->setPlayFlag(play);
        dialog->setVisible(true);
        dialog->setErrorStrings(&texts);
        dialog->setHilfeGivenMC(b, seconds);
    }
    // Gives null both when there is no sprite and when its first child is not a picture. The tests
    // use this to see that the area is empty.
    std::shared_ptr<Picture> shownPicture() const {
        auto sprite = dialog->hilfeBildback_mc()->child<Sprite>("hilfeSprite");
        return sprite ? std::dynamic_pointer_cast<Picture>(sprite->getChildAt(0)) : nullptr;
    }
    // Presses and lets go at the centre of the object's bounds through the stage. The tap reaches
    // whatever is visible and uppermost there, which need not be the object passed in.
    void tapAt(const std::shared_ptr<DisplayObject>& o) {
        const auto r = o->bounds();
        stage->pointerDown(r.center().x(), r.center().y());
        stage->pointerUp(r.center().x(), r.center().y());
    }
    std::shared_ptr<hilfe> dialog;
    std::vector<std::string> sent;
};

TEST_F(HilfeTest, DurationLineForPlannedAutomatedAndRunningProgrammes) {
    struct Row { const char* duration; double seconds; bool autoFlag, play; const char* line; };
    // Only the exact text "0 min" turns into the infinity sign; "0 Min." is shown as it is. A
    // running programme shows the elapsed time rounded to whole minutes: 89 / 60 = 1.48 gives 1
    // and 90 / 60 = 1.5 gives 2. The play flag wins over the automation flag, as the last row
    // shows.
    const Row rows[] = {
        {"0 min", 0, false, false, "de:DauerInt \u221E min"},
        {"0 Min.", 0, false, false, "de:DauerInt 0 Min."},
        {"20 min", 0, false, false, "de:DauerInt 20 min"},
        {"20 min", 0, true, false, "de:DauerInt_Automatisierung 20 min"},
        {"20 min", 89, false, true, "de:läuft_seit 1 de:min"},
        {"20 min", 90, false, true, "de:läuft_seit 2 de:min"},
        {"20 min", 90, true, true, "de:läuft_seit 2 de:min"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        open(button("schlaf_mc", "schlaf.png", r.duration), r.seconds, r.autoFlag, r.play);
        EXPECT_EQ(dialog->hilfeDauer_txt()->text(), r.line);
        EXPECT_EQ(dialog->hilfeDauer_txt()->getTextFormat().size, 19);
    }
}

TEST_F(HilfeTest, FillShowsNameTextColourAndPicture) {
    EXPECT_FALSE(std::make_shared<hilfe>()->visible());
    open(button("schlaf_mc", "schlaf.png"));
    EXPECT_EQ(dialog->hilfe_lbl()->text(), "Label schlaf_mc");
    EXPECT_EQ(dialog->hilfe_lbl()->getTextFormat().font, "Avenir_Next_Medium");
    EXPECT_EQ(dialog->hilfeText_ta()->text(), "Hilfe zu schlaf_mc");
    EXPECT_FALSE(dialog->hilfeText_ta()->selectable());
    // The fade at the edge of the text belongs to scrolling: it is visible exactly when the text
    // is too long for its area.
    EXPECT_EQ(dialog->blende_mc()->visible(), dialog->test_sc()->enabled());
    EXPECT_EQ(dialog->OK_btn()->label()->text(), "de:Start");
    EXPECT_EQ(dialog->NO_btn()->label()->text(), "de:Abbrechen");
    EXPECT_EQ(dialog->weiterWeiss_btn()->label()->text(), "de:Weiter");
    ASSERT_EQ(dialog->hilfeBack_mc()->numChildren(), 1);
    auto shape = std::dynamic_pointer_cast<BackShape>(dialog->hilfeBack_mc()->getChildAt(0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->graphics().commands()[0].color, 0x2F6F8Fu);
    EXPECT_TRUE(traced("urlstring: Hilfe/schlaf.png"));
    // The path is traced at once, but the picture arrives only later, so the clock must move
    // before it can be found.
    advance(50);
    auto pic = shownPicture();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->path(), "Hilfe/schlaf.png");
    EXPECT_DOUBLE_EQ(pic->width(), 315);
    EXPECT_DOUBLE_EQ(pic->height(), 315);
    EXPECT_EQ(pic->x(), 82);
    EXPECT_EQ(pic->y(), 2);
}

TEST_F(HilfeTest, LongHelpTextOverflowsWithFadeAndLoadsNothing) {
    auto b = button("knie_mc", "knie.png");
    std::string html;
    // Forty paragraphs are more than the area holds, so scrolling and the fade must both come on.
    // The picture tag behind them must not leave its address in the text.
    for (int i = 0; i < 40; ++i) html += "<p>Zeile " + std::to_string(i) + "</p>";
    b->hilfeText = html + "<img src=\"http://example.org/track.png\">";
    open(b);
    EXPECT_TRUE(dialog->test_sc()->enabled());
    EXPECT_TRUE(dialog->blende_mc()->visible());
    EXPECT_EQ(dialog->hilfeText_ta()->text().find("example.org"), std::string::npos);
}

TEST_F(HilfeTest, FillingTwiceLeavesOneBackgroundAndOnePicture) {
    open(button("schlaf_mc", "schlaf.png"));
    advance(50);
    // The first picture has finished loading here, so the second fill has to take away a picture
    // and a background that are already on display.
    open(button("knie_mc", "knie.png"));
    advance(50);
    EXPECT_EQ(dialog->hilfeBack_mc()->numChildren(), 1);
    EXPECT_EQ(dialog->hilfeBildback_mc()->numChildren(), 1);
    EXPECT_EQ(shownPicture()->path(), "Hilfe/knie.png");
}

TEST_F(HilfeTest, ANewerFillSupersedesAPendingPicture) {
    open(button("schlaf_mc", "schlaf.png"));
    // The first load is still under way. Its result must not appear later over or beside the
    // picture of the second button.
    open(button("knie_mc", "knie.png"));  // before the first picture has loaded
    advance(50);
    ASSERT_NE(shownPicture(), nullptr);
    EXPECT_EQ(shownPicture()->path(), "Hilfe/knie.png");
    EXPECT_EQ(dialog->hilfeBildback_mc()->numChildren(), 1);
}

TEST_F(HilfeTest, MissingOrUnsafePictureLeavesTheAreaEmpty) {
    // A picture is shown first, so that the empty area afterwards proves that the old one was
    // removed and not merely that nothing was loaded.
    open(button("schlaf_mc", "schlaf.png"));
    advance(50);
    open(button("knie_mc", "fehlt.png"));
    advance(50);
    EXPECT_EQ(shownPicture(), nullptr);
    EXPECT_FALSE(traced("picture name refused"));  // a missing picture is no refusal
    // A name that is a path is refused before loading begins, so no picture is pending. The
    // missing file above is different: it is tried and simply does not arrive.
    open(button("knie_mc", "../progs.xml"));
    EXPECT_EQ(dialog->pendingPicture(), nullptr);
    EXPECT_TRUE(traced("picture name refused: ../progs.xml"));
    advance(50);
    EXPECT_EQ(shownPicture(), nullptr);
}

TEST_F(HilfeTest, ButtonSetsAndTheirAnswers) {
    open(button("schlaf_mc", "schlaf.png"));
    dialog->setButtonsWeiter(false);
    EXPECT_TRUE(dialog->OK_btn()->visible() && dialog->NO_btn()->visible());
    EXPECT_FALSE(dialog->weiterWeiss_btn()->visible());
    EXPECT_TRUE(dialog->NOoben_btn()->visible());
    tapAt(dialog->OK_btn());
    EXPECT_FALSE(dialog->visible());
    // An answer hides the dialog, and a hidden dialog takes no taps from the stage, so it is shown
    // again before the next one.
    dialog->setVisible(true);
    tapAt(dialog->NO_btn());
    dialog->setVisible(true);
    tapAt(dialog->NOoben_btn());
    // The two ways of refusing give the same answer with the programme's name added, while the
    // start answer comes without a name.
    EXPECT_EQ(sent, (std::vector<std::string>{"hilfe BUTTONCLICKED Hilfe_OK", "hilfe BUTTONCLICKED Hilfe_NO schlaf_mc",
                                              "hilfe BUTTONCLICKED Hilfe_NO schlaf_mc"}));
    EXPECT_TRUE(traced("NOoben_btn schlaf_mc"));

    sent.clear();
    dialog->setVisible(true);
    dialog->setButtonsWeiter(true);
    EXPECT_FALSE(dialog->OK_btn()->visible());
    // The hidden button still has bounds, and they give the place to tap. Weiter lies in the same
    // spot, so the two sets must never be visible together.
    tapAt(dialog->OK_btn());  // Start is hidden: the tap lands on Weiter
    EXPECT_EQ(sent, (std::vector<std::string>{"hilfe BUTTONCLICKED Hilfe_Weiter"}));

    sent.clear();
    dialog->setVisible(true);
    // After this call neither Start nor Weiter answers at that place, and only the cancel button
    // remains for the user.
    dialog->setNoButton();
    tapAt(dialog->OK_btn());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(dialog->NO_btn()->visible());
}

}  // namespace
}  // namespace mivra
