#pragma once
// The small drawn controls placed on programme buttons, in the header and on the scan
// and step screens: the A/B mark, the back disc, the exit mark, the Bluetooth-off
// button, the loading overlay, the scan screen's text buttons, the tinted wave and the
// back arrow.

#include <cstdint>
#include <memory>
#include <string>

#include "core/clone_text.h"
#include "runtime/display/clip.h"
#include "runtime/display/components/progress_bar.h"
#include "runtime/display/graphics.h"
#include "runtime/display/text_field.h"
#include "runtime/signal.h"
#include "runtime/timer.h"

namespace mivra {

class ErrorStrings;

// The channel letters of a programme button.
class AB_sym : public Sprite {
public:
    AB_sym();
    void init(const std::string& letterA, const std::string& letterB, std::uint32_t colorA, std::uint32_t colorB,
              bool showB);
    const std::shared_ptr<TextField>& A_txt() const { return a_; }
    const std::shared_ptr<TextField>& B_txt() const { return b_; }

private:
    std::shared_ptr<TextField> a_, b_;
};

// The disc behind a programme button's icon, tinted in the programme's colour.
class BtnBack_sym : public Sprite {
public:
    static constexpr double kSize = 100;  // the symbol's drawn size: the disc of a programme button
    BtnBack_sym();
    void setBackcolor(std::uint32_t rgb);
    const std::shared_ptr<Shape>& disc() const { return disc_; }

private:
    std::shared_ptr<Shape> disc_;
};

// The X mark of a programme button (class name "exit"): once on the stage a tap sends
// ("fromExit", {key "EXIT", value "Exit " + the name of the button that holds it}).
class exit_sym : public Sprite {
public:
    static constexpr const char* kChannel = "fromExit";
    exit_sym();
    ChannelSignal signal;
    const std::string& parentName() const { return parentName_; }

private:
    std::string parentName_;
};

// The Bluetooth-off button: frame 1 idle, frame 2 pressed; built hidden on frame 1.
class BleStop_btn : public Clip {
public:
    BleStop_btn();

protected:
    void showFrame(int frame) override;
};

// The loading overlay: a progress bar and one line of text.
class Loading_sym : public Sprite {
public:
    static constexpr double kHideAfterMs = 5000;
    Loading_sym();
    // Remakes the text field in the language's font and sets the text.
    void setOutText(const std::string& text);
    // Sets the text and hides the overlay 5,000 ms after the first of such calls.
    void setOutTextMitTimer(const std::string& text);
    const std::shared_ptr<TextField>& out_txt() const { return out_; }
    const std::shared_ptr<ProgressBar>& loaderProgress() const { return progress_; }
    bool timerRunning() const { return timer_->running(); }

private:
    std::shared_ptr<TextField> out_;
    std::shared_ptr<ProgressBar> progress_;
    std::unique_ptr<Timer> timer_;
    cloneText maker_;
};

// A text button of the scan screen; its owner handles the taps.
class Scan_sym : public Sprite {
public:
    static constexpr double kWidth = 380, kHeight = 64;
    Scan_sym();
    // The label in the lookup's current language's font, showing the key's text.
    void setText(const std::string& key, ErrorStrings* texts);
    const std::shared_ptr<TextField>& label_txt() const { return label_; }

private:
    std::shared_ptr<TextField> label_;
    cloneText maker_;
};

// The wave of the step-loading overlay, tinted in the running programme's colour.
class Welle_blau_sym : public Sprite {
public:
    Welle_blau_sym();
    void setColor(std::uint32_t rgb);
    const std::shared_ptr<Shape>& geschwungen_mc() const { return wave_; }

private:
    std::shared_ptr<Shape> wave_;
};

// The back arrow; hidden when made, its owner handles the taps.
class backHolder_sym : public Sprite {
public:
    static constexpr double kSize = 64;
    backHolder_sym();
};

}  // namespace mivra
