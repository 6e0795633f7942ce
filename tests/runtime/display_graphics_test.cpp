// The retained drawing: commands as recorded, fills and round-capped lines for bounds,
// hits and pixels.
#include <QImage>

#include <gtest/gtest.h>

#include "runtime/display/graphics.h"
#include "runtime/display/render.h"
#include "runtime/display/stage.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using DisplayGraphicsTest = test::VirtualClockTest;
using Kind = GraphicsCommand::Kind;

TEST_F(DisplayGraphicsTest, CommandsAreKeptAsDrawnAndClearEmptiesThem) {
    Graphics g;
    g.lineStyle(2.5, 0x0F766E);
    g.beginFill(0xCCE7E4, 0.5);
    g.drawRoundRect(0, 0, 100, 40, 24);
    g.endFill();
    g.moveTo(10, 10);
    g.curveTo(20, 0, 30, 10);
    ASSERT_EQ(g.commands().size(), 6u);
    EXPECT_EQ(g.commands()[0], (GraphicsCommand{Kind::LineStyle, {2.5}, 0x0F766E, 1.0}));
    EXPECT_EQ(g.commands()[1], (GraphicsCommand{Kind::BeginFill, {}, 0xCCE7E4, 0.5}));
    EXPECT_EQ(g.commands()[2].kind, Kind::DrawRoundRect);
    EXPECT_EQ(g.commands()[2].args, (std::vector<double>{0, 0, 100, 40, 24, 24}));  // height taken from width
    EXPECT_EQ(g.commands()[5].args, (std::vector<double>{20, 0, 30, 10}));
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.bounds().isNull());
}

TEST_F(DisplayGraphicsTest, LinesHaveRoundCapsInBoundsAndHits) {
    Shape s;
    s.graphics().lineStyle(10, 0xD64545);
    s.graphics().moveTo(50, 50);
    s.graphics().lineTo(150, 50);
    const QRectF b = s.contentBounds();
    EXPECT_NEAR(b.left(), 45, 0.5);  // the cap reaches half the thickness past the end
    EXPECT_NEAR(b.right(), 155, 0.5);
    EXPECT_NEAR(b.top(), 45, 0.5);
    EXPECT_TRUE(s.hitsLocal(QPointF(153, 50)));  // on the round cap
    EXPECT_FALSE(s.hitsLocal(QPointF(154, 54)));  // a square cap's corner, not a round one
    EXPECT_FALSE(s.hitsLocal(QPointF(100, 60)));

    // Lines off: a path without a fill draws nothing and hits nothing.
    Shape none;
    none.graphics().moveTo(0, 0);
    none.graphics().lineTo(100, 100);
    EXPECT_TRUE(none.contentBounds().isNull());
    EXPECT_FALSE(none.hitsLocal(QPointF(50, 50)));
}

TEST_F(DisplayGraphicsTest, AnOutlinedFillDrawsBothAndAnOpenFillIsClosed) {
    auto stage = Stage::create();
    stage->setColor(0xFFFFFF);
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(4, 0x000000);
    s->graphics().beginFill(0x2F9E6B);
    s->graphics().drawCircle(100, 100, 50);
    s->graphics().endFill();
    // A triangle left open: the fill closes it, as the runtime does.
    s->graphics().lineStyle(-1);
    s->graphics().beginFill(0xE8A33D);
    s->graphics().moveTo(300, 100);
    s->graphics().lineTo(400, 100);
    s->graphics().lineTo(350, 200);
    s->graphics().endFill();
    stage->addChild(s);
    const QImage img = render::stage(*stage);
    EXPECT_EQ(img.pixel(100, 100) & 0xFFFFFF, 0x2F9E6Bu);
    EXPECT_EQ(img.pixel(100, 50) & 0xFFFFFF, 0x000000u);  // the outline on the circle's edge
    EXPECT_EQ(img.pixel(350, 130) & 0xFFFFFF, 0xE8A33Du);
    EXPECT_EQ(img.pixel(310, 190) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace mivra
