#pragma once
// A card that is redrawn at its size: setting its width or height draws the card anew
// (corners stay round) instead of scaling the drawing. Dialog panels grow this way.

#include "runtime/display/art.h"
#include "runtime/display/components/sized_sprite.h"
#include "runtime/display/display_object.h"

namespace mivra {

class Panel : public SizedSprite {
public:
    // shadow: the soft dialog shadow around the card (outside the reported size).
    explicit Panel(double width = 200, double height = 100, std::uint32_t fill = art::kSurface, bool shadow = false,
                   double radius = art::kRadius);

    // The card's size in the parent's units (the shadow is not counted).
    std::uint32_t fill() const { return fill_; }
    void setFill(std::uint32_t rgb);

private:
    void resized() override { redraw(); }
    void redraw();

    std::uint32_t fill_;
    bool shadow_;
    double radius_;
};

}  // namespace mivra
