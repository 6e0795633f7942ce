/*
 * Draws small controls in code and wires the ones that react by themselves. The constructors build
 * the drawing and its child fields, bars or shapes; later calls change texts, colours or
 * visibility. Setters that remake a text field store the one they get back, so a pointer fetched
 * earlier through an accessor may no longer be the current field.
 */
#include "screens/small_controls.h"

#include "core/error_strings.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "screens/screen_parts.h"

namespace mivra {

// ---- AB_sym

AB_sym::AB_sym() {
    const TextFormat f = art::textFormat(art::kFontHeavy, 16, 0xFFFFFF, TextFormat::Align::Center);
    a_ = screens::placeField(*this, "A_txt", QRectF(0, 0, 22, 24), f, "A");
    b_ = screens::placeField(*this, "B_txt", QRectF(22, 0, 22, 24), f, "B");
    setVisible(true);
}

// The two formats carry nothing but a colour, so merging them keeps the font, size and alignment
// from the constructor. With showB false, letterB and colorB are ignored and the B field keeps its
// old contents, hidden.
void AB_sym::init(const std::string& letterA, const std::string& letterB, std::uint32_t colorA,
                  std::uint32_t colorB, bool showB) {
    TextFormat ca;
    ca.color = colorA & 0xFFFFFFu;
    a_->setDefaultTextFormat(a_->defaultTextFormat().merged(ca));
    a_->setText(letterA);
    if (showB) {
        TextFormat cb;
        cb.color = colorB & 0xFFFFFFu;
        b_->setDefaultTextFormat(b_->defaultTextFormat().merged(cb));
        b_->setText(letterB);
        b_->setVisible(true);
    } else {
        b_->setVisible(false);
    }
}

// ---- BtnBack_sym

BtnBack_sym::BtnBack_sym() {
    // The symbol's drawn extent; the disc is drawn over it from the size at creation.
    art::hitArea(graphics(), QRectF(0, 0, kSize, kSize));
    // Measured while the hit area is the only content, 100 by 100, which gives the disc a radius
    // of 50.
    const double w = width(), h = height();
    disc_ = std::make_shared<Shape>();
    disc_->setName("disc");
    auto& g = disc_->graphics();
    g.lineStyle(2, 0x000000, 1);
    g.beginFill(0xFFFFFF, 1);
    g.drawCircle(x() + w / 2, y() + h / 2, w / 2);
    g.endFill();
    addChild(disc_);
}

void BtnBack_sym::setBackcolor(std::uint32_t rgb) { disc_->setColorTint(rgb); }

// ---- exit_sym

exit_sym::exit_sym() {
    constexpr double kMark = 44;
    art::hitArea(graphics(), art::touchRect(QRectF(0, 0, kMark, kMark)));
    art::disc(graphics(), kMark / 2, kMark / 2, kMark / 2, art::kStop);
    art::cross(graphics(), kMark / 2, kMark / 2, 18, 0xFFFFFF);
    addEventListener(DisplayEvent::ADDED_TO_STAGE, this, [this](Event& e) {
        // Reacts to this symbol's own arrival, not to an event from another target. The parent's
        // name is read here because the constructor has no parent yet; a parent named "p3" makes a
        // tap send "Exit p3".
        if (e.target() != this) return;
        parentName_ = parent() ? parent()->name() : "";
        addEventListener(MouseEvent::CLICK, this, [this](Event&) {
            signal.dispatch(kChannel, signalRecord("EXIT", Value("Exit " + parentName_)));
        });
    });
}

// ---- BleStop_btn

BleStop_btn::BleStop_btn() : Clip(2) {
    // The base constructor cannot reach this class's showFrame, so the idle picture is drawn here.
    // A tap later moves to frame 2, and the class itself does not go back.
    showFrame(1);
    gotoAndStop(1);
    setVisible(false);
    addEventListener(MouseEvent::CLICK, this, [this](Event&) { gotoAndStop(2); });
}

void BleStop_btn::showFrame(int frame) {
    constexpr double s = art::kTouchTarget;
    auto& g = graphics();
    g.clear();
    const bool pressed = frame == 2;
    art::roundButton(g, QRectF(0, 0, s, s), art::ButtonStyle::Secondary, true, pressed);
    // A power symbol: an open ring and a bar through its gap.
    const std::uint32_t c = art::kPrimary;
    art::iconStroke(g, c);
    // Three curves mirrored about s / 2 make the ring. It starts 9 units left of the middle and
    // ends 9 right, which leaves an 18-unit gap for the bar.
    g.moveTo(s / 2 - 9, s / 2 - 8);
    g.curveTo(s / 2 - 16, s / 2 + 2, s / 2 - 8, s / 2 + 12);
    g.curveTo(s / 2, s / 2 + 17, s / 2 + 8, s / 2 + 12);
    g.curveTo(s / 2 + 16, s / 2 + 2, s / 2 + 9, s / 2 - 8);
    g.lineStyle();
    art::iconLine(g, s / 2, s / 2 - 15, s / 2, s / 2 + 1, c);
}

// ---- Loading_sym

Loading_sym::Loading_sym() : timer_(std::make_unique<Timer>(kHideAfterMs, 1)) {
    auto& g = graphics();
    g.beginFill(art::kBackground, 0.85);
    g.drawRect(0, 0, 480, 800);
    g.endFill();
    art::dialogShadow(g, QRectF(40, 310, 400, 170));
    art::card(g, QRectF(40, 310, 400, 170));
    out_ = screens::placeField(*this, "out_txt", QRectF(56, 330, 368, 80),
                               art::textFormat(art::kFontHeavy, 18, 0x999999, TextFormat::Align::Center), "", true,
                               true);
    progress_ = std::make_shared<ProgressBar>(340, 12);
    progress_->setName("loaderProgress");
    progress_->setPosition(70, 430);
    addChild(progress_);
    timer_->tick.add([this](int) {
        // The reset after the single tick readies the timer for a full new wait at the next
        // setOutTextMitTimer.
        timer_->reset();
        setVisible(false);
    });
}

void Loading_sym::setOutText(const std::string& text) {
    out_ = maker_.make(*this, out_, "AvenirHeavy", 0x999999, 18, TextFormat::Align::Center);
    out_->setText(text);
}

// Does not make the overlay visible and keeps the current field. Calls at 0 and 3,000 ms hide it
// at 5,000, since starting a running timer does not restart it.
void Loading_sym::setOutTextMitTimer(const std::string& text) {
    out_->setText(text);
    timer_->start();
}

// ---- Scan_sym

Scan_sym::Scan_sym() {
    art::roundButton(graphics(), QRectF(0, 0, kWidth, kHeight), art::ButtonStyle::Secondary);
    label_ = screens::placeField(*this, "label_txt", QRectF(8, 17, kWidth - 16, 30),
                                 art::textFormat(art::kFontMedium, 20, art::kPrimary, TextFormat::Align::Center));
}

void Scan_sym::setText(const std::string& key, ErrorStrings* texts) {
    // Without a lookup the label stays as it is.
    if (!texts) return;
    label_ = maker_.makeShort(*this, label_, texts->getLanguage());
    label_->setText(texts->getGuiText(key));
}

// ---- Welle_blau_sym

Welle_blau_sym::Welle_blau_sym() {
    wave_ = std::make_shared<Shape>();
    wave_->setName("geschwungen_mc");
    auto& g = wave_->graphics();
    g.beginFill(art::kPrimary, 1);
    g.moveTo(0, 40);
    // The control points lie 40 above and below y = 40, so the edge itself swings between 20 and
    // 60. Both curves have the same slope at x = 240 and join without a kink.
    g.curveTo(120, 0, 240, 40);
    g.curveTo(360, 80, 480, 40);
    g.lineTo(480, 140);
    g.lineTo(0, 140);
    g.lineTo(0, 40);
    g.endFill();
    addChild(wave_);
}

void Welle_blau_sym::setColor(std::uint32_t rgb) { wave_->setColorTint(rgb); }

// ---- backHolder_sym

backHolder_sym::backHolder_sym() {
    art::hitArea(graphics(), QRectF(0, 0, kSize, kSize));
    // At 48 units wide with a corner radius of 24 the card becomes a disc, while the hit area
    // covers the whole 64-unit square.
    art::card(graphics(), QRectF(8, 8, kSize - 16, kSize - 16), art::kSurface, (kSize - 16) / 2);
    art::chevron(graphics(), kSize / 2, kSize / 2, 18, art::Direction::Left, art::kText);
    setVisible(false);
}

}  // namespace mivra
