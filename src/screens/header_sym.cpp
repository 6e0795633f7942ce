/*
 * Draws the header's battery and signal symbols and arranges them in one row or two. The header
 * builds both rows once; after that einOderZweiKanal moves row A and shows or hides row B. The A
 * setters read the device mode from Stati and lay the header out before passing their value to the
 * symbol, while the B setters only pass the value on. Each symbol turns its value into a frame or
 * a text and redraws its own graphics.
 */
#include "screens/header_sym.h"

#include "core/stati.h"
#include "runtime/display/art.h"
#include "runtime/display/graphics.h"
#include "screens/screen_parts.h"

namespace mivra {

namespace {
// Header layout (header units): a white pill at the right holds the rows.
constexpr double kPillX = 290, kPillY = 8, kPillW = 182, kPillH = 64;
constexpr double kLabelX = 298, kBatteryX = 322, kWirelessX = 432;
// Row centres inside the pill, which spans 8 to 72: 40 is its middle, 24 and 56 are the middles of
// its upper and lower halves.
constexpr double kMiddleY = 40, kUpperY = 24, kLowerY = 56;
constexpr double kBatteryH = 22, kWirelessH = 22;
}  // namespace

// ---- battery_sym

battery_sym::battery_sym() : Clip(7) {
    // The field must exist before show(0) below, which writes to it.
    ladeZustand_ = screens::placeField(*this, "ladeZustand_mc", QRectF(40, -2, 64, 26),
                                       art::textFormat(art::kFontMedium, 16, kNormalColor), "0 %");
    gotoAndStop(kShownFrame);
    showFrame(kShownFrame);
    show(0);
}

void battery_sym::showFrame(int frame) {
    // Frames 1..6 show levels; the app only ever shows the neutral seventh, whose body is
    // filled evenly in a neutral grey: a battery symbol that tells no level (the text beside
    // it does), rather than an outline that reads as an empty battery.
    auto& g = graphics();
    g.clear();
    g.lineStyle(2, art::kTextSecondary, 1);
    g.beginFill(frame >= 1 && frame <= 6 ? art::kSurface : art::kDivider, 1);
    g.drawRoundRect(1, 3, 32, 16, 6);
    g.endFill();
    g.lineStyle();
    g.beginFill(art::kTextSecondary, 1);
    g.drawRect(33, 8, 3, 6);
    g.endFill();
    if (frame >= 1 && frame <= 6) {
        g.beginFill(art::kPrimary, 1);
        // The bar grows with the frame within the 32 wide body: frame 3 gives 13 units, frame 6
        // the full 26, ending at x = 30.
        g.drawRect(4, 6, 26.0 * frame / 6, 10);
        g.endFill();
    }
}

bool battery_sym::show(int charge) {
    // Exactly 100 still counts as not charging: 100 reads "100 %" in grey, 101 reads "1 %" in the
    // charging colour, 200 reads "100 %" in the charging colour.
    const bool charging = charge > 100;
    const int level = charging ? charge - 100 : charge;
    TextFormat f;
    // f carries the colour alone and is merged into the field's present default format, so font
    // and size need not be repeated here.
    f.color = charging ? kChargingColor : kNormalColor;
    ladeZustand_->setDefaultTextFormat(ladeZustand_->defaultTextFormat().merged(f));
    ladeZustand_->setText(std::to_string(level) + " %");
    gotoAndStop(kShownFrame);
    return charging;
}

// ---- wireless_sym

wireless_sym::wireless_sym() : Clip(5) {
    showFrame(currentFrame());
    // A reading of 0 falls into frame 5, so a new symbol starts with all five bars filled.
    show(0);
}

// The limits rise, so each test needs only its upper bound. The last test is strict: -50.5 gives
// frame 4, -50 gives frame 5.
int wireless_sym::frameFor(double dBm) {
    if (dBm <= -90) return 1;
    if (dBm <= -80) return 2;
    if (dBm <= -65) return 3;
    if (dBm < -50) return 4;
    return 5;
}

void wireless_sym::show(double dBm) {
    const int frame = frameFor(dBm);
    if (!gotoAndStop(frame)) showFrame(frame);  // already there: draw anyway
}

void wireless_sym::showFrame(int frame) {
    // Five rising bars; the first `frame` of them filled.
    auto& g = graphics();
    g.clear();
    for (int i = 0; i < 5; ++i) {
        // Heights run 4, 8, 12, 16, 20, and drawing from 22 - h stands all bars on one baseline at
        // y = 22.
        const double h = 4 + 4.0 * i;
        g.beginFill(i < frame ? art::kPrimary : art::kDivider, 1);
        g.drawRoundRect(i * 6.0, 22 - h, 4, h, 2);
        g.endFill();
    }
}

// ---- header_sym

header_sym::header_sym() {
    art::card(graphics(), QRectF(kPillX, kPillY, kPillW, kPillH), art::kSurface, art::kRadius);
    const TextFormat lf = art::textFormat(art::kFontHeavy, 16, art::kText);
    label_ = screens::placeField(*this, "deviceBez_txt", QRectF(kLabelX, kUpperY - 12, 22, 24), lf, "A");
    labelB_ = screens::placeField(*this, "deviceBez_B_txt", QRectF(kLabelX, kLowerY - 12, 22, 24), lf, "B");

    battery_ = std::make_shared<battery_sym>();
    battery_->setName("battery_mc");
    addChild(battery_);
    wireless_ = std::make_shared<wireless_sym>();
    wireless_->setName("wireless_mc");
    addChild(wireless_);
    batteryB_ = std::make_shared<battery_sym>();
    batteryB_->setName("battery_B_mc");
    // Row B keeps this position for good; later layout changes only switch its visibility.
    batteryB_->setPosition(kBatteryX, kLowerY - kBatteryH / 2);
    addChild(batteryB_);
    wirelessB_ = std::make_shared<wireless_sym>();
    wirelessB_->setName("wireless_B_mc");
    wirelessB_->setPosition(kWirelessX, kLowerY - kWirelessH / 2);
    addChild(wirelessB_);

    layout_ = 0;
    // Gives row A its first position, which nothing above has set, and hides the labels and row B.
    einOderZweiKanal(1);
    setVisible(false);
}

void header_sym::placeRowA(double centreY) {
    // Turns a row centre into the symbols' top edge: centre 40 gives y = 29 for a height of 22.
    battery_->setPosition(kBatteryX, centreY - kBatteryH / 2);
    wireless_->setPosition(kWirelessX, centreY - kWirelessH / 2);
}

void header_sym::einOderZweiKanal(int mode) {
    if (mode == 1) {
        label_->setVisible(false);
        labelB_->setVisible(false);
        placeRowA(kMiddleY);
        batteryB_->setVisible(false);
        wirelessB_->setVisible(false);
    } else if (mode == 2) {
        label_->setVisible(true);
        labelB_->setVisible(true);
        placeRowA(kUpperY);
        batteryB_->setVisible(true);
        wirelessB_->setVisible(true);
    } else {
        // Leaves before layout_ is written, so an unknown mode keeps both the picture and the
        // recorded layout.
        return;
    }
    layout_ = mode;
}

bool header_sym::showBattery(int charge) {
    einOderZweiKanal(Stati::getInstance().modus());
    return battery_->show(charge);
}

// Does not lay out: in mode 1 the value goes to a hidden symbol and is seen once mode 2 shows row
// B.
bool header_sym::showBattery_B(int charge) { return batteryB_->show(charge); }

void header_sym::showWireless(double dBm) {
    einOderZweiKanal(Stati::getInstance().modus());
    wireless_->show(dBm);
}

void header_sym::showWireless_B(double dBm) { wirelessB_->show(dBm); }

}  // namespace mivra
