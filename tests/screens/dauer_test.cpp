// The duration ring: minutes left, arc and dot, progress, frequency, current and mask.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "screens/dauer.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Keys and texts as the catalogue leaves them in the table: trimmed.
const std::vector<std::string> kWords = {"min", "Fortschritt", "Hz", "Hz /", "uA", "uA /"};
// Only min and the two uA keys have a text that differs from the key, so expectations such as "15
// Min." and "300 µA" can pass only if the ring looks its words up in the table.
const std::map<std::string, std::string> kGerman = {{"min", "Min."}, {"Fortschritt", "Fortschritt"},
                                                    {"Hz", "Hz"},    {"Hz /", "Hz /"},
                                                    {"uA", "µA"},    {"uA /", "µA /"}};
// Fills the second device's place in one-device calls to setFrequenz and setStrom. It is not the
// same as 0 there: setFrequenz shows "0 Hz" for 0 with NaN, but hides the line for 0 with 0.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The ring gets its word table in the constructor, before a test calls it, because its texts are
// put together from table words and numbers.
class DauerTest : public test::ScreensTest {
protected:
    DauerTest() {
        fillTexts(kWords, "GE", kGerman);
        ring.setErrorStrings(&texts);
    }
    // Counts the LineTo commands drawn under one exact pair of colour and width. A LineStyle
    // command switches the counting on or off until the next one, so the white track of width 4
    // and the coloured arc of width 11 can be counted apart although they share one command list.
    int lineSegments(std::uint32_t color, double width) const {
        int n = 0;
        bool inStyle = false;
        for (const auto& c : ring.arc()->graphics().commands()) {
            if (c.kind == GraphicsCommand::Kind::LineStyle) inStyle = c.color == color && c.args[0] == width;
            if (inStyle && c.kind == GraphicsCommand::Kind::LineTo) ++n;
        }
        return n;
    }
    dauer ring;
};

TEST_F(DauerTest, MinutesLeftAreRoundedUpFromTheElapsedAngle) {
    struct Row { double angle; const char* text; };
    // With 1200 seconds in all, 90 degrees means a quarter is gone, so 900 seconds or 15 minutes
    // are left. One degree is 3.33 seconds, which leaves 19.94 minutes and shows as 20. At zero or
    // below the text is the infinity sign, not the full 20 minutes.
    const Row rows[] = {{90, "15 Min."}, {1, "20 Min."}, {360, "0 Min."}, {0, "\u221E Min."}, {-5, "\u221E Min."}};
    ring.setNullStart(1200);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.angle);
        ring.setDauer(r.angle, 0xFFFFFF, false);
        EXPECT_EQ(ring.dauerTxt()->text(), r.text);
        EXPECT_TRUE(ring.dauerTxt()->visible());
    }
}

TEST_F(DauerTest, ArcHasOneSegmentPerDegreeAndTheDotSitsAtItsEnd) {
    ring.setNullStart(1200);
    ring.setDauer(90, 0x000000, false);
    EXPECT_EQ(lineSegments(0xFFFFFF, 4), 360);  // the white track
    EXPECT_EQ(lineSegments(0x000000, 11), 90);
    ASSERT_TRUE(ring.dot()->visible());
    const auto& dot = ring.dot()->graphics().commands();
    auto circle = std::find_if(dot.begin(), dot.end(),
                               [](const auto& c) { return c.kind == GraphicsCommand::Kind::DrawCircle; });
    ASSERT_NE(circle, dot.end());
    // The dot runs on a circle one unit wider than half the ring's size. Angles start at 12
    // o'clock and go clockwise, so 90 degrees puts it at the centre plus r in x and at the centre
    // in y.
    const double r = dauer::kSize / 2 + 1;
    EXPECT_NEAR(circle->args[0], dauer::kSize / 2 + r, 1e-6);  // 3 o'clock
    EXPECT_NEAR(circle->args[1], dauer::kSize / 2, 1e-6);
    EXPECT_EQ(circle->args[2], 4);

    ring.setDauer(360, 0xBBBBBB, false);
    EXPECT_EQ(lineSegments(0xBBBBBB, 11), 360);
    // The command list is read and searched again because setDauer has drawn the dot anew, and the
    // iterator found for 90 degrees belongs to the earlier drawing.
    const auto& full = ring.dot()->graphics().commands();
    circle = std::find_if(full.begin(), full.end(),
                          [](const auto& c) { return c.kind == GraphicsCommand::Kind::DrawCircle; });
    EXPECT_NEAR(circle->args[0], dauer::kSize / 2, 1e-6);  // back at 12 o'clock
    EXPECT_NEAR(circle->args[1], dauer::kSize / 2 - r, 1e-6);

    // Zero degrees clears the whole arc drawing, white track included, and hides the dot as well.
    ring.setDauer(0, 0xFFFFFF, false);
    EXPECT_TRUE(ring.arc()->graphics().empty());
    EXPECT_FALSE(ring.dot()->visible());
}

TEST_F(DauerTest, AnglesOutsideTheCircleAreHeldToIt) {
    ring.setNullStart(600);
    // 500 is held to 360, so the arc closes exactly once and the time reads zero instead of going
    // negative.
    ring.setDauer(500, 0x808080, false);
    EXPECT_EQ(lineSegments(0x808080, 11), 360);
    EXPECT_EQ(ring.dauerTxt()->text(), "0 Min.");
    // NaN passes through no ordinary range comparison, so it is tested on its own: it has to end
    // up like an angle of zero, with nothing drawn.
    ring.setDauer(NaN, 0x808080, false);
    EXPECT_TRUE(ring.arc()->graphics().empty());

    // The arguments are the seconds left and the total: 900 of 1200 means 300 are gone, a quarter
    // of the circle. Half a second gone is 0.15 degrees and gives 0. With -60 left the sum would
    // be 378 and is held to 360; with 2400 left it would be -360 and is held to 0. A total of 0
    // gives 0 and must not lead to a division.
    EXPECT_EQ(dauer::angleFor(900, 1200), 90);
    EXPECT_EQ(dauer::angleFor(1199.5, 1200), 0);  // cut, not rounded
    EXPECT_EQ(dauer::angleFor(300, 0), 0);        // a programme without end
    EXPECT_EQ(dauer::angleFor(-60, 1200), 360);
    EXPECT_EQ(dauer::angleFor(2400, 1200), 0);
}

TEST_F(DauerTest, StoppedAndStartedStates) {
    // In the stopped state the 90 seconds become 1.5 minutes without the rounding up that setDauer
    // does, and the field is filled while it stays hidden.
    ring.setNull(90);
    EXPECT_EQ(ring.dauerTxt()->text(), "1.5 Min.");
    EXPECT_FALSE(ring.dauerTxt()->visible());
    ring.setLabel("Schlaf");
    EXPECT_EQ(ring.label()->y(), dauer::kLabelStoppedY);
    EXPECT_NEAR(ring.label()->x() + ring.label()->width() / 2, dauer::kSize / 2, 0.5);

    // The colour is given before the start, and setNullStart then shows the mask with it. The same
    // call writes the full time, makes it visible and moves the label from its stopped to its
    // running height.
    ring.setMascColor(0x0F766E, 1);
    ring.setNullStart(1200);
    EXPECT_TRUE(ring.maske_sp()->visible());
    EXPECT_EQ(ring.maske_sp()->colorTint(), 0x0F766Eu);
    EXPECT_EQ(ring.dauerTxt()->text(), "20 Min.");
    EXPECT_TRUE(ring.dauerTxt()->visible());
    EXPECT_EQ(ring.label()->y(), dauer::kLabelRunningY);
    EXPECT_EQ(ring.gesamtDauer(), 1200);
}

TEST_F(DauerTest, MaskCoversTheFirstReadingAndGoesWithTheSecond) {
    // The start shows the mask, the first setDauer leaves it up and the second takes it away. What
    // counts is the number of calls, not the angle.
    ring.setNullStart(1200);
    ring.setDauer(0, 0xFFFFFF, false);
    EXPECT_TRUE(ring.maske_sp()->visible());
    ring.setDauer(1, 0xFFFFFF, false);
    EXPECT_FALSE(ring.maske_sp()->visible());
    // Setting the mask visible again also puts the count back to 0, so the next reading is once
    // more a first one and the mask goes only with the reading after it.
    ring.setMascVisibilty(true);
    EXPECT_EQ(ring.mascVisibilityIndex(), 0);
    ring.setDauer(2, 0xFFFFFF, false);
    EXPECT_TRUE(ring.maske_sp()->visible());
    ring.setDauer(3, 0xFFFFFF, false);
    EXPECT_FALSE(ring.maske_sp()->visible());
}

TEST_F(DauerTest, ProgressIsASignedByteAndHiddenForZeroOrTwoDevices) {
    ring.setNullStart(1200);
    ring.setDauer(10, 0xFFFFFF, false);
    // 200 does not fit a signed byte and wraps to 200 - 256 = -56, which is the number shown.
    ring.setFrequenz(20, NaN, 200, true, false);
    EXPECT_TRUE(ring.fortschrittTxt()->visible());
    EXPECT_EQ(ring.fortschrittTxt()->text(), "-56 % Fortschritt");
    ring.setFrequenz(20, NaN, 0, true, false);
    EXPECT_FALSE(ring.fortschrittTxt()->visible());
    // 50 would be a valid progress, but the last argument says two devices, and that alone hides
    // the line.
    ring.setFrequenz(20, 30, 50, true, true);
    EXPECT_FALSE(ring.fortschrittTxt()->visible());
}

TEST_F(DauerTest, FrequencyLineForOneAndTwoDevices) {
    ring.setNullStart(1200);
    ring.setDauer(10, 0xFFFFFF, false);
    ring.setFrequenz(0, NaN, 0, true, false);
    EXPECT_TRUE(ring.frequenzTxt()->visible());
    EXPECT_EQ(ring.frequenzTxt()->text(), "0 Hz");
    EXPECT_EQ(ring.frequenzTxt()->x(), dauer::kSize / 2 + 5);
    // The time's right edge lies 5 units left of the middle with one device.
    EXPECT_NEAR(ring.dauerTxt()->x() + ring.dauerTxt()->width(), dauer::kSize / 2 - 5, 1e-6);

    // A real 0 for both values hides the line, while the 0 with NaN above shows it.
    ring.setFrequenz(0, 0, 0, true, false);
    EXPECT_FALSE(ring.frequenzTxt()->visible());
    // The fourth argument false hides the line even with values that could be shown.
    ring.setFrequenz(77.6, 1.5, 0, false, false);
    EXPECT_FALSE(ring.frequenzTxt()->visible());

    // The two-device flag goes to setDauer as well as to setFrequenz, so both calls agree on the
    // layout before the long line is written.
    ring.setDauer(10, 0xFFFFFF, true);
    ring.setFrequenz(77.6, 1.5, 0, true, true);
    EXPECT_EQ(ring.frequenzTxt()->text(), "A: 77.6 Hz / B: 1.5 Hz");
    // Hiding also sets both texts back to their zero form, so old numbers cannot reappear when the
    // fields are shown again.
    ring.setFrequenzInvisible();
    EXPECT_FALSE(ring.frequenzTxt()->visible());
    EXPECT_FALSE(ring.fortschrittTxt()->visible());
    EXPECT_EQ(ring.frequenzTxt()->text(), "0 Hz");
    EXPECT_EQ(ring.fortschrittTxt()->text(), "0");
}

TEST_F(DauerTest, CurrentLineShowsOnlyWhenAsked) {
    ring.setNullStart(1200);
    ring.setDauer(10, 0xFFFFFF, false);
    EXPECT_TRUE(ring.stromTxt()->visible());  // until setStrom decides
    // The third argument decides whether the line is wanted: 300 stays hidden here because it is
    // false. Further down it is true, yet two zeros still hide the line.
    ring.setStrom(300, NaN, false, false);
    EXPECT_FALSE(ring.stromTxt()->visible());
    ring.setStrom(300, 250, true, true);
    EXPECT_EQ(ring.stromTxt()->text(), "A: 300 µA / B: 250 µA");
    ring.setStrom(0, 0, true, false);
    EXPECT_FALSE(ring.stromTxt()->visible());
    ring.setStromInvisible();
    EXPECT_EQ(ring.stromTxt()->text(), "0 µA");
}

}  // namespace
}  // namespace mivra
