// The intensity control: the value text, the disc, dimming on a tap and brightening.

#include <gtest/gtest.h>

#include "runtime/display/display_object.h"
#include "screens/intensitaet.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Drives the intensity control through its value setter, its reset and its two tap areas, and
// records each request it sends. A tap only dims the control and emits a signal; the shown value
// changes when setIntensitaet answers. Brightening has two paths: a new value does it at once, and
// the end of a disc animation does it for a tap left unanswered. The disc moves over time, so the
// tests advance the clock before they measure it.
class IntensitaetTest : public test::ScreensTest {
protected:
    IntensitaetTest() {
        stage->addChild(control);
        // The channel and key are checked on each signal, so the tests themselves need to compare
        // only the collected values.
        control->signal.add([this](const std::string& channel, const Value& v) {
            EXPECT_EQ(channel, "intensitaet");
            EXPECT_EQ(v.get("key").asText(), "INTENSITAET");
            sent.push_back(v.get("value").asText());
        });
    }
    double disc() const { return control->backIntensitaet_mc()->scaleX(); }
    // Uses the alpha as a display object stores it, since reading back 0.4 need not give exactly
    // 0.4.
    static double dimmed() { return DisplayObject::storedAlpha(0.4); }

    std::shared_ptr<intensitaet> control = std::make_shared<intensitaet>();
    std::vector<std::string> sent;
};

TEST_F(IntensitaetTest, ValuesShowAsPercentAndSizeTheDiscWithoutLimit) {
    struct Case { double value; const char* text; double scale; };
    // The scale is the value divided by 100: 77.5 gives 0.775, and 130 gives 1.3 because nothing
    // caps it at full size.
    const Case cases[] = {{20, "20 %", 0.2}, {77.5, "77.5 %", 0.775}, {0, "0 %", 0}, {130, "130 %", 1.3}};
    EXPECT_EQ(control->intensitaet_txt()->text(), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        control->setIntensitaet(c.value);
        EXPECT_EQ(control->intensitaet_txt()->text(), c.text);
        EXPECT_EQ(control->intensitaetsBetrag(), c.value);
        // Lets the disc finish; the text and the amount above are already right without any time
        // passing.
        advance(1000);
        EXPECT_DOUBLE_EQ(disc(), c.scale);
        EXPECT_DOUBLE_EQ(control->backIntensitaet_mc()->scaleY(), c.scale);
    }
    control->reset();
    // Reset empties the text, whereas setting the value 0 shows "0 %".
    EXPECT_EQ(control->intensitaet_txt()->text(), "");
    EXPECT_EQ(control->intensitaetsBetrag(), 0);
    advance(1000);
    EXPECT_DOUBLE_EQ(disc(), 0);
}

TEST_F(IntensitaetTest, ATapDimsAndAsksEachTime) {
    control->minus_mc()->dispatchTap();
    EXPECT_EQ(control->alpha(), dimmed());
    EXPECT_TRUE(traced("Minus gedrückt!"));
    control->plus_mc()->dispatchTap();
    control->plus_mc()->dispatchTap();
    EXPECT_TRUE(traced("Plus gedrückt!"));
    EXPECT_EQ(sent, (std::vector<std::string>{"Minus", "Plus", "Plus"}));
    // No disc animation is running here, so time alone must not brighten the control.
    advance(5000);
    EXPECT_EQ(control->alpha(), dimmed());  // nobody answered
    control->setIntensitaet(40);
    EXPECT_EQ(control->alpha(), 1);  // at once
}

TEST_F(IntensitaetTest, TheEndOfADiscAnimationBrightensAnUnansweredTap) {
    control->setIntensitaet(50);
    advance(300);
    control->plus_mc()->dispatchTap();  // during the animation
    EXPECT_EQ(control->alpha(), dimmed());
    // 300 + 800 = 1100 in total, past the end of the animation that began before the tap.
    advance(800);
    EXPECT_FALSE(control->animating());
    EXPECT_EQ(control->alpha(), 1);

    control->minus_mc()->dispatchTap();
    // Reset starts a shrinking animation from the disc left at 0.5, and it is the end of that
    // animation that brightens.
    control->reset();
    EXPECT_EQ(control->alpha(), dimmed());  // reset brightens only when its disc has shrunk
    advance(1000);
    EXPECT_EQ(control->alpha(), 1);
}

}  // namespace
}  // namespace mivra
