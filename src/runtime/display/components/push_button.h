#pragma once
// A push button drawn from the art tokens: a rounded rectangle with a centred label.
// Taps arrive as the ordinary "click" event on the button (its label never takes the
// pointer). A disabled button is drawn muted and takes no presses.

#include <memory>
#include <string>

#include "runtime/display/art.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra {

class PushButton : public Sprite {
public:
    static constexpr double kDefaultWidth = 200;
    static constexpr double kDefaultHeight = art::kTouchTarget;

    explicit PushButton(const std::string& label = "", art::ButtonStyle style = art::ButtonStyle::Primary,
                        double width = kDefaultWidth, double height = kDefaultHeight);

    const std::string& label() const { return labelField_->text(); }
    void setLabel(const std::string& text);
    // The label's field, for a screen that wants another font or size on it.
    const std::shared_ptr<TextField>& labelField() const { return labelField_; }

    art::ButtonStyle style() const { return style_; }
    void setStyle(art::ButtonStyle style);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Drawn pressed while the pointer is down on it.
    bool pressed() const { return pressed_; }

    // Sizes redraw the button instead of scaling it; neither side goes below the touch target.
    double width() const override { return w_ * scaleX(); }
    double height() const override { return h_ * scaleY(); }
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setSize(double w, double h);

private:
    void redraw();

    std::shared_ptr<TextField> labelField_;
    art::ButtonStyle style_;
    double w_, h_;
    bool enabled_ = true;
    bool pressed_ = false;
};

}  // namespace mivra
