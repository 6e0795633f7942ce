/*
 * Draws one page as a closed outline, a wave on top and three straight sides, into the shape's own
 * graphics.
 */
#include "screens/back_shape.h"

namespace mivra {

void BackShape::draw(std::uint32_t color, int column, int top) {
    // Columns count from 1, so column 2 spans x 480 to 960.
    const double left = kPageWidth * (column - 1);
    const double right = kPageWidth * column;
    const double w = kPageWidth;
    const double t = top;
    auto& g = graphics();
    g.beginFill(color & 0xFFFFFFu, 1);
    g.moveTo(left, t + 10);
    g.curveTo(left + w / 4, t - 35 + 10, left + w / 2, t + 10);   // crest
    g.curveTo(left + 3 * w / 4, t + 25 + 10, right, t + 10);      // trough
    g.lineTo(right, t + kDepth);
    g.lineTo(left, t + kDepth);
    g.lineTo(left, t + 10);
    g.endFill();
}

}  // namespace mivra
