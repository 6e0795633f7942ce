#pragma once
// Two further list widgets over the touch-scrolling list that no screen places: a text
// list narrowed by a first letter, and the alphabet column that goes with it.

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display_object.h"
#include "screens/touchlist/touch_list.h"

namespace mivra {

// A text list with rows 50 high.
class myList_config_sym : public Sprite {
public:
    static constexpr double kWidth = 400, kHeight = 300, kRowHeight = 50;
    myList_config_sym();
    void setData(const std::vector<std::string>& texts);
    // Only the texts that begin with the letter ("*" keeps all); letter case is ignored.
    void filterList(const std::string& letter);
    const std::shared_ptr<TouchList>& touchList() const { return list_; }

private:
    void fill(const std::string& letter);
    std::vector<std::string> texts_;
    std::shared_ptr<TouchList> list_;
};

// The column "*", "A" .. "Z", "*"; the stars are 50 high, the letters 60.
class myList_filter_sym : public Sprite {
public:
    // Wide enough for a row's select circle (at 0.9 of the width, 0.22 of the row's
    // height across) to stand whole inside the list, which clips at its right edge.
    static constexpr double kWidth = 150, kHeight = 600, kStarHeight = 50, kLetterHeight = 60;
    myList_filter_sym();
    // Keeps the two stars and only the letters that begin at least one of the texts.
    void maskList(const std::vector<std::string>& texts);
    // The rows' texts, top first.
    std::vector<std::string> rowTexts() const;
    const std::shared_ptr<TouchList>& touchList() const { return list_; }

private:
    void fill(const std::vector<std::string>& letters);
    std::shared_ptr<TouchList> list_;
};

}  // namespace mivra
