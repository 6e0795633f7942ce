/*
 * Draws the control and keeps asking apart from showing. A tap goes through tapped, which only
 * dims and dispatches; the stored value, the text and the disc change only in setIntensitaet and
 * reset. Both hand the disc to blend, which owns the two running tweens.
 */
#include "screens/intensitaet.h"

#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "screens/screen_parts.h"

namespace mivra {

namespace {
constexpr const char* kTag = "62.1 screens_package intensitaet";
constexpr double kButton = 80;  // the minus and plus areas, each side
constexpr double kCx = intensitaet::kWidth / 2, kCy = intensitaet::kHeight / 2;

std::shared_ptr<Sprite> tapArea(const std::string& name, double x, bool plus) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    auto& g = s->graphics();
    screens::roundIconButton(g, kButton, 4);
    if (plus)
        art::plus(g, kButton / 2, kButton / 2, 28, art::kPrimary);
    else
        art::minus(g, kButton / 2, kButton / 2, 28, art::kPrimary);
    // Centred in height: 110 - 40 puts the 80-unit area at y 70.
    s->setPosition(x, kCy - kButton / 2);
    return s;
}
}  // namespace

intensitaet::intensitaet() {
    minus_ = tapArea("minus_mc", 0, false);
    addChild(minus_);
    plus_ = tapArea("plus_mc", kWidth - kButton, true);
    addChild(plus_);

    // The disc, drawn about its centre so that it grows from there; full size is 100 %.
    disc_ = std::make_shared<Shape>();
    disc_->setName("backIntensitaet_mc");
    disc_->graphics().beginFill(art::kPrimaryLight, 1);
    disc_->graphics().drawCircle(0, 0, kDiscRadius);
    disc_->graphics().endFill();
    disc_->setPosition(kCx, kCy);
    // Starts at nothing, so the first value makes the disc grow from the centre.
    disc_->setScale(0);
    addChild(disc_);

    // The rim is a shape of its own so that it does not scale with the disc. Its radius of 96
    // leaves 6 units around the disc at 100 %; from about 107 % the disc reaches beyond it.
    auto rim = std::make_shared<Shape>();
    rim->graphics().lineStyle(art::kOutlineWidth, art::kPrimary, 1);
    rim->graphics().drawCircle(kCx, kCy, kDiscRadius + 6);
    rim->graphics().lineStyle();
    addChild(rim);

    text_ = screens::placeField(*this, "intensitaet_txt", QRectF(kCx - 90, kCy - 22, 180, 44),
                                art::textFormat(art::kFontHeavy, art::kTitleSize, art::kText,
                                                TextFormat::Align::Center));

    minus_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { tapped(kMinus); });
    plus_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { tapped(kPlus); });
}

intensitaet::~intensitaet() = default;

void intensitaet::tapped(const char* word) {
    // Dimmed before the dispatch, so that a listener answering at once with setIntensitaet leaves
    // the control bright.
    setAlpha(kDimmed);
    UserTrace::getInstance().print(kTag, Value(std::string(word) + " gedrückt!"));
    signal.dispatch(kChannel, signalRecord(kKey, Value(word)));
}

void intensitaet::setIntensitaet(double percent) {
    betrag_ = percent;
    text_->setText(screens::numberText(percent) + " %");
    blend(percent);
    setAlpha(1);
}

// Does not touch the brightness itself; a dimmed control becomes bright when the shrinking ends.
void intensitaet::reset() {
    betrag_ = 0;
    text_->setText("");
    blend(0);
}

void intensitaet::blend(double target) {
    // The percentage is not limited: 50 gives scale 0.5 and 120 gives 1.2.
    const double to = target / 100;
    // Each tween starts from the disc's present scale, so a new value during an animation carries
    // on from there without a jump.
    scaleX_ = std::make_unique<Tween>(disc_, Tween::Property::ScaleX, Easing::quadOut, disc_->scaleX(), to, kBlendMs);
    scaleY_ = std::make_unique<Tween>(disc_, Tween::Property::ScaleY, Easing::quadOut, disc_->scaleY(), to, kBlendMs);
    // One handler is enough, since both tweens run for the same time.
    scaleX_->finished.add([this](bool) { setAlpha(1); });  // aniReady
}

}  // namespace mivra
