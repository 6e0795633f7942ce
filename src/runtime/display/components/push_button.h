#pragma once
// A push button drawn from the art tokens: a rounded rectangle with a centred label.
// Taps arrive as the ordinary "click" event on the button (its label never takes the
// pointer). A disabled button is drawn muted and takes no presses.

#include <memory>
#include <string>

#include "runtime/display/art.h"
#include "runtime/display/components/sized_sprite.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra {

class PushButton : public SizedSprite {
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

private:
    void resized() override { redraw(); }
    void redraw();

    std::shared_ptr<TextField> labelField_;
    art::ButtonStyle style_;
    bool enabled_ = true;
    bool pressed_ = false;
};

}  // namespace mivra
