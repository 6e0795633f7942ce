#include "runtime/display/components/text_area.h"

#include <algorithm>

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"

namespace mivra {

TextArea::TextArea(double width, double height)
    : SizedSprite(width, height, 2 * kPadding + kBarWidth, 2 * kPadding + art::kMinTextSize) {
    field_ = std::make_shared<TextField>();
    field_->setName("textField");
    field_->setEmbedFonts(true);
    field_->setMultiline(true);
    field_->setWordWrap(true);
    field_->setType(TextField::Type::Input);
    const TextFormat format = art::textFormat(art::kFontRegular, art::kBodySize, art::kText);
    field_->setDefaultTextFormat(format);
    field_->setTextFormat(format);
    addChild(field_);

    bar_ = std::make_shared<ScrollBar>(h_ - 2 * kPadding, kBarWidth);
    bar_->setName("scrollBar");
    bar_->setArrowsVisible(false);
    addChild(bar_);
    bar_->setScrollTarget(field_);

    // Typing changes the text and maybe the overflow; scrolling alone the bar follows itself.
    field_->addEventListener(DisplayEvent::CHANGE, this, [this](Event&) { refreshBar(); });
    field_->addEventListener(DisplayEvent::SCROLL, this, [this](Event&) { refreshBar(); });
    layout();
}

// The field may outlive the area (a screen may hold it): it must not call back into it.
TextArea::~TextArea() {
    field_->removeEventListener(DisplayEvent::CHANGE, this);
    field_->removeEventListener(DisplayEvent::SCROLL, this);
}

void TextArea::setText(const std::string& text) {
    field_->setText(text);
    refreshBar();
}

void TextArea::setHtmlText(const std::string& html) {
    field_->setHtmlText(html);
    refreshBar();
}

void TextArea::setEditable(bool editable) {
    field_->setType(editable ? TextField::Type::Input : TextField::Type::Dynamic);
    field_->setSelectable(editable);
}

void TextArea::layout() {
    auto& g = graphics();
    g.clear();
    art::outlinedCard(g, QRectF(0, 0, w_, h_), art::kSurface, art::kDivider, art::kDividerWidth, art::kRadiusSmall);
    // Room for the bar is kept always, so the text does not re-wrap when the bar appears.
    field_->setPosition(kPadding, kPadding);
    field_->setFieldSize(w_ - 2 * kPadding - kBarWidth, h_ - 2 * kPadding);
    bar_->setPosition(w_ - kPadding / 2 - kBarWidth, kPadding);
    bar_->setSize(kBarWidth, h_ - 2 * kPadding);
    refreshBar();
}

void TextArea::refreshBar() {
    bar_->update();
    bar_->setVisible(bar_->enabled());
}

}  // namespace mivra
