/*
 * Draws a scan radar and places it between a title and a status line. The radar clip paints its
 * rings and pointer once and then only turns the pointer, one step for each frame shown. radar_sym
 * starts and stops that clip and replaces its text fields through maker_ whenever a text is set.
 * The status line starts hidden, and startRadar hides it again.
 */
#include "screens/radar_sym.h"

#include <cmath>

#include "core/error_strings.h"
#include "runtime/display/art.h"
#include "screens/screen_parts.h"

namespace mivra {

namespace {
constexpr double kTitleSize = art::kTitleSize;
constexpr double kStatusSize = art::kBodySize;
constexpr double kRadarTop = 120;  // the radar's centre lies at kRadarTop + radius
}  // namespace

// ---- radar

radar::radar() : Clip(kFrames) {
    addFrameLabel(kStartLabel, 1);
    auto& g = graphics();
    g.beginFill(art::kPrimaryLight, 0.35);
    g.drawCircle(0, 0, kRadius);
    g.endFill();
    // Three rings at equal distances: 110, about 73.3 and about 36.7.
    for (double r : {kRadius, kRadius * 2 / 3, kRadius / 3}) {
        g.lineStyle(1.5, art::kPrimary, 0.35);
        g.drawCircle(0, 0, r);
    }
    // Ends the ring outline, so that the centre disc is drawn without one.
    g.lineStyle();
    art::disc(g, 0, 0, 5, art::kPrimary);

    // The pointer: a fading wedge behind a line from the centre, turned about the centre.
    pointer_ = std::make_shared<Sprite>();
    pointer_->setName("aniZeiger");
    auto& p = pointer_->graphics();
    for (int i = 0; i < 6; ++i) {
        // Six slices of 6 degrees form a tail of 36 degrees. Slice 0 runs from -6 to 0 with
        // opacity 0.30, slice 5 from -36 to -30 with 0.05, so the tail fades away from the line.
        const double a0 = -(i + 1) * 6.0, a1 = -i * 6.0;  // degrees behind the line
        const double r0 = a0 * 3.14159265358979 / 180, r1 = a1 * 3.14159265358979 / 180;
        p.beginFill(art::kPrimary, 0.05 * (6 - i));
        p.moveTo(0, 0);
        // Sine for x and negative cosine for y put 0 degrees straight up, since y grows downwards,
        // and match the line drawn from the centre to -kRadius.
        p.lineTo(kRadius * std::sin(r0), -kRadius * std::cos(r0));
        p.lineTo(kRadius * std::sin(r1), -kRadius * std::cos(r1));
        p.lineTo(0, 0);
        p.endFill();
    }
    art::iconLine(p, 0, 0, 0, -kRadius, art::kPrimary);
    pointer_->setMouseEnabled(false);
    addChild(pointer_);
    gotoAndStop(1);
}

void radar::showFrame(int frame) {
    // Frame 1 gives 0 degrees, frame 16 gives 90 and frame 60 gives 354, so the return to frame 1
    // is one more step of 6 degrees without a jump. The test covers a call made before the pointer
    // exists.
    if (pointer_) pointer_->setRotation(360.0 * (frame - 1) / kFrames);
}

// ---- radar_sym

radar_sym::radar_sym() {
    title_ = screens::placeField(*this, "radarTitel_txt", QRectF(20, 40, 440, 44),
                                 art::textFormat(art::kFontMedium, kTitleSize, art::kText, TextFormat::Align::Center));
    radar_ = std::make_shared<radar>();
    radar_->setName("radar_Scanseite");
    // The radar is drawn around its own origin, so its centre goes to y = 120 + 110 = 230 and its
    // upper edge lies at 120.
    radar_->setPosition(240, kRadarTop + radar::kRadius);
    addChild(radar_);
    status_ = screens::placeField(*this, "radar_mc_txt", QRectF(30, kRadarTop + 2 * radar::kRadius + 30, 420, 90),
                                  art::textFormat(art::kFontRegular, kStatusSize, art::kStop, TextFormat::Align::Center),
                                  "", true, true);
    status_->setVisible(false);
}

void radar_sym::startRadar() {
    status_->setVisible(false);
    setVisible(true);
    radar_->gotoAndPlay(radar::kStartLabel);
    radar_->setVisible(true);
}

void radar_sym::stopRadar() {
    radar_->setVisible(false);
    radar_->stop();
}

void radar_sym::setTexte(const std::string& title) {
    title_ = maker_.make(*this, title_, art::kFontMedium, art::kText, kTitleSize, TextFormat::Align::Center);
    title_->setSelectable(false);
    title_->setText(title);
}

void radar_sym::setErrorStrings(ErrorStrings* texts) {
    texts_ = texts;
    // A null pointer drops the lookup but leaves the present title standing.
    if (texts_) setTexte(texts_->getGuiText(kTitleKey));
}

void radar_sym::setRadarText(const std::string& text) {
    status_ = maker_.make(*this, status_, art::kFontRegular, art::kStop, kStatusSize, TextFormat::Align::Center);
    status_->setSelectable(false);
    status_->setText(text);
}

}  // namespace mivra
