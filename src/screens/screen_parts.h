#pragma once
// Pieces that many screens share: placed text fields and drawn buttons that carry one
// placed label field, as the layouts of the screens have them.

#include <QRectF>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/art.h"
#include "runtime/display/clip.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra::screens {

// A placed text field: named, display-only, not selectable, embedded fonts, box as given,
// the format as default. It does not take the pointer (presses go to what holds it).
std::shared_ptr<TextField> placeField(Container& parent, const std::string& name, QRectF box,
                                      const TextFormat& format, const std::string& text = "",
                                      bool multiline = false, bool wordWrap = false);

// The shortest plain decimal form of a number (20, 1.5, 77.6), as screens show numbers.
std::string numberText(double n);

// "0xRRGGBB" of a colour, for trace lines.
std::string colorText(std::uint32_t rgb);

// A round secondary button of `size` units (pressable all over): a white disc with a
// teal outline, `inset` units inside the square; the caller draws its glyph.
void roundIconButton(Graphics& g, double size, double inset);

// A drawn button: a rounded rectangle in one of the art styles and one placed label
// field, named as the layout names it. Taps are the ordinary "click" on the button. The
// owner may replace the label field (language fonts) and hand the new one back.
class LabelButton : public Clip {
public:
    LabelButton(const std::string& labelName, double width, double height, art::ButtonStyle style,
                const std::string& text = "", double textSize = 18);

    const std::shared_ptr<TextField>& label() const { return label_; }
    void setLabel(std::shared_ptr<TextField> field) { label_ = std::move(field); }
    const std::string& labelName() const { return labelName_; }
    double buttonWidth() const { return w_; }
    double buttonHeight() const { return h_; }

protected:
    void redraw(art::ButtonStyle style);

private:
    std::string labelName_;
    std::shared_ptr<TextField> label_;
    double w_, h_;
};

}  // namespace mivra::screens
