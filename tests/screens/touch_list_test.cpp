// The touch-scrolling list: drag threshold, damping, inertia, snap back, the scroll
// bar and the settled rule for choices, on the virtual clock.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/stage.h"
#include "screens/touchlist/list_item_event.h"
#include "screens/touchlist/touch_list.h"
#include "screens/touchlist/touch_list_item_renderer.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

// Scrolls a TouchList with pointer events on a stage and ticks of the virtual clock, then reads
// back the offset, the marks and the ITEM_SELECTED events. The offset is 0 at the top and goes
// negative as the rows move up, so the end lies at the view height minus the height of the rows:
// 300 - 650 = -350 for ten rows. Pointer events act at once, while inertia, the way back into
// range and settling need ticks. The last test works on a single row without list or stage.
constexpr double kRowH = 65;
constexpr double kViewW = 400;
constexpr double kViewH = 300;

class TouchListTest : public test::VirtualClockTest {
protected:
    TouchListTest() {
        stage = Stage::create();
        list = std::make_shared<TouchList>(kViewW, kViewH);
        stage->addChild(list);
        // Keeps raw pointers in the order the events arrive. They can be compared with the rows a
        // test holds in the vector returned by fill().
        list->addEventListener(ListItemEvent::ITEM_SELECTED, [this](Event& e) {
            chosen.push_back(static_cast<ListItemEvent&>(e).renderer);
        });
    }

    // Appends to whatever the list already holds, with item numbers starting at 0 on every call. A
    // second fill therefore adds height: 4 rows and then 6 give 650.
    std::vector<std::shared_ptr<TouchListItemRenderer>> fill(int n) {
        std::vector<std::shared_ptr<TouchListItemRenderer>> rows;
        for (int i = 0; i < n; ++i) {
            auto row = std::make_shared<TouchListItemRenderer>();
            row->createItem(kRowH, kViewW, TextFormat("Avenir_Next", 22, 0x999999), i, "row " + std::to_string(i), 15);
            list->addListItem(row);
            rows.push_back(row);
        }
        return rows;
    }
    void ticks(int n) { advance(TouchList::kTickMs * n); }
    double offset() const { return list->scrollOffset(); }
    // Centre of row i's select circle on the stage, with the current offset.
    double circleY(int i) const { return offset() + kRowH * i + kRowH / 2; }
    // Presses at x = 360, inside the right quarter of the row that chooses. The y follows the
    // current offset, so the row must lie inside the view when this is called.
    void tapCircle(int i) {
        stage->pointerDown(0.9 * kViewW, circleY(i));
        stage->pointerUp(0.9 * kViewW, circleY(i));
    }
    // Leaves the pointer down so that a test can look at the list in the middle of a drag. The
    // caller has to send pointerUp before the next press.
    void drag(double fromY, std::vector<double> toYs) {
        stage->pointerDown(100, fromY);
        for (double y : toYs) stage->pointerMove(100, y);
    }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<TouchList> list;
    std::vector<ITouchListItemRenderer*> chosen;
};

TEST_F(TouchListTest, TravelUpToEightyUnitsNeverScrollsAndBeyondJumpsTheWholeTravel) {
    fill(10);
    // A travel of exactly 80 still counts as a press. One unit more starts the drag, and the
    // offset then takes the full 81, not just the part beyond the threshold.
    drag(200, {200 - 80});
    EXPECT_FALSE(list->isTouching());
    EXPECT_EQ(offset(), 0);
    stage->pointerUp(100, 120);

    drag(200, {200 - 81});
    EXPECT_TRUE(list->isTouching());
    EXPECT_EQ(offset(), -81);
}

TEST_F(TouchListTest, OvershootIsDampedBySquareRootAtBothEnds) {
    fill(10);  // content 650 in a view of 300: the end lies at -350
    // The finger pulls the list 100 past the top, and the root of 100 leaves an offset of 10.
    drag(100, {200});
    EXPECT_DOUBLE_EQ(offset(), 10);
    stage->pointerUp(100, 200);
    ticks(20);
    ASSERT_EQ(offset(), 0);

    // A travel of -450 goes 100 beyond the end at -350. The root of that overshoot is 10, hence
    // -360.
    drag(290, {290 - 450});
    EXPECT_DOUBLE_EQ(offset(), -360);
}

TEST_F(TouchListTest, ReleasedPastTheEndMovesBackATenthPerTickAndTheLastUnitAtOnce) {
    fill(10);
    drag(290, {290 - 450});
    stage->pointerUp(100, 290 - 450);
    // The overshoot shrinks from 10 to 9 and then to 8.1, giving -359 and -358.1. Once it is small
    // enough the list lands exactly on -350, which is why the last check needs no tolerance.
    ticks(1);
    EXPECT_DOUBLE_EQ(offset(), -359);
    ticks(1);
    EXPECT_DOUBLE_EQ(offset(), -358.1);
    ticks(100);
    EXPECT_EQ(offset(), -350);
}

// Rows that fit the view rest at 0 from both sides, but at different speeds. From above, three
// tenths of the offset remain after a tick (10, 3, then 0). From below, four fifths remain (-10,
// -8, -6.4).
TEST_F(TouchListTest, ShortListReturnsToZeroFromAboveAndFromBelow) {
    fill(2);  // 130 in a view of 300
    drag(100, {200});
    EXPECT_DOUBLE_EQ(offset(), 10);
    stage->pointerUp(100, 200);
    ticks(1);
    EXPECT_DOUBLE_EQ(offset(), 3);
    ticks(1);
    EXPECT_EQ(offset(), 0);  // 0.9 is below 1

    drag(250, {150});
    EXPECT_DOUBLE_EQ(offset(), -10);
    stage->pointerUp(100, 150);
    ticks(1);
    EXPECT_DOUBLE_EQ(offset(), -8);
    ticks(1);
    EXPECT_DOUBLE_EQ(offset(), -6.4);
    ticks(20);
    EXPECT_EQ(offset(), 0);
}

TEST_F(TouchListTest, InertiaCarriesTheLastStepOnAndDecaysByATenthPerTick) {
    fill(10);
    // A position counts 50 units, not the row height of 65, so 5 gives -250. Starting in the
    // middle keeps the whole test clear of both ends, where damping would change the numbers.
    list->setListPosition(5);
    ASSERT_EQ(offset(), -250);
    drag(100, {200, 230});  // last step 30
    EXPECT_EQ(offset(), -120);
    stage->pointerUp(100, 230);
    EXPECT_EQ(list->inertiaY(), 30);
    // The release keeps the last step of 30 as speed. The first tick moves by the full 30, the
    // next by 27 and the third by 24.3: -120, -90, -63, -38.7.
    ticks(1);
    EXPECT_DOUBLE_EQ(offset(), -90);
    ticks(1);
    EXPECT_DOUBLE_EQ(offset(), -63);
    ticks(1);
    EXPECT_DOUBLE_EQ(offset(), -38.7);
}

TEST_F(TouchListTest, AFingerHeldPastFiveHundredMillisecondsStopsDragging) {
    fill(10);
    list->setListPosition(2);
    drag(100, {10, 5});
    ASSERT_TRUE(list->isTouching());
    // No pointerUp has come by now, so the list ends the drag itself and keeps the last step, from
    // 10 to 5, as inertia just as a release would.
    advance(TouchList::mouseUpMissedTimeMax);
    EXPECT_FALSE(list->isTouching());
    EXPECT_EQ(list->inertiaY(), -5);
    // Read after the time has passed, because inertia may already have moved the list. No tick
    // runs before the next check, so a change could come only from the pointer move.
    const double before = offset();
    stage->pointerMove(100, -100);
    EXPECT_EQ(offset(), before);
    stage->pointerUp(100, -100);
}

TEST_F(TouchListTest, ChoiceIsSentOnlyOnceTheListHasSettled) {
    auto rows = fill(3);
    // Three rows fit and no bar is drawn, yet the alpha of the bar still holds the list unsettled.
    ASSERT_FALSE(list->settled());  // a new bar starts at alpha 1
    tapCircle(1);
    EXPECT_TRUE(rows[1]->marked());
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(list->tapItem(), rows[1].get());

    ticks(10);
    ASSERT_TRUE(list->settled());
    tapCircle(2);
    EXPECT_FALSE(rows[1]->marked());
    EXPECT_TRUE(rows[2]->marked());
    // One entry also proves that the choice made before settling was dropped and not sent later.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], rows[2].get());
}

TEST_F(TouchListTest, PressOnTheTextAreaMakesTheCurrentRowWithoutMarkOrMessage) {
    auto rows = fill(3);
    // Lets the list settle first, otherwise the missing message could be due to the settled rule
    // instead of the place of the press.
    ticks(10);
    stage->pointerDown(100, circleY(0));
    stage->pointerUp(100, circleY(0));
    EXPECT_EQ(list->tapItem(), rows[0].get());
    EXPECT_FALSE(rows[0]->marked());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(TouchListTest, TheRightQuarterOfARowChoosesAndTheRestOnlyPresses) {
    // The select circle takes a finger-sized target beside the press area; the check dot
    // drawn over a marked row takes nothing.
    struct Case {
        double x;
        bool chooses;
    };
    // The border lies at x = 300: 296 still presses and 304 already chooses.
    const Case cases[] = {{0.74 * kViewW, false}, {0.76 * kViewW, true}, {0.9 * kViewW, true},
                          {0.99 * kViewW, true},  {0.5 * kViewW, false}};
    auto rows = fill(3);
    // Marks the row beforehand so that its check dot is drawn and could get in the way of the
    // presses.
    rows[1]->selectItem();
    for (const auto& c : cases) {
        chosen.clear();
        ticks(10);
        // Row 1 spans 65 to 130, so this is y = 124, six units above its lower edge.
        stage->pointerDown(c.x, circleY(1) + kRowH / 2 - 6);  // low in the row, off the circle
        stage->pointerUp(c.x, circleY(1) + kRowH / 2 - 6);
        EXPECT_EQ(chosen.size(), c.chooses ? 1u : 0u) << c.x;
        EXPECT_EQ(list->tapItem(), rows[1].get()) << c.x;
    }
}

TEST_F(TouchListTest, SelectListItemMarksByIndexAndIgnoresIndicesWithoutRow) {
    auto rows = fill(3);
    list->selectListItem(7);
    EXPECT_EQ(list->tapItem(), nullptr);
    list->selectListItem(2);
    EXPECT_EQ(list->tapItem(), rows[2].get());
    EXPECT_TRUE(rows[2]->marked());
}

TEST_F(TouchListTest, ClearKeepsTheOffsetAndTheTickBringsNewRowsBackIntoRange) {
    fill(10);
    list->setListPosition(4);
    list->clearListItems();
    EXPECT_EQ(list->length(), 0);
    EXPECT_EQ(list->scrollListHeight(), 0);
    EXPECT_EQ(offset(), -200);
    fill(2);
    EXPECT_EQ(offset(), -200);
    // The offset loses a fifth per tick: -200 falls below one unit after 24 ticks, so 40 are
    // ample.
    ticks(40);
    EXPECT_EQ(offset(), 0);
    EXPECT_TRUE(list->tickRunning());
}

TEST_F(TouchListTest, BarIsDrawnOnlyWhenTheRowsDoNotFit) {
    fill(4);  // 260 fits into 300
    EXPECT_TRUE(list->scrollBar()->graphics().empty());
    fill(6);  // 650 in all
    const auto& cmds = list->scrollBar()->graphics().commands();
    // The bar's graphics may hold other commands too, so the rectangle is looked up by kind. Its
    // height is the visible share of the view: 300 * 300 / 650, about 138.5.
    auto rect = std::find_if(cmds.begin(), cmds.end(), [](const GraphicsCommand& c) {
        return c.kind == GraphicsCommand::Kind::DrawRoundRect;
    });
    ASSERT_NE(rect, cmds.end());
    EXPECT_DOUBLE_EQ(rect->args[3], kViewH * kViewH / 650);
    EXPECT_EQ(list->scrollBar()->x(), kViewW - 5);
    EXPECT_EQ(list->scrollBar()->alpha(), 1);
}

TEST_F(TouchListTest, LeavingTheTreeStopsTheTickAndTearsTheRowsDown) {
    // Holding the rows here keeps them alive after the list has let them go, so their state can
    // still be read.
    auto rows = fill(2);
    stage->removeChild(list);
    EXPECT_FALSE(list->tickRunning());
    EXPECT_EQ(list->length(), 0);
    EXPECT_FALSE(rows[0]->initialized());
    EXPECT_TRUE(rows[0]->data().isUndefined());
    rows[0]->setData(Value("again"));  // a redraw of a torn-down row does nothing
    EXPECT_EQ(rows[0]->numChildren(), 0);
}

TEST(TouchListItemRendererTest, WritingDataRedrawsAndTheCircleHidesTheDot) {
    TouchListItemRenderer row;
    row.setData(Value("before"));  // not initialized: nothing drawn
    EXPECT_TRUE(row.graphics().empty());
    row.createItem(50, 300, TextFormat("myTH", 22, 0x999999), 4, "Deutsch", 15);
    EXPECT_EQ(row.textField()->text(), "Deutsch");
    EXPECT_EQ(row.textField()->getTextFormat().font, "myTH");
    EXPECT_EQ(row.textField()->x(), 15);
    row.selectItem();
    EXPECT_TRUE(row.marked());
    // Writing data draws the row anew, and the mark does not survive that.
    row.setData(Value("English"));
    EXPECT_EQ(row.textField()->text(), "English");
    EXPECT_FALSE(row.marked());
    row.selectItem();
    row.unselectItem();
    EXPECT_FALSE(row.marked());
}

}  // namespace
}  // namespace mivra
