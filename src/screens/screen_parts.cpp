/*
 * Makes the placed text fields and drawn buttons that screens are put together from. placeField
 * sets a field up completely before adding it to its parent, and returns it so the caller can keep
 * it. LabelButton draws its background first and then gets its label through placeField; the other
 * helpers format values or draw into the graphics they are given.
 */
#include "screens/screen_parts.h"

#include <cstdio>

#include "runtime/display/graphics.h"
#include "runtime/value.h"

namespace mivra::screens {

std::shared_ptr<TextField> placeField(Container& parent, const std::string& name, QRectF box,
                                      const TextFormat& format, const std::string& text, bool multiline,
                                      bool wordWrap) {
    auto f = std::make_shared<TextField>();
    f->setName(name);
    f->setEmbedFonts(true);
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setMultiline(multiline);
    f->setWordWrap(wordWrap);
    f->setDefaultTextFormat(format);
    f->setFieldSize(box.width(), box.height());
    f->setPosition(box.x(), box.y());
    f->setText(text);
    parent.addChild(f);
    return f;
}

std::string numberText(double n) { return numberToString(n); }

std::string colorText(std::uint32_t rgb) {
    char buf[16];
    // The mask drops everything above the low 24 bits, so 0xFF00AB12 gives "0x00AB12", eight
    // characters that fit the buffer.
    std::snprintf(buf, sizeof buf, "0x%06X", rgb & 0xFFFFFFu);
    return buf;
}

void roundIconButton(Graphics& g, double size, double inset) {
    art::hitArea(g, QRectF(0, 0, size, size));
    g.lineStyle(art::kOutlineWidth, art::kPrimary, 1);
    g.beginFill(art::kSurface, 1);
    g.drawCircle(size / 2, size / 2, size / 2 - inset);
    g.endFill();
    g.lineStyle();
}

LabelButton::LabelButton(const std::string& labelName, double width, double height, art::ButtonStyle style,
                         const std::string& text, double textSize)
    : labelName_(labelName), w_(width), h_(height) {
    redraw(style);
    // The field is 10 units taller than the text size and centred: size 20 in a height of 64 gives
    // a field 30 high at y 17.
    const double th = textSize + 10;
    label_ = placeField(*this, labelName, QRectF(4, (height - th) / 2, width - 8, th),
                        art::textFormat(art::kFontRegular, textSize, art::buttonLabelColor(style),
                                        TextFormat::Align::Center),
                        text);
}

void LabelButton::redraw(art::ButtonStyle style) {
    graphics().clear();
    art::roundButton(graphics(), QRectF(0, 0, w_, h_), style);
}

}  // namespace mivra::screens
