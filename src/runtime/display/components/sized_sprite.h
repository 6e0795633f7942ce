#pragma once
// The base of the components whose size is their own: a size redraws the component rather than
// scaling it, and neither side goes below the least the component sets (a size that is not a
// number is taken as that least).

#include <algorithm>

#include "runtime/display/display_object.h"

namespace mivra {

class SizedSprite : public Sprite {
public:
    double width() const override { return w_ * scaleX(); }
    double height() const override { return h_ * scaleY(); }
    void setWidth(double w) override { setSize(scaleX() != 0 ? w / scaleX() : w_, h_); }
    void setHeight(double h) override { setSize(w_, scaleY() != 0 ? h / scaleY() : h_); }
    void setSize(double w, double h) {
        w_ = std::max(minWidth_, w);
        h_ = std::max(minHeight_, h);
        resized();
    }

protected:
    SizedSprite(double width, double height, double minWidth, double minHeight)
        : w_(std::max(minWidth, width)), h_(std::max(minHeight, height)), minWidth_(minWidth), minHeight_(minHeight) {}

    // Draws the component anew at w_ × h_.
    virtual void resized() = 0;

    double w_, h_;

private:
    double minWidth_, minHeight_;
};

}  // namespace mivra
