// Swipes recognised from pointer strokes and the soft keyboard's close on a single-line
// input field.
#include <gtest/gtest.h>

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

// Shared setup for the stroke and keyboard tests. Listeners append to one log, so a test compares
// both what was heard and in which order.
class GestureKeyboardTest : public test::VirtualClockTest {
protected:
    // The pad gives strokes something to hit. Swipes are heard on the stage and clicks on the pad,
    // so an exact log comparison also shows that a recognised swipe brings no click with it. stage
    // and pad are initialised where they are declared, so they exist before this body runs.
    GestureKeyboardTest() {
        pad->graphics().beginFill(0x0F766E);
        pad->graphics().drawRect(0, 0, 480, 800);
        pad->graphics().endFill();
        stage->addChild(pad);
        stage->addEventListener(GestureEvent::SWIPE, [this](Event& e) {
            auto& g = static_cast<GestureEvent&>(e);
            log.push_back("swipe " + std::to_string(g.offsetX) + " " + std::to_string(g.offsetY));
        });
        pad->addEventListener(MouseEvent::CLICK, [this](Event&) { log.push_back("tap"); });
    }
    // ms is the duration of the whole stroke, with the only move event halfway in time and
    // distance: from x 100 to 300 in 200 ms, the move comes at x 200 after 100 ms and the release
    // at x 300 after another 100 ms.
    void stroke(double x0, double y0, double x1, double y1, double ms = 200) {
        stage->pointerDown(x0, y0);
        advance(ms / 2);
        stage->pointerMove((x0 + x1) / 2, (y0 + y1) / 2);
        advance(ms / 2);
        stage->pointerUp(x1, y1);
    }
    // The field covers x 20 to 320 and y 20 to 60, so a press at (400, 600) lands on the pad
    // instead.
    std::shared_ptr<TextField> inputField(bool multiline) {
        auto f = std::make_shared<TextField>();
        f->setType(TextField::Type::Input);
        f->setMultiline(multiline);
        f->setFieldSize(300, 40);
        f->setPosition(20, 20);
        for (const char* type : {DisplayEvent::FOCUS_OUT, DisplayEvent::SOFT_KEYBOARD_DEACTIVATE})
            f->addEventListener(type, [this](Event& e) { log.push_back(e.type()); });
        stage->addChild(f);
        return f;
    }
    std::shared_ptr<Stage> stage = Stage::create();
    std::shared_ptr<Sprite> pad = std::make_shared<Sprite>();
    std::vector<std::string> log;
};

TEST_F(GestureKeyboardTest, StrokesBecomeSwipesOnlyWhenQuickLongAndStraight) {
    stage->settings().gestureInput = true;
    // A swipe reports only the sign of its main axis: "right" moves by +200, +20 and is heard as 1
    // 0, the small drift being dropped. Strokes that fail a condition stay ordinary clicks.
    struct Row { const char* name; double x0, y0, x1, y1, ms; const char* heard; };
    const Row rows[] = {
        {"right", 100, 400, 300, 420, 200, "swipe 1 0"},
        {"left", 300, 400, 100, 380, 200, "swipe -1 0"},
        {"down", 240, 200, 250, 500, 200, "swipe 0 1"},
        {"up", 240, 500, 230, 200, 200, "swipe 0 -1"},
        {"too short", 100, 400, 150, 400, 200, "tap"},
        {"diagonal", 100, 100, 300, 300, 200, "tap"},
        {"too slow", 100, 400, 300, 400, 2000, "tap"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        log.clear();
        stroke(r.x0, r.y0, r.x1, r.y1, r.ms);
        EXPECT_EQ(log, (std::vector<std::string>{r.heard}));
    }
}

TEST_F(GestureKeyboardTest, WithoutGestureInputAStrokeIsPointerInputOnlyAndACancelIsNoSwipe) {
    stroke(100, 400, 300, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
    stage->settings().gestureInput = true;
    log.clear();
    stage->pointerDown(100, 400);
    stage->pointerMove(300, 400);
    stage->pointerCancel();
    EXPECT_TRUE(log.empty());
    stage->swipe(-1, 0, 240, 400);  // injected as the system would report it
    EXPECT_EQ(log, (std::vector<std::string>{"swipe -1 0"}));
}

TEST_F(GestureKeyboardTest, DoneKeyAndFocusLossCloseTheKeyboardOfASingleLineField) {
    auto field = inputField(false);
    field->setRestrict("0-9A-Fa-f");
    field->setMaxChars(17);
    stage->setFocus(field);
    // The colon is outside the restricted set and is dropped. The newline acts as the Done key: it
    // is not inserted but takes the focus away.
    stage->keyText("ab:\n");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{DisplayEvent::FOCUS_OUT, DisplayEvent::SOFT_KEYBOARD_DEACTIVATE}));

    log.clear();
    stage->setFocus(field);
    stage->pointerDown(400, 600);  // a press elsewhere takes the focus away
    stage->pointerUp(400, 600);
    // The focus goes at the press and the click comes with the release, so "tap" is last.
    EXPECT_EQ(log, (std::vector<std::string>{DisplayEvent::FOCUS_OUT, DisplayEvent::SOFT_KEYBOARD_DEACTIVATE, "tap"}));

    auto area = inputField(true);
    log.clear();
    stage->setFocus(area);
    // In a multi-line field the newline is text and the focus stays. Losing the focus later
    // reports no keyboard close.
    stage->keyText("one\ntwo");
    EXPECT_EQ(area->text(), "one\ntwo");
    stage->setFocus(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{DisplayEvent::FOCUS_OUT}));
}

}  // namespace
}  // namespace mivra
