/*
 * Builds the help dialog once, refills it for each programme button and reports how the user left
 * it. setHilfeGivenMC takes colour, texts and picture name from the button; it reads the flags and
 * the text table, so these must be set before it. The picture arrives later through events, and
 * pending_ decides whether it still belongs to the current fill. Every button ends in answer(),
 * which hides the dialog and sends the signal. Filling does not show the dialog; that is left to
 * the caller.
 */
#include "screens/hilfe.h"

#include <cmath>

#include "core/error_strings.h"
#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/storage.h"
#include "screens/back_shape.h"
#include "screens/dyn_button_sym.h"
#include "screens/small_controls.h"

namespace mivra {

namespace {
constexpr const char* kTag = "59.1 screens_package hilfe";
constexpr double kLeft = 40, kWide = 400;
// The 315 high picture starts 2 below this and ends at 413, just above the name field at 422.
constexpr double kPictureTop = 96;
constexpr double kButtonsY = 712;

void trace(const std::string& text) { UserTrace::getInstance().print(kTag, Value(text)); }
}  // namespace

HelpButton::HelpButton(const std::string& labelName, Look look)
    : LabelButton(labelName, kWidth, kHeight, art::ButtonStyle::Primary, "", 18) {
    auto& g = graphics();
    // Drops whatever the base class has drawn, so that only the look chosen below remains.
    g.clear();
    const QRectF r(0, 0, kWidth, kHeight);
    switch (look) {
    case Look::Filled:
        art::card(g, r, art::kText);
        break;
    case Look::Outlined:
        g.beginFill(0xFFFFFF, 0);  // see-through, but pressable all over
        g.lineStyle(art::kOutlineWidth, 0xFFFFFF, 1);
        // Inset by 1 on each side so the outline stays within the button's bounds.
        g.drawRoundRect(1, 1, kWidth - 2, kHeight - 2, 2 * art::kRadius);
        g.endFill();
        g.lineStyle();
        break;
    case Look::White:
        g.beginFill(0xFFFFFF, 0.25);
        g.lineStyle(art::kOutlineWidth, 0xFFFFFF, 1);
        g.drawRoundRect(1, 1, kWidth - 2, kHeight - 2, 2 * art::kRadius);
        g.endFill();
        g.lineStyle();
        break;
    }
    TextFormat white;
    white.color = 0xFFFFFF;
    label()->setDefaultTextFormat(label()->defaultTextFormat().merged(white));
}

hilfe::hilfe() {
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kSurface, 0);
    back_ = std::make_shared<Sprite>();
    back_->setName("hilfeBack_mc");
    // Added first, so the coloured background lies behind everything added later.
    addChild(back_);
    pictureHolder_ = std::make_shared<Sprite>();
    pictureHolder_->setName("hilfeBildback_mc");
    pictureHolder_->setPosition(0, kPictureTop);
    addChild(pictureHolder_);

    const TextFormat white = art::textFormat(art::kFontRegular, 16, 0xFFFFFF, TextFormat::Align::Center);
    name_ = screens::placeField(*this, "hilfe_lbl", QRectF(kLeft, 422, kWide, 34), white);
    duration_ = screens::placeField(*this, "hilfeDauer_txt", QRectF(kLeft, 458, kWide, 30), white);
    // Inset alike on both sides (the scroll bar keeps to the right inset): centred text
    // stands in the middle of the dialog.
    text_ = screens::placeField(*this, "hilfeText_ta", QRectF(kLeft + 34, 496, kWide - 68, 196), white, "", true,
                                true);
    scroll_ = std::make_shared<ScrollBar>(196, 30);
    scroll_->setName("test_sc");
    scroll_->setArrowHeight(30);
    scroll_->setPosition(kLeft + kWide - 30, 496);
    addChild(scroll_);
    fade_ = std::make_shared<Sprite>();
    fade_->setName("blende_mc");
    // Four strips of 6 units with alpha rising from 0.06 to 0.24 make a stepped fade over the last
    // 24 units of the text box.
    for (int i = 0; i < 4; ++i) {
        fade_->graphics().beginFill(0xFFFFFF, 0.06 * (i + 1));
        fade_->graphics().drawRect(0, i * 6.0, kWide - 68, 6);
        fade_->graphics().endFill();
    }
    fade_->setPosition(kLeft + 34, 496 + 196 - 24);
    // The fade lies over the text, so it must not take the touches meant for it.
    fade_->setMouseEnabled(false);
    fade_->setVisible(false);
    addChild(fade_);

    ok_ = std::make_shared<Start_btn_sym>();
    ok_->setName("OK_btn");
    ok_->setPosition(480 - kLeft - HelpButton::kWidth, kButtonsY);
    addChild(ok_);
    no_ = std::make_shared<Abbrechen_btn_sym>();
    no_->setName("NO_btn");
    no_->setPosition(kLeft, kButtonsY);
    addChild(no_);
    weiter_ = std::make_shared<weiterWeiss_btn_sym>();
    weiter_->setName("weiterWeiss_btn");
    // The same place as OK_btn: the two share the right-hand slot, and setButtonsWeiter shows
    // exactly one of them.
    weiter_->setPosition(480 - kLeft - HelpButton::kWidth, kButtonsY);
    addChild(weiter_);
    close_ = std::make_shared<backHolder_sym>();
    close_->setName("NOoben_btn");
    close_->setPosition(8, 16);
    close_->setVisible(true);
    addChild(close_);

    // Reads the name when the button is tapped, not now, so the answer names the button of the
    // latest fill. Before any fill the name is empty and the answer is just kNo.
    auto givenName = [this] { return givenMC ? givenMC->name() : std::string(); };
    no_->addEventListener(MouseEvent::CLICK, this, [this, givenName](Event&) { answer("NO_btn", kNo + givenName()); });
    close_->addEventListener(MouseEvent::CLICK, this,
                             [this, givenName](Event&) { answer("NOoben_btn", kNo + givenName()); });
    ok_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { answer("OK_btn", kStart); });
    weiter_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { answer("weiterWeiss_btn", kWeiter); });

    setButtonsWeiter(false);
    setVisible(false);
}

// Without a text table the key itself is shown.
std::string hilfe::word(const std::string& key) const { return texts_ ? texts_->getGuiText(key) : key; }

void hilfe::setErrorStrings(ErrorStrings* texts) {
    // The pointer is kept and read again at each fill, so the table must outlive its use here.
    // With null the button labels stay as they are, and later fills fall back to keys.
    texts_ = texts;
    if (!texts_) return;
    const std::pair<screens::LabelButton*, const char*> buttons[] = {
        {ok_.get(), "Start"}, {no_.get(), "Abbrechen"}, {weiter_.get(), "Weiter"}};
    for (const auto& [b, key] : buttons) {
        // The label field is replaced by a newly made one, so the text has to be set after
        // setLabel, through label().
        b->setLabel(maker_.make(*b, b->label(), "Avenir_Next", 0xFFFFFF, 18, TextFormat::Align::Center));
        b->label()->setText(texts_->getGuiText(key));
    }
}

void hilfe::setButtonsWeiter(bool weiter) {
    ok_->setVisible(!weiter);
    no_->setVisible(true);
    weiter_->setVisible(weiter);
}

// Leaves Abbrechen as the only lower button; the close arrow is not touched.
void hilfe::setNoButton() {
    ok_->setVisible(false);
    no_->setVisible(true);
    weiter_->setVisible(false);
}

void hilfe::answer(const std::string& buttonName, const std::string& value) {
    // Hidden before the signal goes out, so a listener that shows the dialog again during dispatch
    // is not undone.
    setVisible(false);
    trace(buttonName + " " + (givenMC ? givenMC->name() : std::string()));
    signal.dispatch(kChannel, signalRecord(kKey, Value(value)));
}

void hilfe::setHilfeGivenMC(const std::shared_ptr<dynButton_sym>& b, double elapsedSeconds) {
    // Without a button nothing changes: the earlier fill and any running load stay.
    if (!b) return;
    // Index 0 is right because pictureLoaded inserts the named sprite there.
    if (pictureHolder_->getChildByName("hilfeSprite")) pictureHolder_->removeChildAt(0);
    // A picture still loading for an earlier fill must not land in this one.
    if (pending_) {
        pending_->unload();
        pending_.reset();
    }
    givenMC = b;

    back_->removeChildren();
    auto shape = std::make_shared<BackShape>();
    shape->draw(b->getBackcolor(), 1, 80);
    back_->addChild(shape);
    trace("Farbe " + screens::colorText(b->getBackcolor()));

    // The fill replaces the text field with a new one, so the scroll bar must be given its target
    // again and the stacking order restored below.
    text_ = maker_.make(*this, text_, "Avenir_Next", 0xFFFFFF, 16, TextFormat::Align::Center);
    text_->setHtmlText(b->hilfeText);
    scroll_->setScrollTarget(text_);
    scroll_->setArrowsVisible(false);
    fade_->setVisible(scroll_->enabled());
    scroll_->update();
    text_->setSelectable(false);
    // The bar and the fade stay above the remade text.
    setChildIndex(scroll_, numChildren() - 1);
    setChildIndex(fade_, numChildren() - 1);

    name_ = maker_.make(*this, name_, "Avenir_Next_Medium", 0xFFFFFF, 22, TextFormat::Align::Center);
    name_->setText(b->hilfeLabelText);

    duration_ = maker_.make(*this, duration_, "Avenir_Next", 0xFFFFFF, 19, TextFormat::Align::Center);
    // A running programme takes precedence over the automatic flag. Minutes round half up: 89 s
    // gives 1, 90 s gives 2.
    if (playFlag_) {
        const long minutes = static_cast<long>(std::floor(elapsedSeconds / 60 + 0.5));
        duration_->setText(word("läuft_seit") + " " + std::to_string(minutes) + " " + word("min"));
    } else {
        // Only the exact text "0 min" becomes the infinity sign; other durations are shown as the
        // button holds them.
        const std::string base = b->hilfeDauerString_txt == "0 min" ? "\u221E min" : b->hilfeDauerString_txt;
        if (autoFlag_)
            duration_->setText(word("DauerInt_Automatisierung") + " " + base);
        else if (texts_)
            duration_->setText(texts_->getGuiText("DauerInt") + " " + base);
        else
            duration_->setText(base);
    }
    // Buttons and the close arrow stay on top of the remade fields.
    for (const std::shared_ptr<DisplayObject>& o :
         std::initializer_list<std::shared_ptr<DisplayObject>>{ok_, no_, weiter_, close_})
        setChildIndex(o, numChildren() - 1);

    const std::string path = "Hilfe/" + b->hilfeURLString;
    trace("urlstring: " + path);
    if (!isPlainFileName(b->hilfeURLString)) {  // only plain names of the "Hilfe" folder
        if (!b->hilfeURLString.empty()) trace("picture name refused: " + b->hilfeURLString);
        // The texts are already filled at this point; only the picture area stays empty.
        return;
    }
    auto picture = std::make_shared<Picture>();
    // Set before load(), so that a COMPLETE event arriving during that call already finds its
    // picture pending.
    pending_ = picture;
    // The listeners hang on the picture itself; a shared pointer captured in them would keep it
    // alive for ever.
    std::weak_ptr<Picture> weak = picture;
    picture->addEventListener(DisplayEvent::COMPLETE, this, [this, weak](Event&) {
        if (auto p = weak.lock()) pictureLoaded(p);
    });
    picture->addEventListener(IOErrorEvent::IO_ERROR, this, [this, weak](Event&) {
        // An error from an older picture must not clear the load that has replaced it.
        if (weak.lock() == pending_) pending_.reset();  // the picture area stays empty
    });
    picture->load(path);
}

void hilfe::pictureLoaded(const std::shared_ptr<Picture>& picture) {
    if (picture != pending_) return;  // superseded by a newer fill
    // The listener's own pointer keeps the picture alive past this reset. Do not pass pending_
    // itself as the argument: the reference would become null here.
    pending_.reset();
    if (pictureHolder_->getChildByName("hilfeSprite")) pictureHolder_->removeChildAt(0);
    auto sprite = std::make_shared<Sprite>();
    sprite->setName("hilfeSprite");
    sprite->addChild(picture);
    // Forces a square of 315 whatever the file's proportions; at x = 82 its centre is 239.5, the
    // middle of the 480 wide dialog.
    picture->setWidth(kPictureSide);
    picture->setHeight(kPictureSide);
    picture->setPosition(kPictureX, kPictureY);
    pictureHolder_->addChildAt(sprite, 0);
}

}  // namespace mivra
