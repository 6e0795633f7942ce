// Clips: frames by number and label, frame scripts, the first-frame hook and the tick order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/clip.h"
#include "runtime/display/display_events.h"
#include "runtime/display/stage.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using DisplayClipTest = test::VirtualClockTest;

// A button-like clip: frame 1 "disabled", frame 2 "enabled", frames 3..5 an animation from "start".
class StateClip : public Clip {
public:
    explicit StateClip(std::vector<std::string>& log) : Clip(5), log_(log) {
        addFrameLabel("disabled", 1);
        addFrameLabel("enabled", 2);
        addFrameLabel("start", 3);
        log_.push_back("constructor");
        addEventListener(DisplayEvent::ADDED_TO_STAGE, [this](Event&) { log_.push_back("addedToStage"); });
        addEventListener(DisplayEvent::ENTER_FRAME, [this](Event&) { log_.push_back("enterFrame"); });
        setFirstFrameHook([this] { log_.push_back("firstFrame@" + std::to_string(currentFrame())); });
        addFrameScript(1, [this] { log_.push_back("script1"); });
    }
    std::vector<int> shown;

protected:
    void showFrame(int frame) override { shown.push_back(frame); }

private:
    std::vector<std::string>& log_;
};

TEST_F(DisplayClipTest, FramesByNumberAndLabel) {
    std::vector<std::string> log;
    StateClip c(log);
    EXPECT_EQ(c.currentFrame(), 1);
    EXPECT_EQ(c.currentLabel(), "disabled");
    EXPECT_TRUE(c.gotoAndStop("enabled"));
    EXPECT_EQ(c.currentFrame(), 2);
    EXPECT_EQ(c.currentFrameLabel(), "enabled");
    EXPECT_TRUE(c.gotoAndStop(4));
    EXPECT_EQ(c.currentLabel(), "start");   // the nearest label before
    EXPECT_EQ(c.currentFrameLabel(), "");  // none on frame 4 itself
    EXPECT_FALSE(c.gotoAndStop("nope"));
    EXPECT_FALSE(c.gotoAndStop(6));
    EXPECT_FALSE(c.gotoAndStop(0));
    EXPECT_EQ(c.currentFrame(), 4);
    EXPECT_EQ(c.totalFrames(), 5);
    EXPECT_TRUE(c.gotoAndStop(4));  // the same frame: shown once only
    EXPECT_EQ(c.shown, (std::vector<int>{2, 4}));
}

TEST_F(DisplayClipTest, TheFirstFrameComesOnTheTickAfterJoiningTheStage) {
    std::vector<std::string> log;
    auto stage = Stage::create();
    auto c = std::make_shared<StateClip>(log);
    stage->addChild(c);
    log.push_back("added");
    stage->tick();
    stage->tick();
    EXPECT_EQ(log, (std::vector<std::string>{"constructor", "addedToStage", "added", "enterFrame", "firstFrame@1",
                                             "script1", "enterFrame"}));
    EXPECT_TRUE(c->hadFirstFrame());
}

TEST_F(DisplayClipTest, AClipOffTheStageWaitsForItsFirstFrameAndAGotoFirstSkipsScriptOne) {
    std::vector<std::string> log;
    auto stage = Stage::create();
    auto c = std::make_shared<StateClip>(log);
    c->gotoAndStop("enabled");  // as a constructor that shows a state would
    stage->tick();
    EXPECT_FALSE(c->hadFirstFrame());
    stage->addChild(c);
    stage->tick();
    EXPECT_EQ(log.back(), "firstFrame@2");  // frame 1's script does not run: the clip is not on it
}

TEST_F(DisplayClipTest, PlayingClipsAdvanceOnTheStageTickAndWrap) {
    std::vector<std::string> log;
    auto stage = Stage::create();
    auto c = std::make_shared<StateClip>(log);
    stage->addChild(c);
    stage->start();
    c->gotoAndPlay("start");
    // 30 frames a second on the virtual clock: the first tick brings the first frame,
    // the next ones move 3 -> 4 -> 5 -> 1 (script 1 again) -> 2.
    advance(1000.0 / 30 * 5 + 1);
    EXPECT_EQ(c->shown, (std::vector<int>{3, 4, 5, 1, 2}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "script1"), 1);  // entering frame 1 by playing runs it
    c->stop();
    const int tickBefore = stage->tickCount();
    advance(100);
    EXPECT_GT(stage->tickCount(), tickBefore);
    EXPECT_EQ(c->currentFrame(), 2);
    stage->stop();
}

}  // namespace
}  // namespace mivra
