#pragma once
// A card that is redrawn at its size: setting its width or height draws the card anew
// (corners stay round) instead of scaling the drawing. Dialog panels grow this way.

#include "runtime/display/art.h"
#include "runtime/display/display_object.h"

namespace mivra {

class Panel : public Sprite {
public:
    // shadow: the soft dialog shadow around the card (outside the reported size).
    explicit Panel(double width = 200, double height = 100, std::uint32_t fill = art::kSurface, bool shadow = false,
                   double radius = art::kRadius);

    // The card's size in the parent's units (the shadow is not counted).
    double width() const override { return w_ * scaleX(); }
    double height() const override { return h_ * scaleY(); }
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setSize(double w, double h);

    std::uint32_t fill() const { return fill_; }
    void setFill(std::uint32_t rgb);

private:
    void redraw();

    double w_, h_;
    std::uint32_t fill_;
    bool shadow_;
    double radius_;
};

}  // namespace mivra
