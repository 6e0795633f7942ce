/*
 * Builds the text page and the small buttons around it. A new title, body or label is made in two
 * steps: cloneText remakes the field from the old one, then the text is set on the result. On the
 * text page the scroll bar must follow the body, so it is bound again after each change.
 */
#include "screens/kontakt_sym.h"

#include "core/error_strings.h"
#include "runtime/display/art.h"
#include "runtime/display/graphics.h"

namespace mivra {

namespace {
constexpr double kBodySize = 18;
}

// ---- kontakt_sym

kontakt_sym::kontakt_sym() {
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0);
    art::card(graphics(), QRectF(16, 150, 448, 630));
    title_ = screens::placeField(*this, "label_txt", QRectF(70, 90, 340, 44),
                                 art::textFormat(art::kFontMedium, art::kTitleSize, art::kText, TextFormat::Align::Center));
    // The body spans x 30 to 420 inside the card, which ends at 464; the bar stands 8 units to its
    // right, at 428, with the same top and height.
    body_ = screens::placeField(*this, "kontakt_ta", QRectF(kBodyX, kBodyY, kBodyW, kBodyH),
                                art::textFormat(art::kFontRegular, kBodySize, art::kText), "", true, true);
    bar_ = std::make_shared<ScrollBar>(kBodyH, ScrollBar::kDefaultWidth);
    bar_->setName("kontakt_ta_scrollbar");
    bar_->setPosition(kBodyX + kBodyW + 8, kBodyY);
    addChild(bar_);
    bar_->setScrollTarget(body_);
    setVisible(false);
}

void kontakt_sym::setLabel(const std::string& title) {
    title_ = maker_.make(*this, title_, art::kFontMedium, art::kText, art::kTitleSize, TextFormat::Align::Center);
    title_->setText(title);
    // The body is unchanged here; binding and updating again keeps the bar matched to it.
    bar_->setScrollTarget(body_);
    bar_->update();
}

void kontakt_sym::setText(const std::string& html) {
    // The remade body takes the old one's place in body_, while the bar still points at the old
    // field until it is bound again below.
    body_ = maker_.make(*this, body_, art::kFontRegular, art::kText, kBodySize, TextFormat::Align::Left);
    body_->setHtmlText(html);
    // Scroll lines count from 1, so a new text opens at its top.
    body_->setScrollV(1);
    bar_->setScrollTarget(body_);
    bar_->update();
    setChildIndex(bar_, numChildren() - 1);  // above the new body
}

// ---- interessiert_sym

interessiert_sym::interessiert_sym() {
    // The area covers the full 380 x 64, not just the text; the 30-unit label at y 17 is centred
    // in it.
    art::hitArea(graphics(), QRectF(0, 0, kWidth, kHeight));
    label_ = screens::placeField(*this, "label_txt", QRectF(0, 17, kWidth, 30),
                                 art::textFormat(art::kFontMedium, art::kBodySize, art::kPrimary,
                                                 TextFormat::Align::Center));
}

// Without a text table the key itself is shown, so "Info" becomes "Info >", and the language comes
// from cloneText.
void interessiert_sym::setText(const std::string& key, ErrorStrings* texts) {
    label_ = maker_.makeShort(*this, label_, texts ? texts->getLanguage() : cloneText::currentLanguage());
    label_->setText((texts ? texts->getGuiText(key) : key) + " >");
}

// ---- plain buttons

weiter_btn::weiter_btn() : LabelButton("okbut_txt", kWidth, kHeight, art::ButtonStyle::Secondary, "Weiter", 20) {}

weiter_btnCopy_sym::weiter_btnCopy_sym()
    : LabelButton("okbut_txt", kWidth, kHeight, art::ButtonStyle::Primary, "", 20) {}

info_btn::info_btn() {
    auto& g = graphics();
    art::hitArea(g, QRectF(0, 0, kSize, kSize));
    // All parts of the "i" are placed from the centre at 32: a circle of radius 18, the dot at y
    // 24 and the stem from 31 to 41.
    art::iconCircle(g, kSize / 2, kSize / 2, 18, art::kPrimary);
    art::disc(g, kSize / 2, kSize / 2 - 8, 2, art::kPrimary);
    art::iconLine(g, kSize / 2, kSize / 2 - 1, kSize / 2, kSize / 2 + 9, art::kPrimary);
}

background_sym::background_sym() { art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0); }

}  // namespace mivra
