/*
 * Draws a button from its style, enabled and pressed state, with a label child centred on it. The
 * pointer listeners and the setters update that state and then call redraw, which repaints the
 * shape and recolours and replaces the label.
 */
#include "runtime/display/components/push_button.h"

#include <algorithm>

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"

namespace mivra {

PushButton::PushButton(const std::string& label, art::ButtonStyle style, double width, double height)
    : SizedSprite(width, height, art::kTouchTarget, art::kTouchTarget), style_(style) {
    setMouseChildren(false);
    labelField_ = art::label(label,
                             art::textFormat(art::kFontMedium, art::kBodySize, art::buttonLabelColor(style),
                                             TextFormat::Align::Center),
                             QRectF(0, 0, w_, h_));
    labelField_->setName("label_txt");
    addChild(labelField_);
    addEventListener(MouseEvent::MOUSE_DOWN, this, [this](Event&) {
        pressed_ = true;
        redraw();
    });
    addEventListener(MouseEvent::MOUSE_UP, this, [this](Event&) {
        pressed_ = false;
        redraw();
    });
    redraw();
}

void PushButton::setLabel(const std::string& text) {
    labelField_->setText(text);
    redraw();
}

void PushButton::setStyle(art::ButtonStyle style) {
    style_ = style;
    redraw();
}

void PushButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    setMouseEnabled(enabled);
    // A disabled button takes no pointer events, so the release that would clear this may not
    // come, and the button would look pressed once enabled again.
    if (!enabled) pressed_ = false;
    redraw();
}

void PushButton::redraw() {
    auto& g = graphics();
    g.clear();
    art::roundButton(g, QRectF(0, 0, w_, h_), style_, enabled_, pressed_);
    TextFormat colour;
    colour.color = art::buttonLabelColor(style_, enabled_);
    // Just the colour is set in the merged format, so a font or size put on the field from outside
    // stays.
    labelField_->setDefaultTextFormat(labelField_->defaultTextFormat().merged(colour));
    labelField_->setTextFormat(colour);
    // Centred on the label's measured height; the field's box is the button's width.
    const double lineHeight = labelField_->textHeight() + 2 * TextField::kGutter;
    // Measured after the format is applied; at h_ 100 and a line height of 30 the label starts at
    // 35.
    labelField_->setFieldSize(w_, lineHeight);
    labelField_->setPosition(0, (h_ - lineHeight) / 2);
}

}  // namespace mivra
