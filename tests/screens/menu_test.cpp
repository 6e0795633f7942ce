// The navigation menu: its rows from the catalogue's pages and its own fixed rows, and
// the row events it sends.

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "screens/info_block_sym.h"
#include "screens/new_navi_sym.h"
#include "screens/scroller_sym.h"
#include "catalogue_fixture.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

using test::pageList;
using test::RowEvents;

// Builds the navigation menu from page lists and checks the rows, their positions and the events
// they send. The main list holds one row per page followed by three fixed rows, while the
// information list has six fixed rows of its own. Page rows and fixed rows report under different
// commands, and the fixed rows count from 0 again, so a row's index alone does not tell what it
// sends. Init rebuilds the rows and resets which list is shown, so a test must choose the visible
// list after it.
class MenuTest : public test::ScreensTest {
protected:
    MenuTest() {
        fillTexts({"Therapeuten Tan", "Einstellungen Titel", "Informationen", "Seite 0", "Bedienungsanleitung"});
        stage->addChild(navi);
    }
    const newNaviListContainer_sym& mainRows() const { return *navi->scroller1_mc()->newNaviListContainer_mc(); }
    newNaviListContainer_sym& infoRows() { return *navi->scroller2_mc()->newNaviListContainer_mc(); }
    // The bounds include the outline, which reaches 1 above the row: a row placed at 0 has a
    // bounds top of -1, and adding 1 gives 0 again.
    static double rowTop(const newNaviListContainer_sym& c, int i) {
        return c.listBox().mcBackArray.at(static_cast<std::size_t>(i))->bounds(&c).top() + 1;  // less the outline
    }

    std::shared_ptr<newNavi_sym> navi = std::make_shared<newNavi_sym>();
    pugi::xml_document doc;
};

TEST_F(MenuTest, PageRowsThenFixedRowsAtTheirOffsetsAndTheEventOfEachRow) {
    struct Case { int pages; std::vector<double> fixedTops; };
    // Rows are 60 high and the fixed ones start 10 below the last page row: 12 * 60 + 10 = 730,
    // then 790 and 850. Without pages only the gap of 10 remains.
    for (const Case& c : {Case{12, {730, 790, 850}}, Case{0, {10, 70, 130}}}) {
        SCOPED_TRACE(c.pages);
        // A fresh document for each case, because the helper appends its list to the one it is
        // given.
        pugi::xml_document d;
        navi->init(pageList(d, c.pages), &texts);
        const auto& rows = mainRows();
        ASSERT_EQ(rows.rowCount(), c.pages + 3);
        EXPECT_EQ(rows.anzahlSeiten(), c.pages);
        for (int i = 0; i < c.pages; ++i) EXPECT_DOUBLE_EQ(rowTop(rows, i), 60.0 * i);
        for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(rowTop(rows, c.pages + j), c.fixedTops[j]);
        EXPECT_TRUE(traced("anzahlSeiten " + std::to_string(c.pages)));

        RowEvents events(*navi);
        auto& container = *navi->scroller1_mc()->newNaviListContainer_mc();
        // Rows are triggered by index, passed as text, without a pointer or a stage position.
        for (int i = 0; i < c.pages + 3; ++i) container.disPatch(std::to_string(i));
        ASSERT_EQ(events.seen.size(), static_cast<std::size_t>(c.pages + 3));
        // Without pages, row 3 does not exist.
        if (c.pages > 0) {
            EXPECT_EQ(events.seen[3], std::make_pair(std::string("First_rowClicked:"), std::string("3")));
        }
        // With 12 pages, rows 12, 13 and 14 arrive as fixed rows 0, 1 and 2.
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(events.seen[static_cast<std::size_t>(c.pages + j)],
                      std::make_pair(std::string("First_fixRowClicked:"), std::to_string(j)));
    }
}

TEST_F(MenuTest, RowsShowTheirLabelsStripsAndArrows) {
    navi->init(pageList(doc, 2), &texts);
    const auto& box = mainRows().listBox();
    // Labels: the text of the key, or the key itself.
    std::vector<std::string> labels;
    // The labels are direct children of the container, added in row order, so collecting the text
    // fields gives the rows from top to bottom.
    for (const auto& child : navi->scroller1_mc()->newNaviListContainer_mc()->children())
        if (auto f = std::dynamic_pointer_cast<TextField>(child)) labels.push_back(f->text());
    // "Seite 1" was not among the filled texts, so its key is shown.
    EXPECT_EQ(labels, (std::vector<std::string>{"de:Seite 0", "Seite 1", "de:Therapeuten Tan",
                                                "de:Einstellungen Titel", "de:Informationen"}));
    EXPECT_EQ(box.mcBackArray[1]->name(), "Back_1");
    auto fillOf = [](const Shape& s) {
        for (const auto& c : s.graphics().commands())
            if (c.kind == GraphicsCommand::Kind::BeginFill) return c.color;
        return 0u;
    };
    // The helper puts the page index in the second-last digit, so page 1 gives 0x100010.
    EXPECT_EQ(fillOf(*box.mcArray[1]), 0x100010u);  // the page's backColor
    EXPECT_EQ(fillOf(*box.mcArray[2]), 0xD0D0D0u);
    ASSERT_TRUE(box.zurSeite_mcArr[4]);
    EXPECT_EQ(box.zurSeite_mcArr[4]->name(), "4");
    EXPECT_DOUBLE_EQ(box.zurSeite_mcArr[4]->x(), 440);
    // Row 4 is the third fixed row after two pages. Its top is 4 * 60 + 10 = 250 and the arrow
    // sits 17 below that, at 267.
    EXPECT_DOUBLE_EQ(box.zurSeite_mcArr[4]->y(), 17 + 60 * 4 + 10);

    // The information list: six fixed rows, the imprint without an arrow.
    const auto& info = navi->scroller2_mc()->newNaviListContainer_mc()->listBox();
    ASSERT_EQ(info.mcBackArray.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(info.zurSeite_mcArr[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(info.zurSeite_mcArr[5]);
    // The flag is off for the row without an arrow, yet a tap on that row still sends its event,
    // as a later test shows.
    EXPECT_FALSE(info.clickable_arr[5]);
}

TEST_F(MenuTest, InitHidesTheInformationListAndBlockAndASecondInitReplacesTheRows) {
    EXPECT_FALSE(navi->visible());
    // Everything is made visible first, so that init has to hide it and does not just leave the
    // default.
    navi->setVisible(true);
    navi->scroller2_mc()->setVisible(true);
    navi->infoBlock_mc()->setVisible(true);
    navi->init(pageList(doc, 3), &texts);
    EXPECT_TRUE(navi->scroller1_mc()->visible());
    EXPECT_FALSE(navi->scroller2_mc()->visible());
    EXPECT_FALSE(navi->infoBlock_mc()->visible());

    const int children = navi->scroller1_mc()->newNaviListContainer_mc()->numChildren();
    navi->init(pageList(doc, 3), &texts);
    // An equal child count shows that the old labels, strips and arrows were removed and not
    // covered by new ones.
    EXPECT_EQ(navi->scroller1_mc()->newNaviListContainer_mc()->numChildren(), children);
    EXPECT_EQ(mainRows().rowCount(), 6);
}

TEST_F(MenuTest, APageListShorterThanItsCountIsReadAsFarAsItGoes) {
    // The list announces 5 pages but holds only 3.
    navi->init(pageList(doc, 5, 3), &texts);
    EXPECT_EQ(mainRows().anzahlSeiten(), 3);
    ASSERT_EQ(mainRows().rowCount(), 6);
    // 3 * 60 + 10 = 190; counting the announced 5 pages would give 310.
    EXPECT_DOUBLE_EQ(rowTop(mainRows(), 3), 190);  // the fixed rows follow the rows there are
    RowEvents events(*navi);
    navi->scroller1_mc()->newNaviListContainer_mc()->disPatch("3");
    EXPECT_EQ(events.seen.at(0), std::make_pair(std::string("First_fixRowClicked:"), std::string("0")));
}

TEST_F(MenuTest, TappingTheImprintRowWithoutArrowStillReportsIt) {
    // An empty node means no pages, but the fixed rows of both lists are still built.
    navi->init(pugi::xml_node(), &texts);
    navi->setVisible(true);
    navi->scroller1_mc()->setVisible(false);
    navi->scroller2_mc()->setVisible(true);
    // Listening on the stage also proves that the event travels up from the list through the menu.
    RowEvents events(*stage);
    // Row 5 of the information list, on the stage.
    const double y = navi->scroller2_mc()->y() + 110 + 245 + 300 + 30;
    stage->pointerDown(400, y);
    stage->pointerUp(400, y);
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(events.seen[0], std::make_pair(std::string("Second_fixRowClicked:"), std::string("5")));
}

TEST_F(MenuTest, TheVersionBlockGetsTheListAndTheTexts) {
    fillTexts({"Informationen", "App Version"});
    navi->initInfoBlock(&texts, {"Linux", "1.2.3"});
    // The app version is entry 1 of the list; a list of two entries is enough to fill it.
    EXPECT_EQ(navi->infoBlock_mc()->field("APP_txt")->text(), "1.2.3");
}

}  // namespace
}  // namespace mivra

namespace mivra {
namespace {

class MenuCatalogueTest : public test::CatalogueScreensTest {};

TEST_F(MenuCatalogueTest, TheShippedCataloguesPagesBecomeTheMainListsPageRows) {
    const pugi::xml_node pages = store().getSeitenXmlList();
    const int total = pages.child("totalGalleryItems").text().as_int();
    // A catalogue without pages would let the count checks below pass while proving little.
    ASSERT_GT(total, 0);
    auto navi = std::make_shared<newNavi_sym>();
    navi->init(pages, &store().getErrorStrings());
    const auto& rows = *navi->scroller1_mc()->newNaviListContainer_mc();
    EXPECT_EQ(rows.anzahlSeiten(), total);
    EXPECT_EQ(rows.rowCount(), total + 3);
    const pugi::xml_node first = pages.child("seite");
    std::string firstLabel;
    // The first text field among the children is the label of row 0, the first page.
    for (const auto& child : rows.children())
        if (auto f = std::dynamic_pointer_cast<TextField>(child)) {
            firstLabel = f->text();
            break;
        }
    EXPECT_EQ(firstLabel, store().getErrorStrings().getGuiText(first.child("alias").text().as_string()));
    // The lookup falls back to the key, so the equality above would also hold for a missing text;
    // this line rules that out.
    EXPECT_NE(firstLabel, first.child("alias").text().as_string());  // the catalogue has its text
}

}  // namespace
}  // namespace mivra
