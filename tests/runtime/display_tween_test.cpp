// Tweens on the loop: easing ends, end values, yoyo, a target that goes away.
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/graphics.h"
#include "runtime/display/tween.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using DisplayTweenTest = test::VirtualClockTest;

TEST_F(DisplayTweenTest, EveryEasingStartsAtZeroAndEndsAtOne) {
    for (Easing::Function f : {Easing::linear, Easing::quadIn, Easing::quadOut, Easing::quadInOut, Easing::quintIn,
                               Easing::quintOut, Easing::quintInOut, Easing::bounceIn, Easing::bounceOut,
                               Easing::bounceInOut}) {
        // Tweens rely on these ends: a curve that missed 0 or 1 would make the value jump at the
        // start or stop short of its target.
        EXPECT_NEAR(f(0), 0, 1e-12);
        EXPECT_NEAR(f(1), 1, 1e-12);
    }
    EXPECT_DOUBLE_EQ(Easing::quadIn(0.5), 0.25);
    EXPECT_DOUBLE_EQ(Easing::quintIn(0.5), 0.03125);
    EXPECT_NEAR(Easing::bounceOut(1 / 2.75), 1, 1e-12);  // the first bounce touches the floor
}

TEST_F(DisplayTweenTest, RunsOnTheLoopAndLandsOnTheEndValues) {
    auto s = std::make_shared<Sprite>();
    // The width tween needs drawn content, because setting the width of an empty sprite changes
    // nothing.
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 100, 40);
    Tween x(s, Tween::Property::X, Easing::quadIn, 10, 110, 1000);
    Tween w(s, Tween::Property::Width, Easing::linear, 100, 200, 500);
    Tween a(s, Tween::Property::Alpha, Easing::quintOut, 1, 0, 300);
    std::vector<bool> ends;
    x.finished.add([&](bool forward) { ends.push_back(forward); });
    EXPECT_DOUBLE_EQ(s->x(), 10);  // the start value at once
    // Half of x's run but past the end of the other two. quadIn(0.5) is 0.25, so x stands near 10
    // + 100 * 0.25 = 35, below the linear 60.
    advance(500);
    EXPECT_GT(s->x(), 10);
    EXPECT_LT(s->x(), 60);  // quadratic ease-in: behind the linear middle
    EXPECT_DOUBLE_EQ(s->width(), 200);
    EXPECT_FALSE(w.running());
    EXPECT_EQ(s->alpha(), 0.0);
    // The clock is now at 1100, beyond the 1000 of the run, yet x must stop exactly at 110 and
    // report its end once.
    advance(600);
    EXPECT_DOUBLE_EQ(s->x(), 110);
    EXPECT_FALSE(x.running());
    EXPECT_EQ(ends, (std::vector<bool>{true}));
}

TEST_F(DisplayTweenTest, YoyoPlaysBackAndForthUntilStopped) {
    auto s = std::make_shared<Sprite>();
    Tween t(s, Tween::Property::ScaleX, Easing::quadIn, 1, 1.5, 300);
    t.setYoyo(true);
    std::vector<bool> ends;
    t.finished.add([&](bool forward) { ends.push_back(forward); });
    // The extra 10 carries the clock past the end of the first leg, and the later advances of 300
    // each cross one more turn. The flag tells the legs apart: true on reaching 1.5, false on
    // coming back to 1.
    advance(310);
    EXPECT_DOUBLE_EQ(s->scaleX(), 1.5);
    advance(300);
    EXPECT_DOUBLE_EQ(s->scaleX(), 1);
    advance(300);
    EXPECT_EQ(ends, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(t.running());
    t.stop();
    // Stopping leaves the value where it is, in the middle of a leg, rather than sending it to
    // either end.
    const double stood = s->scaleX();
    advance(1000);
    EXPECT_EQ(s->scaleX(), stood);
}

TEST_F(DisplayTweenTest, ContinueToStartsANewRunFromWhereTheValueStands) {
    auto s = std::make_shared<Sprite>();
    Tween t(s, Tween::Property::Y, Easing::quadOut, 0, 100, 400);
    advance(200);
    const double midway = s->y();
    EXPECT_GT(midway, 50);  // ease-out: ahead of linear
    t.continueTo(-50, 400);
    // The new run begins at the value reached, so the object does not jump. Its 400 count from
    // this call, which is why 410 more is enough to land on -50.
    EXPECT_EQ(t.begin(), midway);
    advance(410);
    EXPECT_DOUBLE_EQ(s->y(), -50);
}

TEST_F(DisplayTweenTest, ATweenOfAnObjectThatIsGoneStops) {
    auto s = std::make_shared<Sprite>();
    Tween t(s, Tween::Property::Rotation, Easing::linear, 0, 90, 1000);
    // Drops the only strong reference the test has. The clock then moves just 100 of 1000, so the
    // tween can have stopped only because its target is gone.
    s.reset();
    advance(100);
    EXPECT_FALSE(t.running());
}

TEST_F(DisplayTweenTest, AListenerMayDropTheTweenWhileItSteps) {
    // A screen that replaces its tween from a step or at the end of a run.
    auto s = std::make_shared<Sprite>();
    for (bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "finished" : "changed");
        auto t = std::make_unique<Tween>(s, Tween::Property::X, Easing::linear, 0, 10, 100);
        // The listener destroys the tween that is calling it, along with the signal it was added
        // to. After raising either signal, a step must not touch the tween's members unless it
        // knows the tween still exists.
        if (atTheEnd) t->finished.add([&t](bool) { t.reset(); });
        else t->changed.add([&t](double) { t.reset(); });
        advance(200);
        EXPECT_EQ(t, nullptr);
    }
}

}  // namespace
}  // namespace mivra
