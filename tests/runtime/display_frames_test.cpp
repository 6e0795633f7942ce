// Frames on demand: the stage ticks only while something moves, and the view of a
// window redraws only after work ran and reports only the area that changed.
#include <QPainter>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/clip.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/render.h"
#include "runtime/display/stage.h"
#include "runtime/display/tween.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

constexpr double kFrame = 1000.0 / Stage::kDefaultFrameRate;

class DisplayFramesTest : public test::VirtualClockTest {
protected:
    DisplayFramesTest() {
        box->graphics().beginFill(0x0F766E);
        box->graphics().drawRect(0, 0, 40, 40);
        box->graphics().endFill();
        box->setPosition(20, 20);
        stage->addChild(box);
        stage->addChild(clip);
        view.setSize(QSize(240, 400));
        view.onRedrawn = [this](const QRect& r) { areas.push_back(r); };
        stage->start();
        advance(1000);  // the clip's first frame, the first picture
    }

    // Ticks and repaints over ms of virtual time.
    std::pair<int, int> during(double ms) {
        const int ticks = stage->tickCount(), repaints = view.repaints();
        advance(ms);
        return {stage->tickCount() - ticks, view.repaints() - repaints};
    }

    std::shared_ptr<Stage> stage = Stage::create();
    std::shared_ptr<Sprite> box = std::make_shared<Sprite>();
    std::shared_ptr<Clip> clip = std::make_shared<Clip>(3);
    render::StageView view{stage, loop};
    std::vector<QRect> areas;
};

TEST_F(DisplayFramesTest, AStillScreenCostsNoTicksNoRedrawsAndNoWaitingTasks) {
    EXPECT_TRUE(clip->hadFirstFrame());
    EXPECT_EQ(areas.size(), 1u);  // the first frame, whole
    EXPECT_EQ(areas.front(), QRect(0, 0, 240, 400));
    EXPECT_FALSE(stage->ticking());
    EXPECT_EQ(during(20000), std::make_pair(0, 0));
    EXPECT_EQ(loop.pending(), 0u);
}

TEST_F(DisplayFramesTest, ATweenTicksAndRepaintsOnlyTheAreaItMoves) {
    Tween t(box, Tween::Property::X, Easing::linear, 20, 120, 500);
    areas.clear();
    const auto [ticks, repaints] = during(500);
    EXPECT_GE(ticks, 10);
    EXPECT_GE(repaints, 10);
    // The box moves along y 20..60 on the stage: 10..30 at half scale.
    for (const QRect& r : areas) {
        EXPECT_LT(r.width(), 240);
        EXPECT_GE(r.top(), 8);
        EXPECT_LE(r.bottom(), 32);
    }
    EXPECT_FALSE(t.running());
    advance(2 * kFrame);  // the last step's picture and the tick that finds nothing to do
    EXPECT_EQ(during(5000), std::make_pair(0, 0));
}

TEST_F(DisplayFramesTest, WhatNeedsFramesWakesTheStageAndTicksStopWhenItEnds) {
    // A playing clip ticks until it stops.
    clip->gotoAndPlay(2);
    EXPECT_GT(during(500).first, 10);
    clip->stop();
    advance(kFrame);
    EXPECT_EQ(during(1000).first, 0);

    // An "enterFrame" listener ticks until it goes.
    int frames = 0;
    const ListenerId id = box->addEventListener(DisplayEvent::ENTER_FRAME, [&](Event&) { ++frames; });
    advance(1000);
    EXPECT_GT(frames, 10);
    box->removeEventListener(id);
    advance(kFrame);
    EXPECT_EQ(during(1000).first, 0);

    // A clip that joins wants its first frame, and gets it without a wake-up after.
    auto late = std::make_shared<Clip>(2);
    box->addChild(late);
    advance(kFrame);
    EXPECT_TRUE(late->hadFirstFrame());
    EXPECT_EQ(during(1000).first, 0);

    // A stopped stage stays stopped.
    stage->stop();
    clip->play();
    EXPECT_EQ(during(1000).first, 0);
}

TEST_F(DisplayFramesTest, AChangeMadeByATaskIsDrawnOnceAndAHiddenViewDrawsNothing) {
    loop.schedule(100, [this] { box->setAlpha(0.5); });
    loop.schedule(110, [this] { box->setAlpha(0.5); });  // nothing new to see
    EXPECT_EQ(during(1000), std::make_pair(0, 1));
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_TRUE(QRect(8, 8, 24, 24).contains(areas.back()));

    view.setShown(false);
    loop.schedule(100, [this] { box->setX(200); });
    EXPECT_EQ(during(1000).second, 0);
    view.setShown(true);
    advance(kFrame);
    EXPECT_EQ(areas.back(), QRect(0, 0, 240, 400));  // shown again: the whole frame
}

TEST(ChangedAreaTest, BoundsOfTheDifferingPixels) {
    QImage a(20, 10, QImage::Format_ARGB32_Premultiplied);
    a.fill(Qt::white);
    QImage b = a.copy();
    EXPECT_TRUE(render::changedArea(a, b).isEmpty());
    b.setPixel(3, 7, qRgb(0, 0, 0));
    EXPECT_EQ(render::changedArea(a, b), QRect(3, 7, 1, 1));
    b.setPixel(17, 2, qRgb(0, 0, 0));
    EXPECT_EQ(render::changedArea(a, b), QRect(QPoint(3, 2), QPoint(17, 7)));
    EXPECT_EQ(render::changedArea(a, QImage(5, 5, QImage::Format_ARGB32_Premultiplied)), QRect(0, 0, 5, 5));
}

}  // namespace
}  // namespace mivra
