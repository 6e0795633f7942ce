/*
 * Shows the progress of a running programme as a ring with a dot at its end, with text lines for
 * time, frequency, current and progress. setNull lays out the stopped state and setNullStart
 * begins a run; setDauer then draws each new angle. setDauer turns the frequency and current
 * fields on, so setFrequenz and setStrom must follow it if they are to hide them. The fields are
 * placed by measured text widths, so each text is set before its position.
 */
#include "screens/dauer.h"

#include <algorithm>
#include <cmath>

#include "core/error_strings.h"
#include "runtime/display/art.h"
#include "runtime/display/graphics.h"
#include "screens/screen_parts.h"

namespace mivra {

namespace {
constexpr double W = dauer::kSize;
constexpr double H = dauer::kSize;
constexpr double kRadius = W / 2 + 1;

// NaN stands for a missing second channel: setFrequenz and setStrom then use the form with one
// value even when two is true.
bool isNumber(double v) { return !std::isnan(v); }
}  // namespace

dauer::dauer() {
    arc_ = std::make_shared<Shape>();
    arc_->setName("arc");
    addChild(arc_);
    dot_ = std::make_shared<Shape>();
    dot_->setName("dot");
    dot_->setVisible(false);
    addChild(dot_);

    auto make = [this](double y, double size, const std::string& text) {
        auto f = maker_.onlyMake(*this, W / 2, y, TextField::AutoSize::Center, TextField::Type::Dynamic,
                                 TextField::AntiAlias::Advanced, false, false, "Avenir_Next", 0xFFFFFF, size,
                                 TextFormat::Align::Center, text);
        f->setMouseEnabled(false);
        return f;
    };
    // The plate behind the label while the programme runs: the label then stands above the
    // button, where the running view's backdrop may not reach, and white text needs a ground.
    plate_ = std::make_shared<Shape>();
    plate_->setName("plate");
    plate_->setVisible(false);
    addChild(plate_);
    dauerTxt_ = make(kTimeLineY, 16, "");
    dauerTxt_->setVisible(false);
    label_ = make(kLabelRunningY, 25, "");
    centre(*label_);
    frequenz_ = make(kTimeLineY, 16, "");
    frequenz_->setVisible(false);
    strom_ = make(kCurrentY, 16, "");
    strom_->setVisible(false);
    fortschritt_ = make(kProgressY, 14, "0");
    fortschritt_->setVisible(false);

    // The mask covers the time line, reaching half a width beyond each side. It stays fully
    // transparent until setMascColor gives it an opacity.
    mask_ = std::make_shared<Shape>();
    mask_->setName("maske_sp");
    mask_->graphics().beginFill(0xFFFFFF, 1);
    mask_->graphics().drawRect(-W / 2, kTimeLineY - 2, 2 * W, 28);
    mask_->graphics().endFill();
    mask_->setColorTint(0xFFFFFF);
    mask_->setAlpha(0);
    mask_->setVisible(false);
    addChild(mask_);
}

// Without a text table the key itself is shown.
std::string dauer::word(const std::string& key) const { return texts_ ? texts_->getGuiText(key) : key; }

// Uses the width of the moment, so it has to run again after every change of text.
void dauer::centre(TextField& f) const { f.setX(W / 2 - f.width() / 2); }

void dauer::labelRunning() {
    label_->setY(kLabelRunningY);
    centre(*label_);
    drawPlate();
}

void dauer::labelStopped() {
    label_->setY(kLabelStoppedY);
    centre(*label_);
    plate_->setVisible(false);
}

// The plate is sized from the label's current place and width, so labelRunning moves the label
// first. Half the height as corner radius gives round ends; an empty label gets no plate.
void dauer::drawPlate() {
    auto& g = plate_->graphics();
    g.clear();
    const bool shown = !label_->text().empty();
    plate_->setVisible(shown);
    if (!shown) return;
    const double h = label_->height() + 2 * kPlatePadY;
    const double w = label_->width() + 2 * kPlatePadX;
    art::card(g, QRectF(W / 2 - w / 2, label_->y() - kPlatePadY, w, h), plateColor_, h / 2);
}

// Uses the stopped layout and hides the plate; during a run the next setDauer brings both back.
void dauer::setLabel(const std::string& text) {
    label_->setText(text);
    labelStopped();
}

void dauer::clearArc() {
    arc_->graphics().clear();
    dot_->graphics().clear();
    dot_->setVisible(false);
}

void dauer::setNull(int seconds) {
    gesamtDauer_ = seconds;
    dauerTxt_->setText(screens::numberText(seconds / 60.0) + " " + word("min"));
    dauerTxt_->setVisible(false);
    clearArc();
    labelStopped();
}

// Raising the mask also restarts the count by which setDauer takes it away again.
void dauer::setNullStart(int seconds) {
    setMascVisibilty(true);
    gesamtDauer_ = seconds;
    dauerTxt_->setText(screens::numberText(seconds / 60.0) + " " + word("min"));
    centre(*dauerTxt_);
    dauerTxt_->setVisible(true);
    // The dot of an earlier run goes with its arc, so a new run starts clean.
    clearArc();
    labelRunning();
}

// Gives the elapsed part in whole degrees: 450 of 600 seconds left is 360 - 270 = 90. The negated
// test also catches a NaN total, and more time left than the total is clamped to 0.
double dauer::angleFor(double remainingSeconds, double totalSeconds) {
    if (!(totalSeconds > 0) || std::isnan(remainingSeconds)) return 0;
    const double a = std::trunc(360 - remainingSeconds / totalSeconds * 360);
    return std::clamp(a, 0.0, 360.0);
}

void dauer::drawArc(double a, std::uint32_t color) {
    clearArc();
    if (!(a > 0)) return;
    // Degrees run clockwise from the top: 0 is the topmost point, 90 the rightmost.
    auto point = [](double deg) {
        const double t = deg * kDegToRad;
        return QPointF(W / 2 + std::sin(t) * kRadius, H / 2 - std::cos(t) * kRadius);
    };
    auto& g = arc_->graphics();
    // A darker groove under track and arc: the white arc stays apart from the white track
    // and from a light disc or backdrop.
    g.lineStyle(kGrooveWidth, 0x000000, kGrooveAlpha);
    g.moveTo(W / 2, H / 2 - kRadius);
    for (int k = 1; k <= 360; ++k) {
        const QPointF p = point(k);
        g.lineTo(p.x(), p.y());
    }
    g.lineStyle(4, kTrackColor, 1);
    g.moveTo(W / 2, H / 2 - kRadius);
    for (int k = 1; k <= 360; ++k) {
        const QPointF p = point(k);
        g.lineTo(p.x(), p.y());
    }
    g.lineStyle(11, color & 0xFFFFFFu, 1);
    g.moveTo(W / 2, H / 2 - kRadius);
    // The arc ends on a whole degree while the dot uses the exact angle: 90.4 draws 90 segments
    // and puts the dot at 90.4.
    const int steps = static_cast<int>(std::lround(a));
    for (int k = 1; k <= steps; ++k) {
        const QPointF p = point(k);
        g.lineTo(p.x(), p.y());
    }
    g.lineStyle();
    const QPointF end = point(a);
    auto& d = dot_->graphics();
    d.lineStyle(1, kDotColor, 1);
    d.beginFill(kDotColor, 1);
    d.drawCircle(end.x(), end.y(), 4);
    d.endFill();
    dot_->setVisible(true);
}

// Half the width of the visible fields plus half the gap of 5. Time 40 and frequency 80 wide,
// without progress, give 62.5: the line starts 62.5 left of the middle and ends 62.5 right of it.
// Hidden fields do not count, so visibility must be settled first.
double dauer::halfLine() const {
    double sum = 0;
    for (const auto* f : {dauerTxt_.get(), fortschritt_.get(), frequenz_.get()})
        if (f->visible()) sum += f->width();
    return sum / 2 + 2.5;
}

void dauer::setDauer(double angle, std::uint32_t color, bool two) {
    const double a = std::isnan(angle) ? 0 : std::clamp(angle, 0.0, 360.0);
    drawArc(a, color);
    if (a > 0) {
        // Minutes left are rounded up: at 90 degrees of 600 seconds, 7.5 shows as 8. Angle 0, also
        // used for NaN, takes the other branch and shows the infinity sign.
        const double minutes = std::ceil((360 - a) / 360 * gesamtDauer_ / 60);
        dauerTxt_->setText(screens::numberText(minutes) + " " + word("min"));
    } else {
        dauerTxt_->setText("\u221E " + word("min"));
    }
    dauerTxt_->setVisible(true);
    if (two)
        dauerTxt_->setX(W / 2 - halfLine());
    else
        dauerTxt_->setX(W / 2 - (dauerTxt_->width() + 5));
    labelRunning();
    frequenz_->setVisible(true);
    strom_->setVisible(true);
    // The mask survives the first call after setNullStart and goes with the second, when the count
    // reaches 2.
    if (++mascVisibilityIndex_ > 1) mask_->setVisible(false);
}

void dauer::setFrequenz(double fA, double fB, double p, bool showFrequency, bool two) {
    if (p == 0 || two) {
        fortschritt_->setVisible(false);
    } else {
        // Values above 127 are read as negative bytes: 200 shows as -56.
        const double shown = p > 127 ? p - 256 : p;
        fortschritt_->setText(screens::numberText(shown) + " % " + word("Fortschritt"));
        centre(*fortschritt_);
        fortschritt_->setVisible(true);
    }
    if (!showFrequency || (fA == 0 && fB == 0)) {
        frequenz_->setVisible(false);
        return;
    }
    frequenz_->setVisible(true);
    if (two && isNumber(fB)) {
        frequenz_->setText("A: " + screens::numberText(fA) + " " + word(kHzBetween) + " B: " + screens::numberText(fB) +
                           " " + word("Hz"));
        frequenz_->setX(W / 2 - halfLine() + dauerTxt_->width() + 5);
    } else {
        frequenz_->setText(screens::numberText(fA) + " " + word("Hz"));
        frequenz_->setX(W / 2 + 5);
    }
}

// The texts are reset too, because setDauer shows the frequency field again without setting its
// text.
void dauer::setFrequenzInvisible() {
    fortschritt_->setVisible(false);
    frequenz_->setVisible(false);
    fortschritt_->setText("0");
    centre(*fortschritt_);
    frequenz_->setText("0 " + word("Hz"));
    centre(*frequenz_);
}

void dauer::setStrom(double cA, double cB, bool show, bool two) {
    if (!show || (cA == 0 && cB == 0)) {
        strom_->setVisible(false);
        return;
    }
    strom_->setVisible(true);
    if (two && isNumber(cB)) {
        strom_->setText("A: " + screens::numberText(cA) + " " + word(kUaBetween) + " B: " + screens::numberText(cB) + " " +
                        word("uA"));
        // Starts at the left edge of the centred time line, so the widths of that line must be up
        // to date before this call.
        strom_->setX(W / 2 - halfLine());
    } else {
        strom_->setText(screens::numberText(cA) + " " + word("uA"));
        strom_->setX(W / 2 + 5);
    }
}

void dauer::setStromInvisible() {
    strom_->setVisible(false);
    strom_->setText("0 " + word("uA"));
    centre(*strom_);
}

// Only showing restarts the count; hiding leaves it alone.
void dauer::setMascVisibilty(bool visible) {
    mask_->setVisible(visible);
    if (visible) mascVisibilityIndex_ = 0;
}

void dauer::setMascColor(std::uint32_t rgb, double opacity) {
    mask_->setColorTint(rgb & 0xFFFFFFu);
    mask_->setAlpha(opacity);
    // The programme's colour, which the running view's backdrop has too.
    plateColor_ = rgb & 0xFFFFFFu;
    // A hidden plate is not redrawn, as drawPlate could show it; it takes the new colour at the
    // next labelRunning.
    if (plate_->visible()) drawPlate();
}

}  // namespace mivra
