// Events on the display tree: phases and order, stop propagation, and pointer input
// hit by shape with capture after a press.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

std::shared_ptr<Sprite> button(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->setPosition(x, y);
    s->graphics().beginFill(0x0F766E);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

class DisplayPointerTest : public test::VirtualClockTest {
protected:
    // Stage with a panel at (0,0) 200x200 and a button on it at (50,50) 100x100.
    DisplayPointerTest() {
        stage->addChild(panel);
        panel->addChild(btn);
        for (DisplayObject* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(panel.get()),
                                 static_cast<DisplayObject*>(btn.get())})
            for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
                o->addEventListener(type, [this, o](Event& e) {
                    if (e.currentTarget() == e.target())
                        log.push_back(e.type() + " " + o->name());
                });
    }
    std::string targetAt(double x, double y) { return stage->hitTarget(x, y)->name(); }

    std::shared_ptr<Stage> stage = Stage::create();
    std::shared_ptr<Sprite> panel = button("panel", 0, 0, 200, 200);
    std::shared_ptr<Sprite> btn = button("btn", 50, 50, 100, 100);
    std::vector<std::string> log;
};

TEST_F(DisplayPointerTest, PhasesRunCaptureTargetBubbleWithListenersInOrderAdded) {
    std::vector<std::string> order;
    auto note = [&](const std::string& what) { return [&order, what](Event& e) {
        order.push_back(what + ":" + std::to_string(static_cast<int>(e.eventPhase())));
    }; };
    stage->addEventListener("go", note("stage-capture"), true);
    panel->addEventListener("go", note("panel-capture"), true);
    btn->addEventListener("go", note("btn-1"));
    btn->addEventListener("go", note("btn-2"));
    panel->addEventListener("go", note("panel-1"));
    panel->addEventListener("go", note("panel-2"));
    stage->addEventListener("go", note("stage"));
    btn->dispatchEvent(Event("go", true));
    EXPECT_EQ(order, (std::vector<std::string>{"stage-capture:1", "panel-capture:1", "btn-1:2", "btn-2:2",
                                               "panel-1:3", "panel-2:3", "stage:3"}));
}

TEST_F(DisplayPointerTest, StopPropagationFinishesTheCurrentObjectOnly) {
    std::vector<std::string> order;
    DisplayObject* current = nullptr;
    panel->addEventListener("go", [&](Event& e) {
        current = static_cast<DisplayObject*>(e.currentTarget());
        order.push_back("panel-1");
        e.stopPropagation();
    });
    panel->addEventListener("go", [&](Event&) { order.push_back("panel-2"); });
    stage->addEventListener("go", [&](Event&) { order.push_back("stage"); });
    btn->dispatchEvent(Event("go", true));
    EXPECT_EQ(order, (std::vector<std::string>{"panel-1", "panel-2"}));
    EXPECT_EQ(current, panel.get());

    order.clear();
    btn->addEventListener("now", [&](Event& e) {
        order.push_back("btn-1");
        e.stopImmediatePropagation();
    });
    btn->addEventListener("now", [&](Event&) { order.push_back("btn-2"); });
    btn->dispatchEvent(Event("now", true));
    EXPECT_EQ(order, (std::vector<std::string>{"btn-1"}));
}

TEST_F(DisplayPointerTest, HitRules) {
    EXPECT_EQ(targetAt(60, 60), "btn");
    EXPECT_EQ(targetAt(10, 10), "panel");
    EXPECT_EQ(targetAt(300, 300), stage->name());  // nothing: the stage

    btn->setAlpha(0);
    EXPECT_EQ(targetAt(60, 60), "btn");  // alpha 0 still hits
    btn->setVisible(false);
    EXPECT_EQ(targetAt(60, 60), "panel");  // invisible does not
    btn->setVisible(true);

    btn->setMouseEnabled(false);
    EXPECT_EQ(targetAt(60, 60), "panel");  // presses pass through to what is below
    btn->setMouseEnabled(true);

    // A shape's hit belongs to its container; with mouseChildren off the container takes it.
    panel->setMouseChildren(false);
    EXPECT_EQ(targetAt(60, 60), "panel");
    panel->setMouseChildren(true);

    // A field with the pointer off lets the press reach the button under it.
    auto label = std::make_shared<TextField>();
    label->setFieldSize(100, 30);
    label->setPosition(50, 50);
    label->setName("label");
    panel->addChild(label);
    EXPECT_EQ(targetAt(60, 60), "label");
    label->setMouseEnabled(false);
    EXPECT_EQ(targetAt(60, 60), "btn");

    // Hit by shape, not by bounds: a ring's hole is not the ring.
    auto ring = std::make_shared<Sprite>();
    ring->setName("ring");
    ring->graphics().beginFill(0xD64545);
    ring->graphics().drawCircle(300, 300, 50);
    ring->graphics().drawCircle(300, 300, 20);  // even-odd: a hole
    ring->graphics().endFill();
    stage->addChild(ring);
    EXPECT_EQ(targetAt(300, 340), "ring");
    EXPECT_EQ(targetAt(300, 300), stage->name());
    EXPECT_EQ(targetAt(345, 345), stage->name());  // inside the bounds, outside the circle
}

TEST_F(DisplayPointerTest, MasksClipHits) {
    auto m = std::make_shared<Shape>();
    m->graphics().beginFill(0);
    m->graphics().drawRect(0, 0, 80, 80);
    m->graphics().endFill();
    stage->addChild(m);
    btn->setMask(m);
    EXPECT_EQ(targetAt(60, 60), "btn");    // inside the mask
    EXPECT_EQ(targetAt(120, 120), "panel");  // the button there is cut away
    EXPECT_FALSE(btn->hitTestPoint(120, 120));
    EXPECT_TRUE(btn->hitTestPoint(60, 60));
    // A mask is neither drawn nor hit itself.
    m->setPosition(300, 300);
    EXPECT_EQ(targetAt(310, 310), stage->name());
    panel->setMask(m);  // moved: the button no longer masked; the panel is cut entirely
    EXPECT_EQ(btn->mask(), nullptr);
    EXPECT_EQ(targetAt(60, 60), stage->name());
}

TEST_F(DisplayPointerTest, PressCapturesThePointerAndATapNeedsTheReleaseOnThePressedObject) {
    stage->pointerDown(60, 60);
    stage->pointerMove(180, 180);  // off the button, onto the panel: still the button's
    stage->pointerMove(300, 300);
    stage->pointerUp(300, 300);    // released elsewhere: no tap
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown btn", "mouseMove btn", "mouseMove btn", "mouseUp btn"}));

    log.clear();
    stage->pointerDown(60, 60);
    stage->pointerMove(300, 300);
    stage->pointerUp(70, 70);  // back on it: a tap
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown btn", "mouseMove btn", "mouseUp btn", "click btn"}));

    log.clear();
    stage->pointerMove(10, 10);  // no press: moves go to what is under the pointer
    EXPECT_EQ(log, (std::vector<std::string>{"mouseMove panel"}));

    // A cancelled touch ends the press on the pressed object, never with a tap.
    log.clear();
    stage->pointerDown(60, 60);
    stage->pointerCancel();
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown btn", "mouseUp btn"}));
    EXPECT_EQ(stage->captured(), nullptr);
}

TEST_F(DisplayPointerTest, PointerEventsCarryStageAndLocalCoordinates) {
    btn->setScale(2);  // btn at (50,50), twice the size
    MouseEvent seen("none", 0, 0, 0, 0);
    DisplayObject* bubbledThrough = nullptr;
    btn->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) { seen = static_cast<MouseEvent&>(e); });
    stage->addEventListener(MouseEvent::MOUSE_DOWN,
                            [&](Event& e) { bubbledThrough = static_cast<DisplayObject*>(e.target()); });
    stage->pointerDown(70, 90);
    EXPECT_EQ(seen.type(), MouseEvent::MOUSE_DOWN);
    EXPECT_DOUBLE_EQ(seen.stageX, 70);
    EXPECT_DOUBLE_EQ(seen.stageY, 90);
    EXPECT_DOUBLE_EQ(seen.localX, 10);
    EXPECT_DOUBLE_EQ(seen.localY, 20);
    EXPECT_EQ(bubbledThrough, btn.get());
    stage->pointerUp(70, 90);
}

TEST_F(DisplayPointerTest, ADraggedObjectFollowsThePointerInsideItsLimits) {
    panel->setPosition(0, 100);  // btn's parent moved: btn's place is in panel units
    stage->pointerDown(60, 160);
    btn->startDrag(false, QRectF(20, 0, 0, 110));  // only up and down, x held at 20
    EXPECT_EQ(stage->dragged(), btn.get());
    stage->pointerMove(90, 180);
    EXPECT_DOUBLE_EQ(btn->x(), 20);
    EXPECT_DOUBLE_EQ(btn->y(), 70);
    stage->pointerMove(90, 600);
    EXPECT_DOUBLE_EQ(btn->y(), 110);  // held at the limit
    btn->stopDrag();
    stage->pointerMove(0, 0);
    EXPECT_DOUBLE_EQ(btn->y(), 110);
    EXPECT_EQ(stage->dragged(), nullptr);
    stage->pointerUp(0, 0);
}

TEST_F(DisplayPointerTest, ATapCanBeDispatchedInCode) {
    btn->dispatchTap();
    EXPECT_EQ(log, (std::vector<std::string>{"click btn"}));
    int onStage = 0;
    stage->addEventListener(MouseEvent::CLICK, [&](Event& e) { onStage += e.target() == btn.get(); });
    btn->dispatchTap();
    EXPECT_EQ(onStage, 1);  // it bubbles like a real one
}

TEST_F(DisplayPointerTest, APressOnAnInputFieldFocusesItForTyping) {
    auto field = std::make_shared<TextField>();
    field->setType(TextField::Type::Input);
    field->setFieldSize(200, 40);
    field->setPosition(0, 400);
    field->setRestrict("0-9A-Fa-f:");
    field->setMaxChars(5);
    stage->addChild(field);
    int changes = 0;
    std::vector<std::string> focusLog;
    field->addEventListener(DisplayEvent::CHANGE, [&](Event&) { ++changes; });
    stage->addEventListener(DisplayEvent::FOCUS_IN, [&](Event&) { focusLog.push_back("in"); });
    stage->addEventListener(DisplayEvent::FOCUS_OUT, [&](Event&) { focusLog.push_back("out"); });
    stage->pointerDown(10, 410);
    stage->pointerUp(10, 410);
    ASSERT_EQ(stage->focus(), field.get());
    stage->keyText("0a:zZ9Ff");
    EXPECT_EQ(field->text(), "0a:9F");  // z and Z refused, cut at five
    stage->keyBackspace();
    EXPECT_EQ(field->text(), "0a:9");
    EXPECT_EQ(changes, 2);
    int keys = 0;
    field->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        keys += static_cast<KeyboardEvent&>(e).keyCode == KeyboardEvent::ENTER;
    });
    EXPECT_TRUE(stage->keyDown(KeyboardEvent::ENTER));
    EXPECT_EQ(keys, 1);
    stage->pointerDown(300, 300);  // elsewhere: focus leaves
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_EQ(focusLog, (std::vector<std::string>{"in", "out"}));

    // Without a focused field keys go to the stage; a listener may keep the back key.
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [](Event& e) {
        if (static_cast<KeyboardEvent&>(e).keyCode == KeyboardEvent::BACK) e.preventDefault();
    });
    EXPECT_FALSE(stage->keyDown(KeyboardEvent::BACK));
    EXPECT_EQ(keys, 1);
}

}  // namespace
}  // namespace mivra
