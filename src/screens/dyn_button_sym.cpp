/*
 * Draws the programme button and moves it between its gallery place and the enlarged, pulsing
 * place at the top of the stage. The base's init records the position and scale it finds as home,
 * so the button must be placed and sized before that call. From there enableButtonAni enlarges it
 * and starts four tweens, stopButtonAni ends them on the spot, and disableButtonAni brings it
 * home. The derived button stacks disc, icon, ring, channel letters and badges on the base and
 * repaints the disc as the state changes.
 */
#include "screens/dyn_button_sym.h"

#include <cmath>

#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"
#include "screens/dauer.h"
#include "screens/icons.h"
#include "screens/small_controls.h"

namespace mivra {

namespace {
constexpr int kDisabledFrame = 1;
constexpr int kEnabledFrame = 2;
// The disc (and its ring) stands in the middle of the button's box, so that the ring's
// label below it stays inside a gallery row.
constexpr double kDisc = BtnBack_sym::kSize;
// Margin on each side of the disc: a disc of 100 units in the box of 150 leaves (150 - 100) / 2 =
// 25.
constexpr double kInset = (designButton::kSize - kDisc) / 2;
constexpr double kIconScale = 0.8;
constexpr double kLabelY = kInset + kDisc * 0.76;
}  // namespace

// ---- designButton

designButton::designButton() : Clip(2) {
    addFrameLabel("disabled", kDisabledFrame);
    addFrameLabel("enabled", kEnabledFrame);
    // While the Clip base is being constructed a virtual call cannot reach this class's showFrame,
    // so the first drawing is made here.
    showFrame(kDisabledFrame);
    gotoAndStop("disabled");
    aktiv = false;
    label_ = maker_.onlyMake(*this, kSize / 2, kLabelY, TextField::AutoSize::Center, TextField::Type::Dynamic,
                             TextField::AntiAlias::Advanced, false, false, "Avenir_Next", 0xFFFFFF, SCHRIFTHEIGHT,
                             TextFormat::Align::Center, "designButton Dummy");
    label_->setMouseEnabled(false);
    centreLabel();
    // Registered first, so that it runs before the handlers the controller adds later.
    addEventListener(MouseEvent::CLICK, this, [this](Event&) { onTap(); });
}

designButton::~designButton() = default;

void designButton::showFrame(int frame) {
    // The two frames differ only in the halo behind the disc.
    auto& g = graphics();
    // Both frames draw into the same graphics, so the old halo has to go before the new one is
    // drawn.
    g.clear();
    if (frame == kEnabledFrame) {
        // A white ring sets the disc off a page of the same colour.
        g.lineStyle(3, 0xFFFFFF, 0.9);
        g.beginFill(0xFFFFFF, 0.18);
        g.drawCircle(kSize / 2, kSize / 2, kDisc / 2 + 5);
        g.endFill();
        g.lineStyle();
    } else {
        g.beginFill(0x000000, 0.08);
        g.drawCircle(kSize / 2, kSize / 2 + 3, kDisc / 2 + 2);
        g.endFill();
    }
}

// Works in the symbol's own units, so the button's scale plays no part: a label 60 wide lands at
// 150 / 2 - 30 = 45. It must run again after each change of text, because the width changes with
// it.
void designButton::centreLabel() { label_->setX(refWidth_ / 2 - label_->width() / 2); }

void designButton::setLabelText(const std::string& text) {
    label_->setText(text);
    centreLabel();
}

void designButton::init(const std::string&, int page) {
    _seite = page;
    // Overwrites any earlier setAnimate, so a different pulse time has to be set after init.
    anyTime = 0.25;
    X_ur = x();
    Y_ur = y();
    X_scale_ur = scaleX();
    Y_scale_ur = scaleY();
    refWidth_ = kSize;
    refHeight_ = kSize;
    isClickable = true;
    Xmiddle = (Stage::kWidth - width() * vergroesserung) / 2;
    centreLabel();
}

void designButton::enableButton() {
    if (freigegeben) {
        gotoAndStop("enabled");
        setAlpha(1);
    } else {
        // A button that has not been set free becomes fully transparent but stays in the display
        // tree; onTap tests the same flag and ignores it.
        setAlpha(0);
    }
}

void designButton::disableButtonAni() {
    gotoAndStop("disabled");
    // The pulse has to stop before the button is moved: stopPulse puts back the place and size
    // from which the pulse began, which would otherwise overwrite the home position set below.
    stopPulse();
    setPosition(X_ur, Y_ur);
    setScaleX(X_scale_ur);
    setScaleY(Y_scale_ur);
    isClickable = false;
}

void designButton::enableButtonAni() {
    gotoAndStop("enabled");
    // Place and scale come before startPulse, which takes the current values as the base of the
    // pulse.
    setPosition(Xmiddle, Ymiddle);
    setScale(vergroesserung);
    startPulse(kPulseFactor);
}

void designButton::stopButtonAni() {
    gotoAndStop("enabled");
    // stopPulse restores the values the pulse started from, so the button rests at the enlarged
    // place and does not return to the gallery.
    stopPulse();
}

void designButton::pendingOFF() {
    isPending = false;
    // Takes back the dimming that onTap applied.
    setAlpha(1);
}

void designButton::onTap() {
    if (!isClickable || !freigegeben) return;
    UserTrace::getInstance().print("56.20 screens_package designButton.onTap", Value(name() + " clicked"));
    setAlpha(kTappedAlpha);
}

void designButton::startPulse(double f) {
    // pulseX_ doubles as the running flag. Without this return a second start would record a
    // half-grown size and a shifted place as the new base.
    if (pulseX_) return;
    aktiv = true;
    pulseStartX_ = x();
    pulseStartY_ = y();
    pulseStartW_ = width();
    pulseStartH_ = height();
    const double ms = anyTime * 1000;
    auto me = self();
    auto make = [&](Tween::Property p, double from, double to) {
        auto t = std::make_unique<Tween>(me, p, Easing::quadIn, from, to, ms);
        t->setYoyo(true);
        return t;
    };
    // Width and height grow by f while x and y move back by half the growth, so the centre stays
    // still. At 225 wide and f = 1.05 the width reaches 236.25 and x shifts left by 5.625.
    pulseW_ = make(Tween::Property::Width, pulseStartW_, pulseStartW_ * f);
    pulseH_ = make(Tween::Property::Height, pulseStartH_, pulseStartH_ * f);
    pulseX_ = make(Tween::Property::X, pulseStartX_, pulseStartX_ - pulseStartW_ * (f - 1) / 2);
    pulseY_ = make(Tween::Property::Y, pulseStartY_, pulseStartY_ - pulseStartH_ * (f - 1) / 2);
}

void designButton::stopPulse() {
    if (!pulseX_) return;
    aktiv = false;
    for (auto* t : {&pulseX_, &pulseY_, &pulseW_, &pulseH_}) {
        (*t)->stop();
        // Resetting the pointers makes pulsing() false and lets startPulse run again.
        t->reset();
    }
    // A tween may be stopped anywhere in its swing, so the recorded start values are written back
    // to keep repeated pulses from drifting.
    setWidth(pulseStartW_);
    setHeight(pulseStartH_);
    setPosition(pulseStartX_, pulseStartY_);
}

// ---- dynButton_sym

dynButton_sym::dynButton_sym() {
    back_ = std::make_shared<BtnBack_sym>();
    back_->setName("back_mc");
    back_->setPosition(kInset, kInset);
    addChild(back_);
    iconLoad_ = std::make_shared<iconLoad_sym>();
    iconLoad_->setName("iconLoad_mc");
    iconLoad_->setMouseEnabled(false);
    iconLoad_->setScale(kIconScale);
    // The icon scaled to 0.8 is centred by a margin of 150 * 0.2 / 2 = 15 on each side, then
    // raised by 6 units to leave room for the label.
    iconLoad_->setPosition(kSize * (1 - kIconScale) / 2, kSize * (1 - kIconScale) / 2 - 6);
    addChild(iconLoad_);
    // The base constructor added the label first, so disc and icon now cover it; this lifts it
    // above them. The children added below still come to lie over the label.
    setChildIndex(label_, numChildren() - 1);

    dauer_ = std::make_shared<dauer>();
    dauer_->setName("dauer_mc");
    dauer_->setMouseEnabled(false);
    dauer_->setPosition(kInset, kInset);
    addChild(dauer_);

    ab_ = std::make_shared<AB_sym>();
    ab_->setName("ab_mc");
    // The channel letters have their own place: low in the disc, under the glyph.
    ab_->setPosition(kSize / 2 - 22, kInset + kDisc - 30);
    addChild(ab_);

    step_ = std::make_shared<Clip>();
    step_->setName("step_mc");
    {
        // A programme that runs its steps by itself: a closed loop arrow on a white badge
        // (unlike the header's bars of signal strength).
        auto& g = step_->graphics();
        art::disc(g, 14, 14, 14, 0xFFFFFF);
        art::arc(g, 14, 14, 7.5, 30, 300, art::kText, 2.5);
        // the arrow's head at the loop's open end, pointing on clockwise
        const double a = 300 * M_PI / 180;
        // Angles count clockwise from 12 o'clock, hence sine for x and minus cosine for y: 300
        // degrees gives a point near (7.5, 10.25), at the upper left.
        const QPointF tip(14 + 7.5 * std::sin(a), 14 - 7.5 * std::cos(a));
        g.beginFill(art::kText, 1);
        g.moveTo(tip.x() + 5, tip.y() - 1);
        g.lineTo(tip.x() - 1.5, tip.y() - 5.5);
        g.lineTo(tip.x() - 1, tip.y() + 3.5);
        g.lineTo(tip.x() + 5, tip.y() - 1);
        g.endFill();
    }
    step_->setPosition(kInset - 8, kInset - 8);
    step_->setMouseEnabled(false);
    step_->setVisible(false);
    addChild(step_);

    exit_ = std::make_shared<exit_sym>();
    exit_->setName("exit_mc");
    exit_->setPosition(kSize - kInset - 30, kInset - 14);
    exit_->setVisible(false);
    addChild(exit_);
    back_->setBackcolor(backColor);
}

void dynButton_sym::init(const std::string& fileName, int page) {
    designButton::init(fileName, page);
    hasStatus = iconLoad_->getIcon(fileName);
}

void dynButton_sym::enableButton() {
    designButton::enableButton();
    // disableButtonAni greys the disc without touching backColor, so the programme's own colour
    // can be put back here.
    back_->setBackcolor(backColor);
}

void dynButton_sym::disableButtonAni() {
    designButton::disableButtonAni();
    back_->setBackcolor(kGrey);
}

void dynButton_sym::setBackcolor(std::uint32_t rgb) {
    // Keeps the low 24 bits, so a value with an alpha byte such as 0xFF3366CC is stored as
    // 0x3366CC.
    backColor = rgb & 0xFFFFFFu;
    back_->setBackcolor(backColor);
}

void dynButton_sym::setABVisibility(bool visible) { ab_->setVisible(visible); }

void dynButton_sym::setABColor(const std::string& letterA, const std::string& letterB, std::uint32_t colorA,
                               std::uint32_t colorB, bool showB) {
    ab_->init(letterA, letterB, colorA, colorB, showB);
}

void dynButton_sym::setErrorStrings(ErrorStrings* texts) { dauer_->setErrorStrings(texts); }

}  // namespace mivra
