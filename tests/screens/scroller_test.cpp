// Drag-scrolling of the menu's lists: limits, tap zones, the still finger, settling and
// bouncing.

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "screens/new_navi_sym.h"
#include "screens/scroller_sym.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

using test::pageList;
using test::RowEvents;

class ScrollerTest : public test::ScreensTest {
protected:
    ScrollerTest() {
        stage->addChild(navi);
        navi->setVisible(true);
        stage->start();
    }
    void fill(int pages) {
        doc.reset();
        navi->init(pageList(doc, pages), nullptr);
    }
    scroller_sym& list() { return *navi->scroller1_mc(); }
    double rowsY() { return list().newNaviListContainer_mc()->y(); }
    // Stage y of the middle of page row i while the rows rest at the top.
    static double rowMiddle(int i) { return 110 + 60 * i + 30; }

    std::shared_ptr<newNavi_sym> navi = std::make_shared<newNavi_sym>();
    pugi::xml_document doc;
};

TEST_F(ScrollerTest, LimitsAndScrollingFollowTheRowCounts) {
    struct Case { int pages; double limit; bool scrolls; };
    for (const Case& c : {Case{8, 17, true}, Case{12, -227, true}, Case{7, 78, false}}) {
        SCOPED_TRACE(c.pages);
        fill(c.pages);
        EXPECT_DOUBLE_EQ(list().limitScollingY(), c.limit);
        EXPECT_EQ(list().scrollingAllowed(), c.scrolls);
        EXPECT_EQ(list().FIXESEITEN(), 3);
    }
    EXPECT_FALSE(navi->scroller2_mc()->scrollingAllowed());  // six fixed rows
    EXPECT_DOUBLE_EQ(list().clickArea()->height(), 800 + 415);  // the full-stage menu and 415 below it
    fill(12);  // a second fill does not grow it
    EXPECT_DOUBLE_EQ(list().clickArea()->height(), 800 + 415);
}

TEST_F(ScrollerTest, AStillListReportsARowAtOnceOnAPressAtItsRightPart) {
    fill(7);
    RowEvents events(*stage);
    stage->pointerDown(400, rowMiddle(2));
    ASSERT_EQ(events.seen.size(), 1u);  // before the release
    EXPECT_EQ(events.seen[0], std::make_pair(std::string("First_rowClicked:"), std::string("2")));
    stage->pointerUp(400, rowMiddle(2));
    EXPECT_EQ(events.seen.size(), 1u);

    for (const auto& [x, y] : {std::pair{300.0, rowMiddle(2)},  // left of the tap zone
                               std::pair{400.0, 535.0},         // the gap before the fixed rows
                               std::pair{400.0, 780.0}}) {      // below every row
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    EXPECT_EQ(events.seen.size(), 1u);
    EXPECT_FALSE(list().pulling());
}

TEST_F(ScrollerTest, AScrollingListReportsAShortTapOnReleaseInItsNarrowerZone) {
    fill(12);
    RowEvents events(*stage);
    stage->pointerDown(400, rowMiddle(1));
    EXPECT_TRUE(events.seen.empty());
    advance(50);
    stage->pointerUp(400, rowMiddle(1));
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(events.seen[0], std::make_pair(std::string("First_rowClicked:"), std::string("1")));

    stage->pointerDown(370, rowMiddle(1));  // would count on a list that does not scroll
    stage->pointerUp(370, rowMiddle(1));
    EXPECT_EQ(events.seen.size(), 1u);
    EXPECT_DOUBLE_EQ(rowsY(), 110);
}

TEST_F(ScrollerTest, AFingerHeldStillEndsTheDragAndItsReleaseReportsNothing) {
    fill(12);
    RowEvents events(*stage);
    stage->pointerDown(400, rowMiddle(1));
    EXPECT_TRUE(list().stepping());
    advance(400);
    EXPECT_FALSE(list().pulling());
    EXPECT_FALSE(list().stepping());  // the rows rest: no tween per frame any more
    const Tween* last = list().rowTween();
    advance(1000);
    EXPECT_EQ(list().rowTween(), last);
    EXPECT_FALSE(last && last->running());
    stage->pointerUp(400, rowMiddle(1));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(list().pullTimerRunning());
}

TEST_F(ScrollerTest, ADragEndingOnAnotherRowSettlesOrBouncesAndReportsNothing) {
    struct Case { const char* what; double moveTo; double area; double rows; };
    const Case cases[] = {
        {"within the limits", 200, -10, -10},       // 120 up: soft stop where the area is
        {"past the top", 420, 110, 95},             // 100 down: back to the top, rows 15 above it
        {"past the bottom", -100, -227, -212},      // 420 up: onto the limit, rows 15 inside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(12);
        RowEvents events(*stage);
        stage->pointerDown(200, rowMiddle(3));
        stage->pointerMove(200, c.moveTo);
        stage->pointerUp(200, c.moveTo);  // before the rows have followed: another row, or none
        EXPECT_TRUE(events.seen.empty());
        EXPECT_DOUBLE_EQ(list().clickArea()->y(), c.area);
        ASSERT_TRUE(list().rowTween());
        EXPECT_DOUBLE_EQ(list().rowTween()->finish(), c.rows);
        EXPECT_FALSE(list().stepping());
        advance(1100);
        EXPECT_DOUBLE_EQ(rowsY(), c.rows);
        EXPECT_DOUBLE_EQ(list().clickArea()->x(), scroller_sym::kAreaX);
        // Taps still find the rows where they now stand.
        stage->pointerDown(400, c.rows + 60 * 6 + 30);
        stage->pointerUp(400, c.rows + 60 * 6 + 30);
        ASSERT_EQ(events.seen.size(), 1u);
        EXPECT_EQ(events.seen[0].second, "6");
        list().clickArea()->setY(110);
        list().newNaviListContainer_mc()->setY(110);
    }
}

TEST_F(ScrollerTest, RowsTrailTheFingerWhileItMoves) {
    fill(12);
    stage->pointerDown(200, rowMiddle(5));
    stage->pointerMove(200, rowMiddle(5) - 100);
    advance(100);
    EXPECT_DOUBLE_EQ(list().clickArea()->y(), 10);
    EXPECT_LT(rowsY(), 110);
    EXPECT_GT(rowsY(), 10);
    advance(1000);  // the finger stood still meanwhile: the drag has ended
    EXPECT_DOUBLE_EQ(rowsY(), 10);
    EXPECT_FALSE(list().pulling());
    stage->pointerUp(200, rowMiddle(5) - 100);
}

}  // namespace
}  // namespace mivra
