// The programme gallery built from the shipped catalogue.

#include <gtest/gtest.h>

#include "screens/back_shape.h"
#include "screens/dyn_button_sym.h"
#include "screens/first_pages.h"
#include "screens/image_holder_sym.h"
#include "screens/small_controls.h"
#include "catalogue_fixture.h"

namespace mivra {
namespace {

// The gallery is built from the store's catalogue, so a test that needs another mask, mode or page
// changes the store first and calls build afterwards.
class GalleryTest : public test::CatalogueScreensTest {
protected:
    // The gallery is named and put on the stage before init, which does the whole building. It
    // comes back still hidden.
    std::shared_ptr<imageHolder_sym> build() {
        auto g = std::make_shared<imageHolder_sym>();
        g->setName("gallery_items");
        stage->addChild(g);
        g->init();
        return g;
    }
    // The nodes are handles into the store's own document, not copies. Setting a text through one
    // of them changes what a later build reads.
    std::vector<pugi::xml_node> pages() {
        std::vector<pugi::xml_node> v;
        for (auto p : store().getSeitenXmlList().children("seite")) v.push_back(p);
        return v;
    }
};

TEST_F(GalleryTest, BuildsPagesButtonsTitlesAndTheCoverHidden) {
    auto g = build();
    EXPECT_FALSE(g->visible());
    EXPECT_EQ(Stati::getInstance().galleryStatus(), Stati::INIT);
    const auto ps = pages();
    ASSERT_EQ(g->pageShapes().size(), ps.size());
    ASSERT_EQ(g->titles().size(), ps.size());
    // The index starts at 0, so the third page begins at 960 and its title at 1008. A width of 384
    // leaves 48 units free on both sides of the title.
    for (std::size_t i = 0; i < ps.size(); ++i) {
        SCOPED_TRACE(i);
        const auto b = g->pageShapes()[i]->graphics().bounds();
        EXPECT_EQ(b.left(), 480.0 * i);  // page n at 480 x (n - 1)
        EXPECT_EQ(g->titles()[i]->x(), 480.0 * i + 48);
        EXPECT_EQ(g->titles()[i]->fieldWidth(), 384);
        EXPECT_EQ(g->titles()[i]->getTextFormat().color, 0xFFFFFFu);
        EXPECT_EQ(g->titles()[i]->text(), store().getErrorStrings().getGuiText(ps[i].child("alias").text().as_string()));
    }
    // Pictures at the catalogue's place, unchanged.
    ASSERT_EQ(g->pictures().size(), ps.size());
    // Pictures can be matched to pages by index only because the shipped pages all have one, which
    // the size check above makes sure of. A page without a picture would shift the rest.
    for (std::size_t i = 0; i < ps.size(); ++i) {
        EXPECT_EQ(g->pictures()[i]->x(), ps[i].child("imageX").text().as_double());
        EXPECT_EQ(g->pictures()[i]->path(), std::string("seiten/") + ps[i].child("image").text().as_string());
    }
    // Pictures load after the build, so the clock has to move before the first one counts as
    // loaded.
    advance(50);
    EXPECT_TRUE(g->pictures()[0]->loaded());

    // Stacking: background, pages, buttons, titles, cover, spinner.
    EXPECT_EQ(g->getChildAt(0), g->background_mc());
    // The order of children is the order of drawing. The spinner has to be last to stay visible
    // above the cover, and the cover directly beneath it to hide all the pages.
    EXPECT_EQ(g->getChildAt(g->numChildren() - 1), g->spinner());
    EXPECT_EQ(g->getChildAt(g->numChildren() - 2), g->cover());
    EXPECT_EQ(g->cover()->name(), "Blende");
    EXPECT_TRUE(traced("Maske 11111111111111111111111100111"));
}

TEST_F(GalleryTest, MaskReleasesWithholdsAndPartnersGetNoButton) {
    auto g = build();
    ButtonTable& table = store().giveButtonObj();
    int released = 0, withheld = 0;
    // The records are read after the build, when the mask has been written into their visible
    // field. The loop compares them with the buttons that were made.
    for (const auto& [key, rec] : table) {
        const std::string ref = store().getRefByName(key);
        auto b = g->button(key);
        bool isPartner = false;
        // A button is a partner when another record refers to it. The reference is put in lower
        // case and gets "_mc", so one that reads ruecken_duo_b in lower case means
        // ruecken_duo_b_mc. "NA" and an empty reference mean no partner.
        for (const auto& [k2, r2] : table) {
            std::string r = store().getRefByName(k2);
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char may have for letters outside ASCII.
            for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (r != "na" && !r.empty() && r + "_mc" == key) isPartner = true;
        }
        SCOPED_TRACE(key);
        // Partners leave the loop before the counting, so released and withheld count only real
        // buttons.
        if (isPartner) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getFree(), rec.visible == "true");
        (rec.visible == "true" ? released : withheld)++;
        // The A/B sign shows exactly on the buttons that refer to a second device's programme, the
        // other side of the partner rule above.
        EXPECT_EQ(b->ab_mc()->visible(), !(ref == "NA" || ref.empty()));
        EXPECT_EQ(b->step_mc()->visible(), store().isAutoProgMitButName(key));
        EXPECT_EQ(b->x(), std::stod(rec.X));
        EXPECT_EQ(b->width(), std::stod(rec.WIDTH));
    }
    EXPECT_GT(released, 0);
    EXPECT_EQ(withheld, 2);  // the two zeros of the shipped mask
    // A button of the hidden archive page has no record and so no button.
    EXPECT_EQ(table.find("schlaf_klassisch_mc"), nullptr);
    EXPECT_EQ(g->button("schlaf_klassisch_mc"), nullptr);
}

TEST_F(GalleryTest, TwoDeviceButtonsAreDimmedInOneDeviceMode) {
    MySharedObject::getInstance().setModus(1);
    // Forty ones release the two-device button whatever its place in the mask, so that only the
    // mode can dim it. The text must be set before the build reads it.
    store().progsXML.document_element().child("mask").text().set(std::string(40, '1').c_str());
    auto g = build();
    auto b = g->button("ruecken_duo_mc");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->ab_mc()->visible());
    ASSERT_TRUE(b->getFree());
    // Dimming to 0.6 is not the same as withholding: the button remains released, and a tap still
    // takes it down to 0.4.
    EXPECT_EQ(b->alpha(), DisplayObject::storedAlpha(0.6));
    b->dispatchTap();
    EXPECT_EQ(b->alpha(), DisplayObject::storedAlpha(0.4));  // still takes taps
    EXPECT_EQ(g->button("ruecken_duo_b_mc"), nullptr);
    EXPECT_TRUE(traced("setABVisibility AB modus 1 / "));
}

TEST_F(GalleryTest, AShortMaskReleasesOnlyTheFirstButton) {
    store().progsXML.document_element().child("mask").text().set("1");
    auto g = build();
    for (const auto& b : g->buttons()) {
        const auto* rec = store().giveButtonObj().find(b->name());
        ASSERT_NE(rec, nullptr);
        // Records beyond the end of the mask count as withheld. With a mask of one digit only
        // index 0 is covered, and that digit releases it.
        EXPECT_EQ(b->getFree(), rec->index == 0) << b->name();
    }
}

TEST_F(GalleryTest, AHiddenPageKeepsBackgroundAndTitleButNoPicture) {
    store().giveButtonObj();
    auto ps = pages();
    ps[1].child("visible").text().set("no");
    ps[2].child("image").text().set("../secret.png");  // not a plain file name: no picture
    auto g = build();
    EXPECT_EQ(g->pageShapes().size(), ps.size());
    EXPECT_EQ(g->titles().size(), ps.size());
    // Two pictures are missing for different reasons: the second page is hidden and the third
    // names a path instead of a file. Both keep their background and title, so the other pages
    // stay in place.
    EXPECT_EQ(g->pictures().size(), ps.size() - 2);
    EXPECT_TRUE(traced("picture name refused: ../secret.png"));
}

TEST_F(GalleryTest, CoverGoesOnceAndBackgroundAndGalleryShowAndHide) {
    auto g = build();
    g->blendeWeg();
    EXPECT_FALSE(g->covered());
    const int n = g->numChildren();
    // The cover is already gone, so the second call must not remove another child in its place.
    g->blendeWeg();
    EXPECT_EQ(g->numChildren(), n);
    // blendeAuf and blendeZu switch the whole gallery, while bgWeg and bgDa switch only the
    // background inside it.
    g->blendeAuf();
    EXPECT_TRUE(g->visible());
    g->blendeZu();
    EXPECT_FALSE(g->visible());
    g->bgWeg();
    EXPECT_FALSE(g->background_mc()->visible());
    g->bgDa();
    EXPECT_TRUE(g->background_mc()->visible());
}

}  // namespace
}  // namespace mivra
