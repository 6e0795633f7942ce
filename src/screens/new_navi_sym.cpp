/*
 * Turns the catalogue's page list and fixed tables of rows into the two lists of the menu, and
 * turns a tapped row back into an event. newNavi_sym creates the scrollers and hands each its
 * data, the row container works out the rows and their order, and listElement draws them. Page
 * rows come first and fixed rows follow in one shared numbering. disPatch relies on that numbering
 * to tell the two kinds apart, so init has to run before it.
 */
#include "screens/new_navi_sym.h"

#include <algorithm>
#include <charconv>

#include "catalogue/programme.h"
#include "core/app_events.h"
#include "core/error_strings.h"
#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "screens/info_block_sym.h"
#include "screens/scroller_sym.h"

namespace mivra {

namespace {
constexpr const char* kTag = "61.1 screens_package newNaviListContainer_sym";

// Reads the leading number and ignores what follows it, so "12 pages" gives 12. Text without a
// number, or with one too large for an int, gives 0.
int wholeNumber(const std::string& text) {
    int n = 0;
    // from_chars does not skip white space itself, so a number set on its own line in the XML
    // would otherwise read as 0.
    const char* b = text.data();
    while (b != text.data() + text.size() && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
    const auto r = std::from_chars(b, text.data() + text.size(), n);
    return r.ec == std::errc() ? n : 0;
}

std::string childText(const pugi::xml_node& n, const char* name) { return n.child(name).text().as_string(); }
}  // namespace

namespace menu {

// Built once and shared. A row's position here is the index that disPatch reports, so reordering
// the rows changes what a tap means to the receiver.
const std::vector<MenuRow>& mainRows() {
    static const std::vector<MenuRow> rows = {
        {kFixedRowColor, "Therapeuten Tan", true},
        {kFixedRowColor, "Einstellungen Titel", true},
        {kFixedRowColor, "Informationen", true},
    };
    return rows;
}

const std::vector<MenuRow>& infoRows() {
    static const std::vector<MenuRow> rows = {
        {kFixedRowColor, "Bedienungsanleitung", true}, {kFixedRowColor, "Handbuch", true},
        {kFixedRowColor, "Webseite", true},            {kFixedRowColor, "Datenschutz Label", true},
        {kFixedRowColor, "Kontakt Label", true},       {kFixedRowColor, "Impressum Label", false},
    };
    return rows;
}

int pageRowCount(const pugi::xml_node& pages) {
    if (!pages) return 0;
    // A negative total counts as 0. A total of 5 with three `seite` elements gives 3, and a total
    // of 2 with the same three gives 2.
    const int total = std::max(0, wholeNumber(childText(pages, "totalGalleryItems")));
    int present = 0;
    for (auto s = pages.child("seite"); s && present < total; s = s.next_sibling("seite")) ++present;
    return present;
}

std::vector<MenuRow> pageRows(const pugi::xml_node& pages) {
    std::vector<MenuRow> rows;
    const int n = pageRowCount(pages);
    for (auto s = pages.child("seite"); s && static_cast<int>(rows.size()) < n; s = s.next_sibling("seite"))
        rows.push_back({Programme::parseColor(childText(s, "backColor")), childText(s, "alias"), true});
    return rows;
}

}  // namespace menu

// ---- zurSeite_sym

zurSeite_sym::zurSeite_sym() {
    art::chevron(graphics(), kSize / 2, kSize / 2, 14, art::Direction::Right, menu::kTextColor);
    setMouseEnabled(false);  // the list's touch area finds the row
}

// ---- listElement

void listElement::init(DisplayObject* menu, const std::string& kennung) {
    mcRoot = menu;
    _kennung = kennung;
    // Only the tables are emptied. Shapes already drawn stay in their container, which is why the
    // container's init removes its children itself.
    clickable_arr.clear();
    mcArray.clear();
    mcBackArray.clear();
    zurSeite_mcArr.clear();
}

// Draws one row at ROWHEIGHT * index + offsetY and files its pieces under the index, which must
// not be negative. In a main list with three page rows, the first fixed row has index 3 and offset
// 10, so its top is at 190 and not 180.
void listElement::renderElement(Container& target, std::uint32_t stripColor, std::uint32_t textColor,
                                const std::string& label, int index, int pageRows, double offsetY, bool clickable) {
    anzahlSeiten = pageRows;
    const double top = ROWHEIGHT * index + offsetY;
    const auto at = static_cast<std::size_t>(index);
    // The tables grow to fit the index, so rows may come in any order; skipped places hold false
    // and null.
    if (clickable_arr.size() <= at) {
        clickable_arr.resize(at + 1, false);
        mcArray.resize(at + 1);
        mcBackArray.resize(at + 1);
        zurSeite_mcArr.resize(at + 1);
    }
    clickable_arr[at] = clickable;

    auto back = std::make_shared<Shape>();
    back->setName(menu::kBackPrefix + std::to_string(index));
    back->graphics().lineStyle(2, menu::kTextColor, 1);
    back->graphics().beginFill(0xFFFFFF, 1);
    back->graphics().drawRect(0, top, kRowWidth, ROWHEIGHT);
    back->graphics().endFill();
    target.addChild(back);
    mcBackArray[at] = back;

    // Added after the background so that it covers that shape's left 20 units. The label and the
    // arrow come later still and lie on top.
    auto strip = std::make_shared<Shape>();
    strip->graphics().lineStyle(2, 0xFFFFFF, 1);
    strip->graphics().beginFill(stripColor, 1);
    strip->graphics().drawRect(0, top, kStripWidth, ROWHEIGHT);
    strip->graphics().endFill();
    target.addChild(strip);
    mcArray[at] = strip;

    auto field = maker_.onlyMake(target, kLabelX, kLabelY + top, TextField::AutoSize::Left, TextField::Type::Dynamic,
                                 TextField::AntiAlias::Advanced, false, false, art::kFontHeavy, textColor,
                                 SCHRIFTHEIGHT, TextFormat::Align::Left, label);
    field->setMouseEnabled(false);

    if (clickable) {
        auto arrow = std::make_shared<zurSeite_sym>();
        arrow->setName(std::to_string(index));
        arrow->setPosition(kArrowX, kArrowY + top);
        target.addChild(arrow);
        zurSeite_mcArr[at] = arrow;
    }
}

// ---- newNaviListContainer_sym

void newNaviListContainer_sym::init(const pugi::xml_node& pages, const std::vector<MenuRow>& fixedRows,
                                    DisplayObject* menu, ErrorStrings* texts, std::uint32_t textColor,
                                    const std::string& kennung, double offsetY) {
    // A second fill replaces the rows, so that one tap gives one event.
    removeChildren();
    myErrors_ = texts;
    kennung_ = kennung;
    // A fresh renderer drops the shapes of the previous fill, so rowCount does not count rows that
    // are gone.
    listBox_ = listElement();
    listBox_.init(menu, kennung);
    // Without a text store the key itself becomes the label.
    auto text = [&](const std::string& key) { return texts ? texts->getGuiText(key) : key; };

    const std::vector<MenuRow> pageRows = menu::pageRows(pages);
    anzahlSeiten_ = static_cast<int>(pageRows.size());
    for (int i = 0; i < anzahlSeiten_; ++i) {
        const MenuRow& r = pageRows[static_cast<std::size_t>(i)];
        listBox_.renderElement(*this, r.backColor, textColor, text(r.alias), i, anzahlSeiten_, 0, true);
    }
    UserTrace::getInstance().print(kTag, Value("anzahlSeiten " + std::to_string(anzahlSeiten_)));
    for (std::size_t j = 0; j < fixedRows.size(); ++j) {
        const MenuRow& r = fixedRows[j];
        // The fixed rows go on counting where the page rows stop, and only they are moved down by
        // `offsetY`.
        listBox_.renderElement(*this, r.backColor, textColor, text(r.alias), static_cast<int>(j) + anzahlSeiten_,
                               anzahlSeiten_, offsetY, r.clickable);
    }
}

// Undoes the shared numbering of init. With three page rows in the list "First", "1" is sent as
// "First_rowClicked:" with "1", and "4" as "First_fixRowClicked:" with "1". The information list
// has no page rows, so there the index goes out unchanged. Text that is not a number counts as row
// 0.
void newNaviListContainer_sym::disPatch(const std::string& rowIndex) {
    const int i = wholeNumber(rowIndex);
    const bool pageRow = anzahlSeiten_ > i;
    const std::string befehl = kennung_ + (pageRow ? menu::kRowClicked : menu::kFixRowClicked);
    myDataEvent e(myDataEvent::TYPE, true, true, befehl, std::to_string(pageRow ? i : i - anzahlSeiten_));
    dispatchEvent(e);
}

// ---- newNavi_sym

newNavi_sym::newNavi_sym() {
    auto& g = graphics();
    art::card(g, QRectF(0, 0, 480, 800), art::kBackground, 0);

    // Children added later are drawn above earlier ones, so the order of the addChild calls below
    // sets what covers what.
    scroller1_ = std::make_shared<scroller_sym>();
    scroller1_->setName("scroller1_mc");
    addChild(scroller1_);

    // The top band stays above the main list, so rows scrolled up pass under it.
    auto top = std::make_shared<Sprite>();
    top->setName("topBand");
    art::card(top->graphics(), QRectF(0, 0, 480, kTopBarHeight), art::kBackground, 0);
    art::divider(top->graphics(), 0, kTopBarHeight - 1, 480);
    addChild(top);

    // The version block above the information list, a little smaller than drawn so that
    // six rows fit below it; the rows lie over its card's lower margin.
    infoBlock_ = std::make_shared<InfoBlock_sym>();
    infoBlock_->setName("infoBlock_mc");
    infoBlock_->setScale(kInfoBlockScale);
    infoBlock_->setPosition(kInfoBlockX, kInfoBlockY);
    addChild(infoBlock_);
    scroller2_ = std::make_shared<scroller_sym>();
    scroller2_->setName("scroller2_mc");
    scroller2_->setY(kInfoListY);
    addChild(scroller2_);
    // The version block starts hidden, as does the whole menu; init hides the block again after
    // each fill.
    infoBlock_->setVisible(false);
    setVisible(false);
}

void newNavi_sym::init(const pugi::xml_node& pages, ErrorStrings* texts) {
    scroller1_->init(pages, menu::mainRows(), this, texts, menu::kTextColor, menu::kMainList, menu::kMainOffset);
    // An empty node stands for "no page list": pageRowCount gives 0 for it, so this list holds the
    // six information rows alone.
    scroller2_->init(pugi::xml_node(), menu::infoRows(), this, texts, menu::kTextColor, menu::kInfoList,
                     menu::kInfoOffset);
    scroller2_->setVisible(false);
    infoBlock_->setVisible(false);
}

// Separate from init, so the version texts can be set or renewed without building the lists again.
// It does not show the block.
void newNavi_sym::initInfoBlock(ErrorStrings* texts, const std::vector<std::string>& versions) {
    infoBlock_->init(versions, texts);
}

}  // namespace mivra
