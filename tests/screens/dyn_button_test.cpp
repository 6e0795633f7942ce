// The programme button: release, enabling, greying, the tap's dimming, the move to the
// middle with its pulse, and the icon holder.

#include <gtest/gtest.h>

#include "screens/dauer.h"
#include "screens/dyn_button_sym.h"
#include "screens/icons.h"
#include "screens/small_controls.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// The tests drive one button through its states and read the result from alpha, frame label, disc
// colour, place and width. Time moves only through advance, so the pulse can be checked at chosen
// moments.
class DynButtonTest : public test::ScreensTest {
protected:
    // Name, place and size are set before init because init records the place and scale as the
    // resting state, to which disableButtonAni and disableMC later return the button.
    std::shared_ptr<dynButton_sym> makeButton(const std::string& file = "schlaf_mc") {
        auto b = std::make_shared<dynButton_sym>();
        b->setName("schlaf_mc");
        b->setPosition(60, 140);
        b->setWidth(120);
        b->setHeight(120);
        b->init(file, 2);
        stage->addChild(b);
        return b;
    }
    // Hands the tap to the button directly instead of sending a pointer through the stage, so the
    // button's own state decides what happens and not what lies on top of it.
    void tap(designButton& b) { b.dispatchTap(); }
};

TEST_F(DynButtonTest, InitKeepsPageRestingPlaceAndMiddle) {
    auto b = makeButton();
    EXPECT_EQ(b->getSeite(), 2);
    EXPECT_EQ(b->anyTime, 0.25);
    EXPECT_TRUE(b->isClickable);
    EXPECT_EQ(b->X_ur, 60);
    EXPECT_EQ(b->Y_ur, 140);
    EXPECT_DOUBLE_EQ(b->X_scale_ur, 120 / designButton::kSize);
    // The button grows by half when it runs: 120 becomes 180, which leaves 300 of the 480 units,
    // so its left edge goes to 150.
    EXPECT_DOUBLE_EQ(b->Xmiddle, (480 - 120 * 1.5) / 2);
    EXPECT_TRUE(b->hasStatus);
    EXPECT_EQ(b->iconLoad_mc()->iconClass(), "schlaf_sym");
    // After init the button is greyed and labelled disabled, whatever happens later. Its grey is
    // also what getBackcolor gives until a colour is set.
    EXPECT_EQ(b->currentLabel(), "disabled");
    EXPECT_EQ(b->getBackcolor(), 0xC0C0C0u);
}

TEST_F(DynButtonTest, EnableShowsReleasedButtonsAndHidesOthers) {
    auto b = makeButton();
    // The colour can be set while the button is still disabled. It reaches the disc only when a
    // released button is enabled.
    b->setBackcolor(0x0F766E);
    b->enableButton();
    EXPECT_EQ(b->alpha(), 0);  // never released
    tap(*b);
    EXPECT_EQ(b->alpha(), 0);

    b->setFree();
    EXPECT_TRUE(b->getFree());
    b->enableButton();
    EXPECT_EQ(b->alpha(), 1);
    EXPECT_EQ(b->currentLabel(), "enabled");
    EXPECT_EQ(b->back_mc()->disc()->colorTint(), 0x0F766Eu);
    tap(*b);
    // A tap dims the button. The expected number goes through storedAlpha so that it is compared
    // as the display object keeps it and not as the plain literal.
    EXPECT_EQ(b->alpha(), DisplayObject::storedAlpha(0.4));
    EXPECT_TRUE(traced("schlaf_mc clicked"));
    // The pair of calls brings the dimmed button back to full alpha and leaves no pending state
    // behind.
    b->pendingON();
    b->pendingOFF();
    EXPECT_EQ(b->alpha(), 1);
    EXPECT_FALSE(b->isPending);

    b->clickableFalse();
    tap(*b);
    EXPECT_EQ(b->alpha(), 1);
}

TEST_F(DynButtonTest, RunningButtonMovesToTheMiddleAndPulsesOnce) {
    auto b = makeButton();
    b->setFree();
    b->enableButtonAni();
    // The second call while the pulse runs must change nothing. A second move or a second pulse on
    // top would break the place, the peak width or the resting width checked below.
    b->enableButtonAni();
    EXPECT_TRUE(b->aktiv);
    EXPECT_EQ(b->y(), 90);
    const double w = 1.5 * designButton::kSize;
    // Over a few beats the button grows by 5 % about its centre and shrinks back, again and again.
    double maxW = 0, minW = 1e9, xAtMax = 0;
    int turns = 0;
    double last = b->width();
    bool rising = true;
    for (int ms = 0; ms < 1200; ++ms) {
        advance(1);
        const double now = b->width();
        if (now > maxW) { maxW = now; xAtMax = b->x(); }
        minW = std::min(minW, now);
        // A turn counts only when the width really goes against the current direction. Equal
        // readings are ignored, since the pulse moves in steps of 1/30 s and most samples taken at
        // 1 ms see no change.
        if ((rising && now < last) || (!rising && now > last)) { rising = !rising; ++turns; }
        last = now;
    }
    EXPECT_NEAR(maxW, w * 1.05, 1e-6);
    // Growing about the centre means that half of the extra 5 % goes to the left, so x at the peak
    // is Xmiddle less 0.025 times the width.
    EXPECT_NEAR(xAtMax, b->Xmiddle - w * 0.05 / 2, 1e-6);
    EXPECT_NEAR(minW, w, 1e-6);
    EXPECT_GE(turns, 3);
    advance(100);
    // Stopping restores the large size and the middle place from wherever the pulse stands, and
    // leaves the button there. Only disableButtonAni takes it back to 60, 140 and a width of 120.
    b->stopButtonAni();
    EXPECT_FALSE(b->aktiv);
    EXPECT_NEAR(b->width(), w, 1e-6);
    EXPECT_EQ(b->x(), b->Xmiddle);
    EXPECT_EQ(b->currentLabel(), "enabled");

    b->disableButtonAni();
    EXPECT_EQ(b->x(), 60);
    EXPECT_EQ(b->y(), 140);
    EXPECT_NEAR(b->width(), 120, 1e-6);
    EXPECT_FALSE(b->isClickable);
    EXPECT_EQ(b->back_mc()->disc()->colorTint(), 0xC0C0C0u);
    EXPECT_EQ(b->getBackcolor(), 0xC0C0C0u);  // no programme colour given yet
}

TEST_F(DynButtonTest, UntilTheProgrammeSetsItsValueABeatLastsHalfASecond) {
    auto b = makeButton();
    b->enableButtonAni();
    const double w = 1.5 * designButton::kSize;
    // The pulse moves in steps of 1/30 s: the peak comes with the first step at or after
    // 0.25 s, the way back ends with the first step at or after 0.5 s.
    advance(240);
    // At 240 ms the last step was the seventh, at 233 ms, so the peak is still ahead. At 270 ms
    // the eighth step, at 267 ms, has passed it.
    EXPECT_LT(b->width(), w * 1.05 - 1e-6);
    advance(30);
    EXPECT_NEAR(b->width(), w * 1.05, 1e-6);
    advance(230);
    EXPECT_GT(b->width(), w + 1e-6);
    advance(40);
    EXPECT_NEAR(b->width(), w, 1e-6);

    b->setAnimate(1);  // the catalogue's value: a half-period of one second
    // The pulse is stopped and started again after setAnimate, so the new half-period applies from
    // its first beat. After 500 ms it is only halfway to the peak.
    b->stopButtonAni();
    b->enableButtonAni();
    advance(500);
    EXPECT_LT(b->width(), w * 1.05 - 1e-6);
}

TEST_F(DynButtonTest, StopWithoutPulseOnlyShowsEnabledAndGreyingKeepsTheColour) {
    auto b = makeButton();
    b->setBackcolor(0x4F6D5A);
    b->setPosition(10, 20);
    // No pulse is running, so the button must stay at 10, 20 and not jump to the middle. disableMC
    // then moves it to 60, the place init recorded, not the one set last.
    b->stopButtonAni();
    EXPECT_EQ(b->x(), 10);
    EXPECT_EQ(b->currentLabel(), "enabled");
    b->disableMC();
    EXPECT_EQ(b->x(), 60);
    EXPECT_EQ(b->getBackcolor(), 0x4F6D5Au);
    b->setFree();
    b->enableButton();
    EXPECT_EQ(b->back_mc()->disc()->colorTint(), 0x4F6D5Au);
}

TEST_F(DynButtonTest, ChildrenTakeTheirSettings) {
    auto b = makeButton();
    // A word filled in without a translation comes back with "de:" in front, which shows that the
    // ring inside the button received the table.
    fillTexts({"min"});
    b->setErrorStrings(&texts);
    b->dauer_mc()->setNull(600);
    EXPECT_EQ(b->dauer_mc()->dauerTxt()->text(), "10 de:min");
    b->setABVisibility(false);
    EXPECT_FALSE(b->ab_mc()->visible());
    b->setABColor("A", "B", 0xFFFFFF, 0x000000, true);
    EXPECT_EQ(b->ab_mc()->B_txt()->getTextFormat().color, 0x000000u);
    b->setLabelText("S");
    EXPECT_EQ(b->label()->text(), "S");
    EXPECT_FALSE(b->exit_mc()->visible());
    b->exit_mc()->setVisible(true);
    std::string value;
    // The exit control starts hidden and is shown before the tap. Its answer carries the name
    // given in makeButton, so a listener can tell which button is meant.
    b->exit_mc()->signal.add([&](const std::string&, const Value& r) { value = r.get("value").asText(); });
    b->exit_mc()->dispatchTap();
    EXPECT_EQ(value, "Exit schlaf_mc");
}

TEST(IconsTest, ClassNameReplacesOnlyTheFirstMc) {
    EXPECT_EQ(icons::classNameFor("schlaf_mc"), "schlaf_sym");
    // The first "_mc" is replaced wherever it stands, not the one at the end, and a name without
    // it comes back unchanged.
    EXPECT_EQ(icons::classNameFor("a_mc_b_mc"), "a_sym_b_mc");
    EXPECT_EQ(icons::classNameFor("plain"), "plain");
}

TEST_F(DynButtonTest, OnlyRegisteredIconSymbolsAreMadeOtherNamesGetTheDefault) {
    struct Row { const char* file; const char* cls; bool fallback; };
    // getIcon returns true for the fallback too, so only usedDefault and iconClass tell a real
    // match from the default. alert_mc leads to alert_sym, which is not among the icon symbols and
    // must not be made here.
    const Row rows[] = {{"knie_mc", "knie_sym", false},
                        {"alert_mc", icons::kDefaultIcon, true},  // names another class
                        {"unbekannt_mc", icons::kDefaultIcon, true},
                        {"", icons::kDefaultIcon, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        // Each row gets a new holder, so the child count of 1 shows that one call adds exactly one
        // icon.
        iconLoad_sym holder;
        EXPECT_TRUE(holder.getIcon(r.file));
        EXPECT_EQ(holder.iconClass(), r.cls);
        EXPECT_EQ(holder.usedDefault(), r.fallback);
        EXPECT_EQ(holder.numChildren(), 1);
    }
    EXPECT_TRUE(traced("no icon symbol alert_sym"));
}

}  // namespace
}  // namespace mivra
