// Rendering into images: position, masks, tint, alpha, text, pictures; and that
// rendering changes nothing in the tree. Pixels are sampled, not compared whole.
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "runtime/display/clip.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/picture.h"
#include "runtime/display/render.h"
#include "runtime/display/stage.h"
#include "runtime/display/symbols.h"
#include "runtime/display/text_field.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using DisplayRenderTest = test::VirtualClockTest;

// The offset goes into the drawing commands, so the shape's own position stays (0, 0). No line
// style is set, so only the fill covers pixels and the edges stay on whole pixels.
std::shared_ptr<Shape> rect(std::uint32_t color, double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Drops the alpha byte so that a pixel compares directly with a 0xRRGGBB value. A fully
// transparent pixel would therefore read as black.
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

TEST_F(DisplayRenderTest, TheStageDrawsItsChildrenWhereTheyStand) {
    auto stage = Stage::create();
    auto holder = std::make_shared<Sprite>();
    // The child's 0..50 square lands on x 100..150 and y 200..250 of the stage, so the samples
    // below lie inside, 10 left of it and 10 under it.
    holder->setPosition(100, 200);
    holder->addChild(rect(0xFF0000, 0, 0, 50, 50));
    stage->addChild(holder);
    const QImage img = render::stage(*stage);
    ASSERT_EQ(img.size(), QSize(480, 800));
    EXPECT_EQ(at(img, 125, 225), 0xFF0000u);
    EXPECT_EQ(at(img, 90, 225), stage->color());  // left of it: background
    EXPECT_EQ(at(img, 125, 260), stage->color());

    // Scaled to fit a landscape device: letterboxed left and right, half size.
    const QImage wide = render::stage(*stage, QSize(800, 400), Qt::black);
    // 480x800 into 800x400 gives the scale min(800/480, 400/800) = 0.5, so the picture is 240 wide
    // and each side bar is (800 - 240) / 2 = 280.
    EXPECT_EQ(at(wide, 10, 200), 0x000000u);
    EXPECT_EQ(at(wide, 280 + 62, 112), 0xFF0000u);  // (125, 225) at scale 0.5, offset 280
    const QPointF back = render::deviceToStage(QPointF(280 + 62.5, 112.5), QSizeF(800, 400));
    EXPECT_NEAR(back.x(), 125, 1e-9);
    EXPECT_NEAR(back.y(), 225, 1e-9);
}

TEST_F(DisplayRenderTest, MasksClipTintRecoloursAlphaBlendsInvisibleIsSkipped) {
    auto stage = Stage::create();
    auto masked = rect(0x0000FF, 0, 0, 200, 100);
    auto m = std::make_shared<Shape>();
    m->graphics().beginFill(0);
    m->graphics().drawRect(0, 0, 100, 100);
    stage->addChild(masked);
    stage->addChild(m);
    // The mask is a later sibling filled with black, so drawing it by mistake would blacken (50,
    // 50). The blue expected there checks that too.
    masked->setMask(m);

    auto tinted = rect(0x00FF00, 0, 200, 100, 100);
    // Full green tells replacing from multiplying: multiplied by the tint it would come out as
    // 0x00A300, not 0xE8A33D.
    tinted->setColorTint(0xE8A33D);
    stage->addChild(tinted);

    auto faded = rect(0x000000, 0, 400, 100, 100);
    faded->setAlpha(0.5);
    stage->addChild(faded);

    auto hidden = rect(0xFF00FF, 0, 600, 100, 100);
    hidden->setVisible(false);
    stage->addChild(hidden);

    stage->setColor(0xFFFFFF);
    const QImage img = render::stage(*stage);
    EXPECT_EQ(at(img, 50, 50), 0x0000FFu);   // inside the mask
    EXPECT_EQ(at(img, 150, 50), 0xFFFFFFu);  // cut away; the mask itself is not drawn
    EXPECT_EQ(at(img, 50, 250), 0xE8A33Du);  // tinted wholly
    EXPECT_EQ(at(img, 150, 250), 0xFFFFFFu);  // the tint keeps the shape
    const QRgb grey = at(img, 50, 450);
    // Black at alpha 0.5 over white gives 255 * 0.5 = 127.5 per channel; the tolerance leaves room
    // for rounding.
    EXPECT_NEAR(qRed(grey), 128, 2);
    EXPECT_EQ(at(img, 50, 650), 0xFFFFFFu);
}

TEST_F(DisplayRenderTest, StandingOutCountsOnlyPixelsThatCanBeSeenApart) {
    auto s = Stage::create();
    s->setColor(0xF4F7F8);
    // Taken while the stage is still empty, since it is the picture that the later ones are
    // compared with.
    const QImage ground = render::stage(*s);
    // White on the light stage does not stand out; a dark square does, pixel for pixel.
    auto faint = rect(0xFFFFFF, 0, 0, 100, 100);
    s->addChild(faint);
    // White differs from the ground by only 11, 8 and 7 in red, green and blue, which must stay
    // below what counts as visible.
    EXPECT_EQ(render::standingOut(render::stage(*s), ground), 0);
    s->addChild(rect(0x1F2933, 10, 10, 20, 20));
    const QImage drawn = render::stage(*s);
    EXPECT_EQ(render::standingOut(drawn, ground), 20 * 20);
    // Pictures of two sizes cannot be compared: every pixel counts.
    EXPECT_EQ(render::standingOut(drawn, QImage(10, 10, QImage::Format_ARGB32)), 480 * 800);
}

TEST_F(DisplayRenderTest, RenderingChangesNothingInTheTree) {
    // Has to come before create(), which returns nullptr for a name the registry does not know.
    registerRuntimeSymbols();
    auto stage = Stage::create();
    auto ph = SymbolRegistry::instance().create("Placeholder");
    ASSERT_NE(ph, nullptr);
    stage->addChild(ph);
    auto clip = std::make_shared<Clip>(3);
    stage->addChild(clip);
    // The values are copied into the tuple. No tick has run, so hadFirstFrame() is part of the
    // check: a render that advanced the clip would change it.
    const auto before = std::make_tuple(ph->x(), ph->y(), ph->width(), ph->height(), ph->alpha(),
                                        clip->currentFrame(), clip->hadFirstFrame(), stage->numChildren());
    render::stage(*stage);
    render::object(*ph);
    EXPECT_EQ(before, std::make_tuple(ph->x(), ph->y(), ph->width(), ph->height(), ph->alpha(), clip->currentFrame(),
                                      clip->hadFirstFrame(), stage->numChildren()));
    EXPECT_EQ(SymbolRegistry::instance().create("NoSuchSymbol"), nullptr);
}

TEST_F(DisplayRenderTest, TextIsDrawnInsideItsBoxInItsColour) {
    auto stage = Stage::create();
    stage->setColor(0xFFFFFF);
    for (const char* font : {"Avenir_Next", "myZH", "myKO", "myTH"}) {
        SCOPED_TRACE(font);
        auto f = std::make_shared<TextField>();
        f->setDefaultTextFormat(TextFormat(font, 40, 0x000000));
        f->setPosition(100, 100);
        f->setFieldSize(300, 60);
        // Each font gets a text in a script of its own. The name is wrapped in std::string because
        // == on two char pointers would compare addresses.
        const std::string sample = std::string(font) == "myZH" ? "中文字" : std::string(font) == "myKO" ? "한국어"
                                   : std::string(font) == "myTH" ? "ภาษาไทย" : "Mivra";
        f->setText(sample);
        stage->addChild(f);
        const QImage img = render::stage(*stage);
        int dark = 0, outside = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 480; ++x) {
                // Light pixels, such as the soft edges of glyphs, are left out, so neither count
                // depends on how the edges are smoothed.
                if (qGray(img.pixel(x, y)) >= 100) continue;
                const bool inBox = x >= 100 && x < 400 && y >= 100 && y < 160;
                (inBox ? dark : outside)++;
            }
        EXPECT_GT(dark, 100);  // glyphs, not a blank
        EXPECT_EQ(outside, 0);  // nothing outside the box
        // Otherwise the next font's picture would still hold these glyphs, and its dark count
        // could pass without drawing anything.
        stage->removeChild(f);
    }
}

TEST_F(DisplayRenderTest, HtmlColourAppliesToItsStretchOnly) {
    auto stage = Stage::create();
    stage->setColor(0xFFFFFF);
    auto f = std::make_shared<TextField>();
    f->setDefaultTextFormat(TextFormat("AvenirHeavy", 40, 0x000000));
    f->setFieldSize(400, 60);
    f->setHtmlText("ÜÜÜ<font color=\"#FF0000\">███</font>");
    stage->addChild(f);
    const QImage img = render::stage(*stage);
    int red = 0, redLeft = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                ++red;
                // A third, not half, because the blocks may be wider than the letters: at twice
                // the width, the three Ü still fill 3 / (3 + 6) of the line.
                if (x < f->textWidth() / 3) ++redLeft;
            }
        }
    EXPECT_GT(red, 100);    // the blocks are red
    EXPECT_EQ(redLeft, 0);  // the Ü before them are not
}

TEST_F(DisplayRenderTest, ObjectRenderIsCutToTheObjectsBounds) {
    auto stage = Stage::create();
    auto s = std::make_shared<Sprite>();
    s->setPosition(300, 300);
    s->addChild(rect(0x0F766E, 0, 0, 40, 20));
    s->addChild(rect(0xD64545, 40, 0, 40, 20));
    stage->addChild(s);
    // The two 40x20 halves make bounds of 80x20, doubled to 160x40. The position (300, 300) leaves
    // no margin, and pixel (140, 20) is local (70, 10), in the second half.
    const QImage img = render::object(*s, 2.0);
    ASSERT_EQ(img.size(), QSize(160, 40));
    EXPECT_EQ(at(img, 20, 20), 0x0F766Eu);
    EXPECT_EQ(at(img, 140, 20), 0xD64545u);
}

TEST_F(DisplayRenderTest, PicturesLoadLaterThroughTheLoopOrReportAnError) {
    // QImage::save does not create folders, so this one must exist first.
    QDir(QString::fromStdString(appDir())).mkpath("seiten");
    QImage png(10, 8, QImage::Format_ARGB32);
    png.fill(QColor(0x2F, 0x9E, 0x6B));
    ASSERT_TRUE(png.save(QString::fromStdString(appDir() + "/seiten/pic.png")));

    auto p = std::make_shared<Picture>();
    std::vector<std::string> events;
    p->addEventListener(DisplayEvent::COMPLETE, [&](Event&) { events.push_back("complete"); });
    p->addEventListener(IOErrorEvent::IO_ERROR, [&](Event& e) {
        events.push_back("error " + static_cast<IOErrorEvent&>(e).text);
    });
    p->load("seiten/pic.png");
    EXPECT_TRUE(events.empty());  // never inside the call
    // The outcome is delivered by a task on the loop, so a caller may still add listeners after
    // load() returns.
    runDue();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(p->width(), 10);
    EXPECT_EQ(p->height(), 8);

    events.clear();
    // The last path goes down one folder and up two, so it ends outside the app folder although it
    // starts inside.
    for (const char* bad : {"missing.png", "../outside.png", "/etc/passwd", "seiten/../../x.png"}) {
        p->load(bad);
        // Run after each load, because a newer load drops the one still waiting, and then fewer
        // than four errors would arrive.
        runDue();
    }
    ASSERT_EQ(events.size(), 4u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    for (const auto& e : events) EXPECT_EQ(e.rfind("error ", 0), 0u);

    // A load replaced by another is dropped.
    events.clear();
    // This load would end in an error; the single "complete" below shows that its result never
    // arrives.
    p->load("missing.png");
    p->load("seiten/pic.png");
    runDue();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));

    // JPEG too.
    ASSERT_TRUE(png.save(QString::fromStdString(appDir() + "/seiten/pic.jpg"), "JPEG"));
    events.clear();
    p->load("seiten/pic.jpg");
    runDue();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    // Back to the PNG, because JPEG is lossy and the last check compares the colour exactly.
    p->load("seiten/pic.png");
    runDue();

    auto stage = Stage::create();
    p->setPosition(20, 20);
    stage->addChild(p);
    // At (20, 20) the 10x8 picture covers x 20..29 and y 20..27, so this samples its middle.
    EXPECT_EQ(at(render::stage(*stage), 25, 24), 0x2F9E6Bu);
}

}  // namespace
}  // namespace mivra
