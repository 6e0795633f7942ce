/*
 * Paints a tick box with a label beside it and keeps its state in selected_, enabled_ and w_. The
 * setters and the click listener change the state first and then call redraw, which repaints the
 * graphic and restyles and recentres the label. Dispatching the change event is left to the click
 * listener.
 */
#include "runtime/display/components/check_box.h"

#include <algorithm>

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"

namespace mivra {

CheckBox::CheckBox(const std::string& label, bool selected, double width)
    : w_(std::max(width, art::kTouchTarget)), selected_(selected) {
    setMouseChildren(false);
    labelField_ = art::label(label, art::textFormat(art::kFontRegular, art::kBodySize, art::kText),
                             QRectF(kBox + kGap, 0, w_ - kBox - kGap, art::kTouchTarget));
    labelField_->setName("label_txt");
    addChild(labelField_);
    // The state is flipped and drawn before the event goes out, so a change listener that calls
    // selected() reads the new value.
    addEventListener(MouseEvent::CLICK, this, [this](Event&) {
        if (!enabled_) return;
        selected_ = !selected_;
        redraw();
        dispatchEvent(Event(DisplayEvent::CHANGE, true, false));
    });
    redraw();
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    redraw();
}

void CheckBox::setLabel(const std::string& text) {
    labelField_->setText(text);
    redraw();
}

void CheckBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    setMouseEnabled(enabled);
    redraw();
}

void CheckBox::setWidth(double w) {
    // The width comes in the parent's units: at scaleX 2, setWidth(300) stores 150 and width()
    // gives 300 again. A scale of zero keeps the old width instead of dividing by it.
    w_ = std::max(scaleX() != 0 ? w / scaleX() : w_, art::kTouchTarget);
    redraw();
}

void CheckBox::redraw() {
    auto& g = graphics();
    g.clear();
    const double top = (art::kTouchTarget - kBox) / 2;
    art::hitArea(g, QRectF(0, 0, w_, art::kTouchTarget));
    const QRectF box(0, top, kBox, kBox);
    const std::uint32_t ink = enabled_ ? art::kPrimary : art::kDivider;
    if (selected_) {
        art::card(g, box, ink, art::kRadiusSmall);
        art::checkMark(g, box.center().x(), box.center().y(), kBox * 0.55, art::kOnPrimary);
    } else {
        art::outlinedCard(g, box, art::kSurface, enabled_ ? art::kTextSecondary : art::kDivider, art::kOutlineWidth,
                          art::kRadiusSmall);
    }
    TextFormat colour;
    colour.color = enabled_ ? art::kText : art::kTextSecondary;
    // The default format covers text set later, setTextFormat the text already there.
    labelField_->setDefaultTextFormat(labelField_->defaultTextFormat().merged(colour));
    labelField_->setTextFormat(colour);
    const double lineHeight = labelField_->textHeight() + 2 * TextField::kGutter;
    labelField_->setFieldSize(w_ - kBox - kGap, lineHeight);
    labelField_->setPosition(kBox + kGap, (art::kTouchTarget - lineHeight) / 2);
}

}  // namespace mivra
