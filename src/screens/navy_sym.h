#pragma once
// The paging bar below the gallery: six buttons to the first page, two pages back, one
// page back, one page on, two pages on and to the last page. It shows the buttons that
// make sense for the page on screen and reports every tap by the button's name; the
// controller moves the gallery and then tells the bar the new page. A gallery of one
// page has no bar.

#include <array>
#include <memory>
#include <string>

#include "runtime/display/clip.h"
#include "runtime/signal.h"

namespace mivra {

// One page button: a round outlined button with a chevron glyph.
class navyButton_sym : public Sprite {
public:
    enum class Glyph { First, TwoBack, Back, On, TwoOn, Last };
    static constexpr double kSize = 64;
    explicit navyButton_sym(Glyph glyph = Glyph::On);
    Glyph glyph() const { return glyph_; }

private:
    Glyph glyph_;
};

class navy_sym : public Clip {
public:
    static constexpr const char* kChannel = "navy_sym";
    static constexpr const char* kKey = "EVENT_CURRENTTARGET_NAME";
    // The buttons' names, left to right.
    static constexpr std::array<const char*, 6> kButtons = {"one_but", "two_but", "five_but",
                                                            "six_but", "three_but", "fore_but"};
    static constexpr double kWidth = 480, kHeight = 80;
    static constexpr double kStartCount = 20;

    navy_sym();
    // Keeps the page count, hides the bar for a single page and shows the buttons for page p.
    void setnavyIndicator(double page, double pageCount);
    // Shows or hides the bar; a single page keeps it hidden.
    void setVisibility(bool show);

    std::shared_ptr<navyButton_sym> button(const std::string& name) const;
    double max() const { return max_; }

    ChannelSignal signal;

private:
    double max_ = kStartCount;
};

}  // namespace mivra
