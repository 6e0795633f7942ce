/*
 * Fills touch lists with text rows, either from a given set of texts or from the alphabet. Both
 * widgets rebuild all their rows on every change instead of hiding some, and both go through
 * addRow, so their rows share one format. The two are not connected here: a caller passes the
 * chosen letter to filterList and the texts to maskList.
 */
#include "screens/list_widgets.h"

#include <cctype>

#include "runtime/display/display_events.h"
#include "screens/touchlist/touch_list_item_renderer.h"

namespace mivra {

namespace {
TextFormat rowFormat() {
    TextFormat f("Avenir_Next", 22, 0x999999);
    f.letterSpacing = 0;
    return f;
}

void addRow(TouchList& list, double height, double width, int index, const std::string& text) {
    auto row = std::make_shared<TouchListItemRenderer>();
    row->createItem(height, width, rowFormat(), index, text, 15);
    list.addListItem(row);
}

// Compares only the first byte of each string, with case ignored. An empty text or letter never
// matches.
bool beginsWith(const std::string& text, const std::string& letter) {
    if (letter.empty() || text.empty()) return false;
    return std::toupper(static_cast<unsigned char>(text[0])) == std::toupper(static_cast<unsigned char>(letter[0]));
}
}  // namespace

myList_config_sym::myList_config_sym() {
    list_ = std::make_shared<TouchList>(kWidth, kHeight);
    list_->setName("touchList");
    addChild(list_);
}

void myList_config_sym::setData(const std::vector<std::string>& texts) {
    texts_ = texts;
    fill("*");
}

void myList_config_sym::filterList(const std::string& letter) { fill(letter); }

// With "Anna", "Bert" and "Bea", the letter "b" leaves two rows, which carry the indexes 1 and 2
// and not 0 and 1.
void myList_config_sym::fill(const std::string& letter) {
    list_->clearListItems();
    // Each row keeps its place in the whole list, so a choice in a narrowed list names its text.
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (letter == "*" || beginsWith(texts_[i], letter))
            addRow(*list_, kRowHeight, kWidth, static_cast<int>(i), texts_[i]);
}

myList_filter_sym::myList_filter_sym() {
    list_ = std::make_shared<TouchList>(kWidth, kHeight);
    list_->setName("touchList");
    addChild(list_);
    // The rows can join the list once it is on the display tree.
    list_->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, [this](Event& e) {
        // Only the list's own arrival on the stage fills the column. That fill brings back all 26
        // letters, so a maskList made earlier is lost and has to be repeated.
        if (e.target() != list_.get()) return;
        std::vector<std::string> all;
        for (char c = 'A'; c <= 'Z'; ++c) all.emplace_back(1, c);
        fill(all);
    });
}

void myList_filter_sym::maskList(const std::vector<std::string>& texts) {
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string l(1, c);
        for (const auto& t : texts)
            if (beginsWith(t, l)) {
                letters.push_back(l);
                // One match is enough; going on would add the same letter again for the next text.
                break;
            }
    }
    fill(letters);
}

void myList_filter_sym::fill(const std::vector<std::string>& letters) {
    list_->clearListItems();
    // The stars are numbered with the letters: the full alphabet gives rows 0 to 27, with stars at
    // 0 and 27.
    int i = 0;
    addRow(*list_, kStarHeight, kWidth, i++, "*");
    for (const auto& l : letters) addRow(*list_, kLetterHeight, kWidth, i++, l);
    addRow(*list_, kStarHeight, kWidth, i++, "*");
}

std::vector<std::string> myList_filter_sym::rowTexts() const {
    std::vector<std::string> out;
    for (const auto& r : list_->rows()) out.push_back(r->data().toString());
    return out;
}

}  // namespace mivra
