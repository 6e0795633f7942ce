// The display tree: names, children by index and name, stage membership, geometry, alpha.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using DisplayTreeTest = test::VirtualClockTest;

// Gives tests content of a known size: a filled w by h rectangle with its corner at the origin.
// The width and height test relies on these bounds, since a sprite with nothing drawn in it
// measures 0.
std::shared_ptr<Shape> box(double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

TEST_F(DisplayTreeTest, UnnamedObjectsGetInstanceNamesAndNamedChildrenAreFound) {
    auto parent = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    // With a start position of 0, rfind can match only at index 0, so this checks the prefix.
    // "instance" has eight letters, which is why substr(8) below leaves just the number. No
    // display object may be made between a and b, or their numbers would no longer be consecutive.
    EXPECT_EQ(a->name().rfind("instance", 0), 0u);
    EXPECT_NE(a->name(), b->name());
    // Numbers count objects made: b was made right after a.
    EXPECT_EQ(std::stoi(b->name().substr(8)), std::stoi(a->name().substr(8)) + 1);

    b->setName("ok_btn");
    parent->addChild(a);
    parent->addChild(b);
    auto twin = std::make_shared<Sprite>();
    // Names need not be unique among siblings. The later child with the same name is accepted, and
    // child order decides which one a lookup returns.
    twin->setName("ok_btn");
    parent->addChild(twin);
    EXPECT_EQ(parent->getChildByName("ok_btn"), b);  // the first from the back
    EXPECT_EQ(parent->getChildByName(a->name()), a);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    EXPECT_EQ(parent->child<Sprite>("ok_btn"), b);
    EXPECT_EQ(parent->child<Shape>("ok_btn"), nullptr);  // wrong class
}

TEST_F(DisplayTreeTest, ChildrenByIndexReparentingAndBadIndices) {
    auto p = std::make_shared<Sprite>();
    auto q = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    p->addChild(a);
    p->addChild(c);
    // The children are a and c here, so inserting at 1 gives a, b, c and moves c to index 2. Index
    // 3 equals the count and is already out of range for reading.
    EXPECT_EQ(p->addChildAt(b, 1), b);
    EXPECT_EQ(p->getChildIndex(b.get()), 1);
    EXPECT_EQ(p->getChildAt(2), c);
    EXPECT_EQ(p->getChildAt(3), nullptr);
    // A refused insertion returns null and leaves the child list alone, so the count below is
    // still 3.
    EXPECT_EQ(p->addChildAt(std::make_shared<Sprite>(), 5), nullptr);
    EXPECT_EQ(p->numChildren(), 3);

    // Adding a present child moves it: a, b, c becomes b, c, a. The addChildAt call below then
    // brings back a, b, c.
    p->addChild(a);  // again: to the top, still one child
    EXPECT_EQ(p->getChildAt(2), a);
    EXPECT_EQ(p->numChildren(), 3);
    p->addChildAt(a, 0);
    EXPECT_EQ(p->getChildAt(0), a);

    q->addChild(b);  // leaves p
    EXPECT_EQ(b->parent(), q.get());
    EXPECT_EQ(p->numChildren(), 2);
    EXPECT_EQ(p->getChildIndex(b.get()), -1);

    EXPECT_EQ(p->removeChild(b), nullptr);  // not a child of p
    EXPECT_EQ(q->removeChildAt(0), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(p->removeChildAt(-1), nullptr);

    // No cycles: a container cannot go into itself or below itself.
    p->addChild(q);
    // p holds q by now, so putting p into q would close a loop. Both refusals return null, and
    // contains counts the container itself as well as what lies below it.
    EXPECT_EQ(q->addChild(p), nullptr);
    EXPECT_EQ(p->addChild(p), nullptr);
    EXPECT_TRUE(p->contains(q.get()));
    EXPECT_TRUE(p->contains(p.get()));
    EXPECT_FALSE(q->contains(p.get()));
}

TEST_F(DisplayTreeTest, StageEventsReachTheWholeSubtreeInOrder) {
    auto stage = Stage::create();
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->setName("outer");
    inner->setName("inner");
    outer->addChild(inner);
    std::vector<std::string> log;
    for (auto* o : {static_cast<DisplayObject*>(outer.get()), static_cast<DisplayObject*>(inner.get())}) {
        o->addEventListener(DisplayEvent::ADDED_TO_STAGE, [&log, o](Event&) {
            log.push_back("added " + o->name() + (o->stage() ? " on" : " off"));
        });
        // The log notes whether stage() is still set while the listener runs. The expected "on"
        // for removals means the event goes out before the stage pointer is cleared, so a listener
        // can still reach the stage it is leaving.
        o->addEventListener(DisplayEvent::REMOVED_FROM_STAGE, [&log, o](Event&) {
            log.push_back("removed " + o->name() + (o->stage() ? " on" : " off"));
        });
    }
    stage->addChild(outer);
    stage->removeChild(outer);
    // The parent hears each event before its child, for leaving as well as for joining.
    EXPECT_EQ(log, (std::vector<std::string>{"added outer on", "added inner on", "removed outer on",
                                             "removed inner on"}));
    EXPECT_EQ(inner->stage(), nullptr);

    // Moving within the stage's tree raises nothing new.
    stage->addChild(outer);
    log.clear();
    auto other = std::make_shared<Sprite>();
    stage->addChild(other);
    // Changing the parent counts as leaving and joining even when both parents are on the same
    // stage, so inner logs one removal and one addition. outer stays where it is, and other has no
    // listeners, so neither logs anything.
    other->addChild(inner);
    EXPECT_EQ(log, (std::vector<std::string>{"removed inner on", "added inner on"}));
}

TEST_F(DisplayTreeTest, AnObjectThatOutlivesItsStageJoinsTheNextOneAfresh) {
    auto kept = std::make_shared<Sprite>();
    int added = 0;
    kept->addEventListener(DisplayEvent::ADDED_TO_STAGE, [&](Event&) { ++added; });
    {
        auto first = Stage::create();
        first->addChild(kept);
    }
    // The stage died at the end of the block with kept still its child. The child must not be left
    // pointing at it.
    EXPECT_EQ(kept->stage(), nullptr);
    auto second = Stage::create();
    second->addChild(kept);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(kept->stage(), second.get());
}

TEST_F(DisplayTreeTest, AListenerMayDropTheTargetWhileTheEventIsUnderWay) {
    auto stage = Stage::create();
    std::weak_ptr<Sprite> watch;
    {
        // Once this block ends, the stage's child list holds the only strong reference. That makes
        // removeChild in the first listener the release that would destroy the sprite.
        auto s = std::make_shared<Sprite>();
        watch = s;
        stage->addChild(s);
    }
    Sprite* target = watch.lock().get();
    int after = 0;
    target->addEventListener("ping", [&](Event&) { stage->removeChild(target); });
    // Runs after the first listener has removed the target. It still has to see a living object as
    // currentTarget, so the dispatch must hold the target until the last listener returns; the
    // weak pointer then shows that nothing keeps it longer.
    target->addEventListener("ping", [&](Event& e) { after += e.currentTarget() == target; });
    target->dispatchEvent(Event("ping", true));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(DisplayTreeTest, WidthAndHeightFollowContentAndSetTheScale) {
    auto s = std::make_shared<Sprite>();
    s->addChild(box(100, 50));
    EXPECT_DOUBLE_EQ(s->width(), 100);
    s->setWidth(200);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2);
    EXPECT_DOUBLE_EQ(s->height(), 50);
    s->setHeight(25);
    EXPECT_DOUBLE_EQ(s->scaleY(), 0.5);
    s->setRotation(90);
    // The 100 by 50 box is scaled by 2 and 0.5 to 200 by 25, and a quarter turn swaps the two
    // sides.
    EXPECT_NEAR(s->width(), 25, 1e-9);  // the bounds turn with the object
    EXPECT_NEAR(s->height(), 200, 1e-9);
    // Rotation reads back in a half-turn range on either side of zero: 270 - 360 = -90.
    s->setRotation(270);
    EXPECT_DOUBLE_EQ(s->rotation(), -90);

    auto empty = std::make_shared<Sprite>();
    empty->setWidth(50);  // nothing to stretch
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
    EXPECT_DOUBLE_EQ(empty->width(), 0);
}

TEST_F(DisplayTreeTest, CoordinatesMapThroughNestedTransforms) {
    auto stage = Stage::create();
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->setPosition(100, 50);
    outer->setScale(2);
    inner->setPosition(10, 5);
    outer->addChild(inner);
    stage->addChild(outer);
    const QPointF g = inner->localToGlobal(QPointF(1, 1));
    // From the inside out: (1, 1) moved by (10, 5) is (11, 6), doubled is (22, 12), and moved by
    // (100, 50) is (122, 62).
    EXPECT_DOUBLE_EQ(g.x(), 122);
    EXPECT_DOUBLE_EQ(g.y(), 62);
    const QPointF back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x(), 1, 1e-9);
    EXPECT_NEAR(back.y(), 1, 1e-9);
}

TEST_F(DisplayTreeTest, AlphaKeepsTheOriginalArithmetic) {
    auto s = std::make_shared<Sprite>();
    s->setAlpha(0.9);
    // Alpha is kept in whole 256ths, cut down: 0.9 * 256 = 230.4, stored as 230 / 256 = 0.8984375.
    EXPECT_DOUBLE_EQ(s->alpha(), 0.8984375);
    s->setAlpha(1);
    for (int i = 0; i < 10; ++i) s->setAlpha(s->alpha() - 0.1);
    EXPECT_EQ(s->alpha(), 0.0);  // exactly, not 1e-16
    // Each step adds 25.6 and is cut to 25, so ten steps reach 250 of 256. On the way down the
    // count runs 256, 230, 204 and so on to 22, and the tenth step falls below zero and is held at
    // 0.
    for (int i = 0; i < 10; ++i) s->setAlpha(s->alpha() + 0.1);
    EXPECT_LT(s->alpha(), 1.0);  // the way up loses a little each step
    for (int i = 0; i < 3; ++i) s->setAlpha(std::min(1.0, s->alpha() + 0.1));
    EXPECT_EQ(s->alpha(), 1.0);
    s->setAlpha(0.4);
    // 0.4 reads back as 102 / 256, so code comparing alpha with a constant has to pass the
    // constant through storedAlpha first.
    EXPECT_EQ(s->alpha(), DisplayObject::storedAlpha(0.4));
    s->setAlpha(-3);
    EXPECT_EQ(s->alpha(), 0.0);
    s->setAlpha(7);
    EXPECT_EQ(s->alpha(), 1.0);
}

TEST_F(DisplayTreeTest, MasksAreHeldAndReleasedOneAtATime) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto m = box(10, 10);
    a->setMask(m);
    EXPECT_TRUE(m->isMask());
    // Giving the mask to b takes it away from a, so a->mask() turns null without a call on a.
    b->setMask(m);  // a mask serves one object
    EXPECT_EQ(a->mask(), nullptr);
    EXPECT_EQ(b->mask(), m);
    b->setMask(nullptr);
    EXPECT_FALSE(m->isMask());
}

}  // namespace
}  // namespace mivra
