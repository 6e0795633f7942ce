// What a patient must be able to read, measured on the shipped catalogue: every gallery
// label fits its column in every language, and the running programme's remaining time
// and the page titles stand out from what they are drawn on.

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/display/art.h"
#include "runtime/display/render.h"
#include "screens/back_shape.h"
#include "screens/dauer.h"
#include "screens/dyn_button_sym.h"
#include "screens/first_pages.h"
#include "screens/hilfe.h"
#include "screens/image_holder_sym.h"
#include "screens/info_block_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "catalogue_fixture.h"

namespace mivra {
namespace {

// Two columns per page: a label may take the distance between their middles, less a gap.
constexpr double kColumn = 240;
constexpr double kGap = 8;

class LookTest : public test::CatalogueScreensTest {
protected:
    std::shared_ptr<imageHolder_sym> gallery() {
        auto g = std::make_shared<imageHolder_sym>();
        stage->addChild(g);
        g->init();
        g->blendeWeg();
        g->blendeAuf();
        for (const auto& b : g->buttons()) {
            b->dauer_mc()->setLabel(store().getLabelByName(b->name()));
            b->setBackcolor(store().getColorByName(b->name()));
            b->clickableTrue();
            b->enableButton();
        }
        return g;
    }

    // The least contrast between the solid pixels of `field` and what lies under them:
    // the stage drawn with the field and without it; the pixels that change most are the
    // glyphs' cores, and each is compared with the same pixel drawn without the text.
    double contrastOf(TextField& field) {
        const QImage with = render::stage(*stage);
        field.setVisible(false);
        const QImage without = render::stage(*stage);
        field.setVisible(true);
        const QRectF box = field.bounds(stage.get());
        std::vector<std::pair<int, QPoint>> changed;
        int most = 0;
        for (int y = std::max(0, int(box.top())); y < std::min(with.height(), int(box.bottom()) + 1); ++y)
            for (int x = std::max(0, int(box.left())); x < std::min(with.width(), int(box.right()) + 1); ++x) {
                const QColor a(with.pixel(x, y)), b(without.pixel(x, y));
                const int apart = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                            std::abs(a.blue() - b.blue())});
                if (apart == 0) continue;
                most = std::max(most, apart);
                changed.push_back({apart, QPoint(x, y)});
            }
        if (changed.empty()) return 1;  // nothing drawn: no contrast at all
        double least = 21;
        for (const auto& [apart, p] : changed) {
            if (apart < most * 0.9) continue;  // the glyphs' anti-aliased edges
            least = std::min(least, art::contrastRatio(with.pixel(p) & 0xFFFFFF, without.pixel(p) & 0xFFFFFF));
        }
        return least;
    }
};

TEST_F(LookTest, EveryGalleryLabelFitsItsColumnInEveryLanguage) {
    const auto all = store().getErrorStrings().getLanguages();
    ASSERT_GT(all.size(), 10u);
    for (std::size_t i = 1; i < all.size(); ++i) {
        const std::string& language = all[i];
        SCOPED_TRACE(language);
        MySharedObject::getInstance().setLanguage(language);
        loadCatalogue(language);
        stage->removeChildren();
        auto g = gallery();
        ASSERT_FALSE(g->buttons().empty());
        for (const auto& b : g->buttons()) {
            const auto& label = b->dauer_mc()->label();
            const QRectF box = label->bounds(g.get());
            const double page = std::floor((b->x() + b->width() / 2) / imageHolder_sym::kPageWidth);
            const double left = page * imageHolder_sym::kPageWidth;
            EXPECT_LE(label->textWidth() * b->scaleX(), kColumn - kGap) << label->text();
            EXPECT_GE(box.left(), left) << label->text();
            EXPECT_LE(box.right(), left + imageHolder_sym::kPageWidth) << label->text();
        }
    }
}

// Every shown text field of a filled screen holds its text: one line within its width,
// several within its height (a field that scrolls may hold more). Auto-sized fields grow.
void expectTextsFit(const DisplayObject& obj, const std::vector<std::string>& scrolled) {
    const auto* holder = dynamic_cast<const Container*>(&obj);
    if (!holder) return;
    for (int i = 0; i < holder->numChildren(); ++i) {
        const auto child = holder->getChildAt(i);
        if (!child->visible()) continue;
        if (const auto* f = dynamic_cast<const TextField*>(child.get())) {
            if (f->text().empty() || f->autoSize() != TextField::AutoSize::None) continue;
            if (std::find(scrolled.begin(), scrolled.end(), f->name()) != scrolled.end()) continue;
            const double room = 2 * TextField::kGutter;
            if (f->multiline())
                EXPECT_LE(f->textHeight(), f->fieldHeight() - room + 0.5) << f->text();
            else
                EXPECT_LE(f->textWidth(), f->fieldWidth() - room + 0.5) << f->text();
            continue;
        }
        expectTextsFit(*child, scrolled);
    }
}

TEST_F(LookTest, TheTextsOfTheScreensFitTheirFieldsInEveryLanguage) {
    const auto all = store().getErrorStrings().getLanguages();
    for (std::size_t i = 1; i < all.size(); ++i) {
        const std::string& language = all[i];
        SCOPED_TRACE(language);
        MySharedObject::getInstance().setLanguage(language);
        loadCatalogue(language);
        ErrorStrings* texts = &store().getErrorStrings();
        stage->removeChildren();

        auto hint = std::make_shared<hinweis_sym>();
        stage->addChild(hint);
        hint->init(texts);
        auto settings = std::make_shared<kvtSharedObject_sprite>();
        stage->addChild(settings);
        settings->setErrorStrings(texts);
        settings->openSODialog();
        auto page = std::make_shared<Seite2_sym>();
        stage->addChild(page);
        page->setErrorStrings(texts);
        auto terms = std::make_shared<disclaimer_sym>();
        stage->addChild(terms);
        terms->setErrorStrings(texts);
        terms->init();
        auto info = std::make_shared<InfoBlock_sym>();
        stage->addChild(info);
        info->init({"Linux", "1.0.0", "1.0", "-", "-", store().progs_version, store().progs_art}, texts);
        auto help = std::make_shared<hilfe>();
        stage->addChild(help);
        const std::string name = store().giveButtonObj().begin()->first;
        auto b = std::make_shared<dynButton_sym>();
        b->setName(name);
        b->hilfeLabelText = store().getLabelByName(name);
        b->hilfeDauerString_txt = store().getDauerByName(name);
        help->setAutoFlag(false);
        help->setPlayFlag(false);
        help->setErrorStrings(texts);
        help->setHilfeGivenMC(b, 0);
        for (const auto& screen : std::vector<std::shared_ptr<DisplayObject>>{hint, settings, page, terms, info, help}) {
            screen->setVisible(true);
            expectTextsFit(*screen, {"basisText_txt", "disclaimer_ta", "hilfeText_ta"});
        }
    }
}

TEST_F(LookTest, TheRunningButtonsRemainingTimeStandsOutFromItsBackdrop) {
    // The running view: the programme's colour from the top 80, the button enlarged at
    // the top middle, a quarter done, in contact.
    for (const auto& [name, rec] : store().giveButtonObj()) {
        SCOPED_TRACE(name);
        stage->removeChildren();
        const std::uint32_t colour = store().getColorByName(name);
        auto backdrop = std::make_shared<BackShape>();
        backdrop->draw(colour, 1, 80);
        stage->addChild(backdrop);
        auto b = std::make_shared<dynButton_sym>();
        b->setName(name);
        stage->addChild(b);
        b->init(rec.dateiName, 1);
        b->setFree();
        b->setBackcolor(colour);
        b->setErrorStrings(&store().getErrorStrings());
        const auto ring = b->dauer_mc();
        ring->setLabel(store().getLabelByName(name));
        ring->setMascColor(colour, 1);
        ring->setNullStart(1200);
        for (int reading = 0; reading < 2; ++reading) {
            ring->setDauer(dauer::angleFor(900, 1200), 0xFFFFFF, false);
            ring->setFrequenz(77.6, 0, 40, true, false);
        }
        b->enableButtonAni();
        EXPECT_GE(contrastOf(*ring->dauerTxt()), art::kMinTextContrast);
        EXPECT_GE(contrastOf(*ring->frequenzTxt()), art::kMinTextContrast);
        EXPECT_GE(contrastOf(*ring->label()), art::kMinTextContrast);
        EXPECT_GE(contrastOf(*ring->fortschrittTxt()), art::kMinTextContrast);
    }
}

TEST_F(LookTest, PageTitlesStandOutFromTheirPages) {
    auto g = gallery();
    for (std::size_t i = 0; i < g->titles().size(); ++i) {
        SCOPED_TRACE(i);
        g->setX(-imageHolder_sym::kPageWidth * static_cast<double>(i));
        EXPECT_GE(contrastOf(*g->titles()[i]), art::kMinTextContrast) << g->titles()[i]->text();
    }
}

}  // namespace
}  // namespace mivra
