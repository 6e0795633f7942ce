#pragma once
// The duration ring of a programme button (its child `dauer_mc`).
//
// Stopped, it shows only the programme's label below the button. Running, it draws the
// elapsed share as a thick arc clockwise from 12 o'clock with a red dot at its end, the
// remaining minutes and the frequency on a line above the button, the progress of a
// stepped programme below it, and the label above the time line. The arc's colour
// tells the electrodes' contact. Reference size W x H = kSize x kSize units; the ring's
// radius is W/2 + 1, just outside the button's disc.

#include <cstdint>
#include <memory>
#include <string>

#include "core/clone_text.h"
#include "runtime/display/art.h"
#include "runtime/display/display_object.h"
#include "runtime/display/graphics.h"
#include "runtime/display/text_field.h"

namespace mivra {

class ErrorStrings;

class dauer : public Sprite {
public:
    static constexpr double kSize = 100;  // the disc of a programme button
    static constexpr double kDegToRad = 0.0174532925;
    static constexpr std::uint32_t kDotColor = 0xFF0000;
    static constexpr std::uint32_t kTrackColor = 0xFFFFFF;
    // Places of the lines, in ring units (y of the field's top).
    static constexpr double kGrooveWidth = 15;
    static constexpr double kGrooveAlpha = 0.25;
    static constexpr double kPlatePadX = 14, kPlatePadY = 1;
    static constexpr double kTimeLineY = -28;
    static constexpr double kLabelRunningY = -56;
    static constexpr double kLabelStoppedY = kSize + 8;
    static constexpr double kProgressY = kSize + 10;
    static constexpr double kCurrentY = kSize + 30;
    // Keys of the separators of the two-device lines, as the text table holds them (trimmed).
    static constexpr const char* kHzBetween = "Hz /";
    static constexpr const char* kUaBetween = "uA /";

    dauer();

    // The lookup the ring takes its words from ("min", "Fortschritt", "Hz", "uA", ...);
    // owned by the caller, it must outlive the ring.
    void setErrorStrings(ErrorStrings* texts) { texts_ = texts; }
    void setLabel(const std::string& text);
    void setNull(int seconds);
    void setNullStart(int seconds);
    // One reading: angle in degrees of elapsed time (held to 0..360), the contact colour.
    void setDauer(double angle, std::uint32_t color, bool two);
    // Pass NaN for a frequency or current of device B that is not a number.
    void setFrequenz(double frequencyA, double frequencyB, double progress, bool showFrequency, bool two);
    void setFrequenzInvisible();
    void setStrom(double currentA, double currentB, bool show, bool two);
    void setStromInvisible();
    void setMascVisibilty(bool visible);
    void setMascColor(std::uint32_t rgb, double opacity);

    // The elapsed share for a reading: 360 - remaining / total x 360, cut to a whole
    // number, 0 for a total of 0 (a programme without end), held to 0..360.
    static double angleFor(double remainingSeconds, double totalSeconds);

    int gesamtDauer() const { return gesamtDauer_; }
    int mascVisibilityIndex() const { return mascVisibilityIndex_; }
    const std::shared_ptr<TextField>& dauerTxt() const { return dauerTxt_; }
    const std::shared_ptr<TextField>& label() const { return label_; }
    const std::shared_ptr<TextField>& frequenzTxt() const { return frequenz_; }
    const std::shared_ptr<TextField>& stromTxt() const { return strom_; }
    const std::shared_ptr<TextField>& fortschrittTxt() const { return fortschritt_; }
    const std::shared_ptr<Shape>& arc() const { return arc_; }
    const std::shared_ptr<Shape>& dot() const { return dot_; }
    const std::shared_ptr<Shape>& maske_sp() const { return mask_; }
    // The ground of the label in its running place, in the programme's colour.
    const std::shared_ptr<Shape>& plate() const { return plate_; }

private:
    std::string word(const std::string& key) const;
    void drawArc(double angle, std::uint32_t color);
    void clearArc();
    void centre(TextField& f) const;
    void labelRunning();
    void labelStopped();
    void drawPlate();
    // Half the widths of the visible time, progress and frequency texts, plus 2.5.
    double halfLine() const;

    ErrorStrings* texts_ = nullptr;
    int gesamtDauer_ = 0;
    int mascVisibilityIndex_ = 0;
    std::shared_ptr<Shape> arc_, dot_, mask_, plate_;
    std::uint32_t plateColor_ = art::kText;  // until the controller gives the programme's colour
    std::shared_ptr<TextField> dauerTxt_, label_, frequenz_, strom_, fortschritt_;
    cloneText maker_;
};

}  // namespace mivra
