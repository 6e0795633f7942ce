/*
 * Draws a track and, over it, a filled part whose width comes from percentComplete, repainting on
 * each change of progress, colour or size.
 */
#include "runtime/display/components/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/graphics.h"

namespace mivra {

ProgressBar::ProgressBar(double width, double height) : SizedSprite(width, height, 0, 0) {
    setMouseEnabled(false);
    setMouseChildren(false);
    redraw();
}

void ProgressBar::setProgress(double value, double maximum) {
    maximum_ = std::isfinite(maximum) ? maximum : 0;
    // The upper bound is raised to 0 for a negative maximum, since std::clamp needs ordered
    // bounds. setProgress(150, 100) stores 100, and NaN stores 0.
    value_ = std::isfinite(value) ? std::clamp(value, 0.0, std::max(0.0, maximum_)) : 0;
    redraw();
}

double ProgressBar::percentComplete() const { return maximum_ > 0 ? 100.0 * value_ / maximum_ : 0.0; }

void ProgressBar::setBarColor(std::uint32_t rgb) {
    barColor_ = rgb & 0xFFFFFFu;
    redraw();
}

void ProgressBar::redraw() {
    auto& g = graphics();
    g.clear();
    const double radius = std::min(art::kRadiusSmall, h_ / 2);
    art::card(g, QRectF(0, 0, w_, h_), art::kPrimaryLight, radius);
    const double filled = w_ * percentComplete() / 100.0;
    // A sliver narrower than the corners would draw as a blob: start at the corner width.
    if (filled > 0) art::card(g, QRectF(0, 0, std::max(filled, 2 * radius), h_), barColor_, radius);
}

}  // namespace mivra
