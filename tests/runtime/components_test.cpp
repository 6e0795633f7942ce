// The ready-made components: scroll bar bound to a text field, push button, progress bar,
// check box, text area, and the art helpers they draw with.
#include <QImage>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/art.h"
#include "runtime/display/components/register.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/render.h"
#include "runtime/display/stage.h"
#include "runtime/display/symbols.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

class ComponentsTest : public test::VirtualClockTest {
protected:
    // A wrapping field of 5 lines' height, with n explicit lines of text.
    std::shared_ptr<TextField> field(int lines) {
        auto f = std::make_shared<TextField>();
        f->setMultiline(true);
        f->setWordWrap(true);
        const TextFormat format(art::kFontRegular, 20, art::kText);
        f->setDefaultTextFormat(format);
        f->setTextFormat(format);
        f->setFieldSize(200, 5 * lineHeight() + 2 * TextField::kGutter);
        f->setText(text(lines));
        stage->addChild(f);
        return f;
    }
    static std::string text(int lines) {
        std::string s;
        for (int i = 1; i <= lines; ++i) s += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
        return s;
    }
    // The height of one line of the test's format.
    static double lineHeight() {
        TextField probe;
        const TextFormat format(art::kFontRegular, 20, art::kText);
        probe.setDefaultTextFormat(format);
        probe.setTextFormat(format);
        probe.setText("x");
        return probe.textHeight();
    }
    void tapAt(QPointF p) {
        stage->pointerDown(p.x(), p.y());
        stage->pointerUp(p.x(), p.y());
    }
    static QPointF centre(const DisplayObject& obj) { return obj.bounds().center(); }

    std::shared_ptr<Stage> stage = Stage::create();
};

TEST_F(ComponentsTest, ScrollBarIsEnabledExactlyWhenTheTextOverflows) {
    auto bar = std::make_shared<ScrollBar>(200);
    stage->addChild(bar);
    EXPECT_FALSE(bar->enabled());  // no field

    struct Row {
        int lines;
        bool enabled;
    };
    for (const Row& row : {Row{1, false}, Row{5, false}, Row{6, true}, Row{30, true}}) {
        SCOPED_TRACE(row.lines);
        auto f = field(row.lines);
        bar->setScrollTarget(f);
        EXPECT_EQ(bar->enabled(), row.enabled);
        EXPECT_EQ(bar->thumb()->visible(), row.enabled);
        EXPECT_EQ(bar->thumbRect().isEmpty(), !row.enabled);
    }

    // The bar follows text changes of its field by itself.
    auto f = field(2);
    bar->setScrollTarget(f);
    f->setText(text(12));
    EXPECT_TRUE(bar->enabled());
    EXPECT_TRUE(bar->thumb()->visible());
    f->setText(text(3));
    EXPECT_FALSE(bar->enabled());
    EXPECT_FALSE(bar->thumb()->visible());
    // With nothing to scroll the bar draws no track: nothing beside text that fits.
    EXPECT_TRUE(bar->track()->graphics().bounds().isEmpty());
}

TEST_F(ComponentsTest, ScrollBarRebindsAndLetsTheOldFieldGo) {
    auto bar = std::make_shared<ScrollBar>(200);
    stage->addChild(bar);
    auto longField = field(20);
    bar->setScrollTarget(longField);
    EXPECT_TRUE(longField->hasEventListener(DisplayEvent::SCROLL));
    longField->setScrollV(4);
    EXPECT_EQ(bar->scrollPosition(), 4);

    auto shortField = field(2);
    bar->setScrollTarget(shortField);
    EXPECT_EQ(bar->scrollTarget(), shortField);
    EXPECT_FALSE(longField->hasEventListener(DisplayEvent::SCROLL));
    EXPECT_FALSE(bar->enabled());
    EXPECT_EQ(bar->scrollPosition(), 1);

    // Back to a long field: the thumb fits the new text (a longer text, a shorter thumb).
    auto medium = field(8);
    auto longer = field(40);
    bar->setScrollTarget(medium);
    const double thumb8 = bar->thumbRect().height();
    bar->setScrollTarget(longer);
    EXPECT_LT(bar->thumbRect().height(), thumb8);

    // The bar holds its field weakly: a field that is gone leaves a disabled bar.
    stage->removeChild(longer);
    longer.reset();
    EXPECT_EQ(bar->scrollTarget(), nullptr);
    EXPECT_FALSE(bar->enabled());
    bar->update();
    bar->scrollBy(3);  // nothing to scroll, nothing breaks
}

TEST_F(ComponentsTest, ScrollBarArrowsTrackAndThumbScrollTheField) {
    auto f = field(25);
    auto bar = std::make_shared<ScrollBar>(300);
    bar->setPosition(300, 100);
    stage->addChild(bar);
    bar->setScrollTarget(f);
    ASSERT_TRUE(bar->enabled());
    const int max = f->maxScrollV();

    tapAt(centre(*bar->downArrow()));
    EXPECT_EQ(f->scrollV(), 2);
    tapAt(centre(*bar->upArrow()));
    tapAt(centre(*bar->upArrow()));
    EXPECT_EQ(f->scrollV(), 1);  // held to the first line

    // A press on the track below the thumb moves one page.
    const QRectF track = bar->trackRect();
    stage->pointerDown(bar->x() + 15, bar->y() + track.bottom() - 2);
    stage->pointerUp(bar->x() + 15, bar->y() + track.bottom() - 2);
    EXPECT_EQ(f->scrollV(), 1 + bar->pageSize());

    // Dragging the thumb to the end of the track reaches the last scroll position; the
    // pointer stays with the thumb when it leaves the bar.
    const QPointF grip = centre(*bar->thumb());
    stage->pointerDown(grip.x(), grip.y());
    stage->pointerMove(grip.x() + 80, bar->y() + 2 * bar->height());
    EXPECT_EQ(f->scrollV(), max);
    stage->pointerMove(grip.x(), bar->y() - 100);
    EXPECT_EQ(f->scrollV(), 1);
    stage->pointerUp(grip.x(), bar->y() - 100);
    stage->pointerMove(grip.x(), bar->y() + 2 * bar->height());
    EXPECT_EQ(f->scrollV(), 1);  // released: moves no longer drag

    // Scrolling the field moves the thumb.
    const double top = bar->thumbRect().top();
    f->setScrollV(max);
    EXPECT_GT(bar->thumbRect().top(), top);
    EXPECT_DOUBLE_EQ(bar->thumbRect().bottom(), bar->trackRect().bottom());
}

TEST_F(ComponentsTest, ScrollBarArrowsHideAndTheTrackTakesTheirPlace) {
    auto bar = std::make_shared<ScrollBar>(300, 30);
    stage->addChild(bar);
    EXPECT_EQ(bar->trackRect(), QRectF(0, 30, 30, 240));
    bar->setArrowsVisible(false);
    EXPECT_FALSE(bar->upArrow()->visible());
    EXPECT_FALSE(bar->downArrow()->visible());
    EXPECT_EQ(bar->trackRect(), QRectF(0, 0, 30, 300));
    // Setting its size redraws the bar instead of stretching it.
    bar->setHeight(400);
    EXPECT_DOUBLE_EQ(bar->scaleY(), 1);
    EXPECT_DOUBLE_EQ(bar->height(), 400);
    // A disabled bar takes no presses: the press goes to what lies below.
    auto f = field(1);
    bar->setScrollTarget(f);
    bar->setArrowsVisible(true);
    EXPECT_NE(stage->hitTarget(15, 15), bar->upArrow().get());
}

TEST_F(ComponentsTest, PartsKeptAfterTheirComponentIsGoneDoNotCallBack) {
    auto bar = std::make_shared<ScrollBar>(200);
    auto f = field(20);
    bar->setScrollTarget(f);
    auto arrow = bar->downArrow();
    bar.reset();
    arrow->dispatchTap();
    f->setScrollV(3);

    auto area = std::make_shared<TextArea>(300, 120);
    auto inner = area->textField();
    area.reset();
    inner->setText(text(30));
    inner->setScrollV(2);
    EXPECT_FALSE(inner->hasEventListener(DisplayEvent::SCROLL));
}

TEST_F(ComponentsTest, PushButtonTapsAndDisabledState) {
    auto button = std::make_shared<PushButton>("Weiter");
    button->setPosition(100, 600);
    stage->addChild(button);
    int taps = 0;
    button->addEventListener(MouseEvent::CLICK, [&](Event& e) {
        EXPECT_EQ(e.target(), button.get());  // the label never takes the tap
        ++taps;
    });
    tapAt(centre(*button->labelField()));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(button->label(), "Weiter");

    button->setEnabled(false);
    tapAt(centre(*button));
    EXPECT_EQ(taps, 1);
    button->setEnabled(true);

    // Small sizes are raised to the touch target; sizes redraw, they do not scale.
    button->setSize(30, 20);
    EXPECT_DOUBLE_EQ(button->width(), art::kTouchTarget);
    EXPECT_DOUBLE_EQ(button->height(), art::kTouchTarget);
    button->setWidth(300);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1);
    EXPECT_DOUBLE_EQ(button->width(), 300);
    // The label stays inside the button.
    EXPECT_TRUE(button->bounds().contains(button->labelField()->bounds()));
}

TEST_F(ComponentsTest, ProgressBarShowsAShareAndTakesNoPresses) {
    auto bar = std::make_shared<ProgressBar>(300, 12);
    bar->setPosition(90, 400);
    stage->addChild(bar);
    struct Row {
        double value, maximum, percent;
    };
    for (const Row& r : {Row{3, 12, 25}, Row{0, 12, 0}, Row{12, 12, 100}, Row{15, 12, 100}, Row{-2, 12, 0},
                         Row{4, 0, 0}}) {
        bar->setProgress(r.value, r.maximum);
        EXPECT_DOUBLE_EQ(bar->percentComplete(), r.percent) << r.value << " of " << r.maximum;
    }
    // The filled part: a second rounded rectangle, a quarter of the track's width.
    bar->setProgress(1, 4);
    const auto& cmds = bar->graphics().commands();
    std::vector<double> widths;
    for (const auto& c : cmds)
        if (c.kind == GraphicsCommand::Kind::DrawRoundRect) widths.push_back(c.args[2]);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_DOUBLE_EQ(widths[0], 300);
    EXPECT_DOUBLE_EQ(widths[1], 75);
    EXPECT_EQ(stage->hitTarget(150, 406), stage.get());
}

TEST_F(ComponentsTest, CheckBoxToggles) {
    auto box = std::make_shared<CheckBox>("Ton");
    box->setPosition(40, 200);
    stage->addChild(box);
    std::vector<bool> changes;
    stage->addEventListener(DisplayEvent::CHANGE, [&](Event&) { changes.push_back(box->selected()); });
    tapAt(centre(*box));
    tapAt(QPointF(box->x() + 200, box->y() + 5));  // the whole row takes the tap
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    box->setSelected(true);  // from code: no event
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_TRUE(box->selected());
    EXPECT_GE(box->height(), art::kTouchTarget);
    box->setEnabled(false);
    tapAt(centre(*box));
    EXPECT_TRUE(box->selected());
}

TEST_F(ComponentsTest, TextAreaShowsItsBarOnlyWhileTheTextOverflows) {
    auto area = std::make_shared<TextArea>(300, 120);
    stage->addChild(area);
    area->setText("short");
    EXPECT_FALSE(area->scrollBar()->visible());
    area->setText(text(20));
    EXPECT_TRUE(area->scrollBar()->visible());
    EXPECT_EQ(area->scrollBar()->scrollTarget(), area->textField());
    area->setHtmlText("<b>one</b> <img src='x.png'>line");
    EXPECT_EQ(area->text(), "one line");
    EXPECT_FALSE(area->scrollBar()->visible());
    EXPECT_TRUE(area->editable());
    area->setEditable(false);
    EXPECT_EQ(area->textField()->type(), TextField::Type::Dynamic);
}

TEST_F(ComponentsTest, ArtHelpers) {
    // Contrast as the accessibility guidelines measure it: both ends of the scale, either order.
    EXPECT_NEAR(art::contrastRatio(0x000000, 0xFFFFFF), 21, 1e-9);
    EXPECT_NEAR(art::contrastRatio(0xFFFFFF, 0x000000), 21, 1e-9);
    EXPECT_NEAR(art::contrastRatio(0x777777, 0x777777), 1, 1e-9);
    EXPECT_NEAR(art::contrastRatio(0xFFFFFF, 0x767676), 4.54, 0.01);  // the lightest grey legible on white
    EXPECT_LT(art::contrastRatio(0xFFFFFF, art::kBackground), 1.5);   // white on the stage: unreadable

    EXPECT_DOUBLE_EQ(art::legibleSize(10), art::kMinTextSize);
    EXPECT_DOUBLE_EQ(art::legibleSize(22), 22);
    EXPECT_EQ(art::touchRect(QRectF(10, 10, 20, 100)), QRectF(-12, 10, 64, 100));

    Graphics g;
    art::card(g, QRectF(0, 0, 100, 50));
    ASSERT_EQ(g.commands().size(), 3u);
    EXPECT_EQ(g.commands()[0].color, art::kSurface);
    EXPECT_DOUBLE_EQ(g.commands()[1].args[4], 2 * art::kRadius);  // the runtime takes the diameter

    Graphics icon;
    art::chevron(icon, 10, 10, 12, art::Direction::Down, art::kText);
    EXPECT_EQ(icon.commands()[0].kind, GraphicsCommand::Kind::LineStyle);
    EXPECT_DOUBLE_EQ(icon.commands()[0].args[0], art::kIconStroke);
    EXPECT_EQ(icon.commands().back().kind, GraphicsCommand::Kind::LineStyle);  // lines off again

    // A quarter arc from 12 to 3 o'clock: two curves, ending at the right of the centre.
    Graphics ring;
    art::arc(ring, 100, 100, 50, 0, 90, art::kPrimary);
    std::vector<GraphicsCommand> curves;
    for (const auto& c : ring.commands())
        if (c.kind == GraphicsCommand::Kind::CurveTo) curves.push_back(c);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_NEAR(curves.back().args[2], 150, 1e-9);
    EXPECT_NEAR(curves.back().args[3], 100, 1e-9);
    EXPECT_NEAR(ring.bounds().top(), 50 - art::kIconStroke / 2, 0.5);
}

TEST_F(ComponentsTest, ComponentsRenderWithTheirColours) {
    auto button = std::make_shared<PushButton>("Start", art::ButtonStyle::Primary, 200, 64);
    button->setPosition(140, 100);
    auto secondary = std::make_shared<PushButton>("Abbrechen", art::ButtonStyle::Secondary, 200, 64);
    secondary->setPosition(140, 200);
    auto bar = std::make_shared<ProgressBar>(300, 12);
    bar->setPosition(90, 320);
    bar->setProgress(1, 2);
    for (const auto& obj : std::vector<DisplayObjectPtr>{button, secondary, bar}) stage->addChild(obj);

    const QImage image = render::stage(*stage, QSize(480, 800));
    EXPECT_EQ(image.pixelColor(150, 110), QColor(art::kPrimary));
    EXPECT_EQ(image.pixelColor(141, 232), QColor(art::kPrimary));  // the outline
    EXPECT_EQ(image.pixelColor(150, 210), QColor(art::kSurface));
    EXPECT_EQ(image.pixelColor(120, 326), QColor(art::kPrimary));       // filled half
    EXPECT_EQ(image.pixelColor(360, 326), QColor(art::kPrimaryLight));  // empty half
    EXPECT_EQ(image.pixelColor(20, 20), QColor(0xF4F7F8));              // the stage behind
    // The primary label is drawn: white pixels in the middle of the button.
    int white = 0;
    for (int y = 110; y < 154; ++y)
        for (int x = 160; x < 320; ++x)
            if (image.pixelColor(x, y).lightness() > 200) ++white;
    EXPECT_GT(white, 40);
}

TEST_F(ComponentsTest, RegisteredByClassName) {
    registerComponentSymbols();
    registerComponentSymbols();
    for (const char* name : {"PushButton", "ProgressBar", "ScrollBar", "TextArea", "CheckBox", "Panel"})
        EXPECT_NE(SymbolRegistry::instance().create(name), nullptr) << name;
    EXPECT_NE(SymbolRegistry::instance().create<ScrollBar>("ScrollBar"), nullptr);
}

}  // namespace
}  // namespace mivra
