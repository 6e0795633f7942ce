/*
 * Paints a rounded card at the size SizedSprite keeps, over an optional shadow, and repaints it
 * when fill or size changes.
 */
#include "runtime/display/components/panel.h"

#include <algorithm>

#include "runtime/display/graphics.h"

namespace mivra {

Panel::Panel(double width, double height, std::uint32_t fill, bool shadow, double radius)
    : SizedSprite(width, height, 0, 0), fill_(fill & 0xFFFFFFu), shadow_(shadow), radius_(radius) {
    redraw();
}

void Panel::setFill(std::uint32_t rgb) {
    fill_ = rgb & 0xFFFFFFu;
    redraw();
}

void Panel::redraw() {
    auto& g = graphics();
    g.clear();
    const QRectF r(0, 0, w_, h_);
    if (shadow_) art::dialogShadow(g, r, radius_);
    // A radius above half the shorter side is cut: 200 by 20 allows 10.
    art::card(g, r, fill_, std::min(radius_, std::min(w_, h_) / 2));
}

}  // namespace mivra
