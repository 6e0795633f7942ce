#pragma once
// A display-only progress bar: a rounded track with a filled part for value / maximum.
// It takes no presses. The owner sets the progress; values outside 0..maximum are
// held to it, and a maximum of 0 or less shows an empty bar.

#include "runtime/display/art.h"
#include "runtime/display/components/sized_sprite.h"
#include "runtime/display/display_object.h"

namespace mivra {

class ProgressBar : public SizedSprite {
public:
    static constexpr double kDefaultWidth = 300;
    static constexpr double kDefaultHeight = 12;

    explicit ProgressBar(double width = kDefaultWidth, double height = kDefaultHeight);

    void setProgress(double value, double maximum);
    double value() const { return value_; }
    double maximum() const { return maximum_; }
    // 0 .. 100.
    double percentComplete() const;

    std::uint32_t barColor() const { return barColor_; }
    void setBarColor(std::uint32_t rgb);

private:
    void resized() override { redraw(); }
    void redraw();

    double value_ = 0, maximum_ = 0;
    std::uint32_t barColor_ = art::kPrimary;
};

}  // namespace mivra
