#pragma once
// The wave-topped page background, 480 units wide: the gallery's pages and cover, the
// help dialog and the running-programme view stand on it.

#include <cstdint>

#include "runtime/display/graphics.h"

namespace mivra {

class BackShape : public Shape {
public:
    static constexpr double kPageWidth = 480;
    static constexpr double kDepth = 720;  // from top to the bottom edge

    // Fills, in the colour at full opacity, the page of that column (1 for the leftmost,
    // x from 480 x (column - 1)) under a wave near top + 10, down to top + 720. Callers
    // draw each shape once, after creating it.
    void draw(std::uint32_t color, int column, int top);
};

}  // namespace mivra
