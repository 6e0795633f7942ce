#pragma once
// The navigation menu: a main list with a row per gallery page of the catalogue and
// three fixed rows, and an information list of six fixed rows below the version block.
//
// Each list is a drag-scrolling area (scroller_sym) around a row container, which lays
// its rows out with the row renderer listElement and reports a tapped row as a bubbling
// myDataEvent: the list's name and "_rowClicked:" with the page index for a page row,
// or the name and "_fixRowClicked:" with the fixed row's index for a fixed row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/clone_text.h"
#include "runtime/display/clip.h"
#include "runtime/display/graphics.h"
#include "runtime/display/text_field.h"

namespace mivra {

class ErrorStrings;
class InfoBlock_sym;
class scroller_sym;

// One row as the lists take it: the strip's colour, the text key of the label and
// whether the row has an arrow.
struct MenuRow {
    std::uint32_t backColor = 0;
    std::string alias;
    bool clickable = true;
};

namespace menu {
inline constexpr const char* kMainList = "First";
inline constexpr const char* kInfoList = "Second";
inline constexpr const char* kRowClicked = "_rowClicked:";
inline constexpr const char* kFixRowClicked = "_fixRowClicked:";
inline constexpr const char* kBackPrefix = "Back_";
inline constexpr std::uint32_t kTextColor = 0x9EA49C;
inline constexpr std::uint32_t kFixedRowColor = 0xD0D0D0;
inline constexpr double kMainOffset = 10;   // gap between the last page row and the fixed rows
inline constexpr double kInfoOffset = 245;  // the information list starts below the version block

// The fixed rows of the main list and of the information list.
const std::vector<MenuRow>& mainRows();
const std::vector<MenuRow>& infoRows();

// The number of page rows of a page list: the whole number in its `totalGalleryItems`,
// but never more than the `seite` elements it has (0 for no list).
int pageRowCount(const pugi::xml_node& pages);
// The page rows of a page list, as many as pageRowCount.
std::vector<MenuRow> pageRows(const pugi::xml_node& pages);
}  // namespace menu

// The arrow at the right end of a clickable row.
class zurSeite_sym : public Sprite {
public:
    static constexpr double kSize = 26;
    zurSeite_sym();
};

// The row renderer: draws rows into a container and remembers their pieces.
class listElement {
public:
    static constexpr double ROWHEIGHT = 60;
    static constexpr double SCHRIFTHEIGHT = 20;
    static constexpr double kRowWidth = 480;
    static constexpr double kStripWidth = 20;
    static constexpr double kLabelX = 20, kLabelY = 14;
    static constexpr double kArrowX = 440, kArrowY = 17;

    // The menu the rows belong to (not owned) and the list's name; starts empty tables.
    void init(DisplayObject* menu, const std::string& kennung);
    void renderElement(Container& target, std::uint32_t stripColor, std::uint32_t textColor,
                       const std::string& label, int index, int pageRows, double offsetY, bool clickable);

    std::vector<bool> clickable_arr;
    std::vector<std::shared_ptr<Shape>> mcArray;      // the strips
    std::vector<std::shared_ptr<Shape>> mcBackArray;  // the backgrounds "Back_<i>"
    std::vector<std::shared_ptr<zurSeite_sym>> zurSeite_mcArr;  // null for a row without arrow
    int anzahlSeiten = 0;
    std::string _kennung;
    DisplayObject* mcRoot = nullptr;  // the menu, which owns the list

private:
    cloneText maker_;
};

// The rows of one list.
class newNaviListContainer_sym : public Clip {
public:
    // Builds the rows anew: the page rows (none without a page list) at offset 0, then the
    // fixed rows at `offsetY`. Texts are owned by the caller; labels show the keys without one.
    void init(const pugi::xml_node& pages, const std::vector<MenuRow>& fixedRows, DisplayObject* menu,
              ErrorStrings* texts, std::uint32_t textColor, const std::string& kennung, double offsetY);
    // Reports a tap on the row of this index (as text) as a bubbling myDataEvent.
    void disPatch(const std::string& rowIndex);

    int anzahlSeiten() const { return anzahlSeiten_; }
    const std::string& kennung() const { return kennung_; }
    const listElement& listBox() const { return listBox_; }
    int rowCount() const { return static_cast<int>(listBox_.mcBackArray.size()); }

private:
    int anzahlSeiten_ = 0;
    std::string kennung_;
    ErrorStrings* myErrors_ = nullptr;
    listElement listBox_;
};

class newNavi_sym : public Clip {
public:
    static constexpr double kTopBarHeight = 100;
    static constexpr double kInfoBlockScale = 0.875;  // its 16-unit texts stay at 14
    static constexpr double kInfoBlockX = 47, kInfoBlockY = 84;
    static constexpr double kInfoListY = 85;  // the information rows end at the stage's foot

    newNavi_sym();
    // Fills both lists (the page list may be null: no page rows), then hides the
    // information list and the version block. Texts are owned by the caller.
    void init(const pugi::xml_node& pages, ErrorStrings* texts);
    void initInfoBlock(ErrorStrings* texts, const std::vector<std::string>& versions);

    const std::shared_ptr<scroller_sym>& scroller1_mc() const { return scroller1_; }
    const std::shared_ptr<scroller_sym>& scroller2_mc() const { return scroller2_; }
    const std::shared_ptr<InfoBlock_sym>& infoBlock_mc() const { return infoBlock_; }

private:
    std::shared_ptr<scroller_sym> scroller1_, scroller2_;
    std::shared_ptr<InfoBlock_sym> infoBlock_;
};

}  // namespace mivra
