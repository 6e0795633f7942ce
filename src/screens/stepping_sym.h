#pragma once
// Two small screens of the controller.
//
// The step-loading overlay covers the screen while the steps of a programme made of
// steps are written to the device: a hint that the programme loads, a bar of the steps
// done and a stop button that asks in the alert dialog before the transfer ends (the
// OK answer "StopStep" goes to the controller; No answers nothing).
//
// The therapist panel offers one button with which the user lets a therapist update
// the device's programmes, and a hint in its place while the app has no connection to
// the server. Its button sends a bubbling MeinStringEvent "ERGEBNIS_OK" with
// "CONFIG_ERLAUBE".

#include <cstdint>
#include <memory>
#include <string>

#include "core/clone_text.h"
#include "runtime/display/clip.h"
#include "runtime/display/components/progress_bar.h"
#include "runtime/display/text_field.h"
#include "screens/screen_parts.h"

namespace mivra {

class alert_sym;
class ErrorStrings;
class Welle_blau_sym;

class stepping_sym : public Clip {
public:
    static constexpr const char* kStopWord = "StopStep";
    static constexpr const char* kQuestionKey = "StopSequenz";

    stepping_sym();
    // Keeps the alert dialog and the texts (both owned by the caller) and labels the
    // hint ("ProgLoad") and the stop button ("Stop") in the current language's font.
    void setRoot(alert_sym* alert, ErrorStrings* texts);
    // Tints the wave in the starting programme's colour.
    void setColor(std::uint32_t rgb);

    // The transfer of n steps as the connection screen reports it: started (shown, bar
    // at 0 of n), step i being written (bar at i - 1 of n), last step i written (bar at
    // i of n, hidden).
    void startStepping(int steps);
    void stepping(int step);
    void steppingEnde(int step);

    const std::shared_ptr<TextField>& hinweis_txt() const { return hint_; }
    const std::shared_ptr<screens::LabelButton>& stopStep_btn() const { return stop_; }
    const std::shared_ptr<ProgressBar>& stepBalken_pb() const { return bar_; }
    const std::shared_ptr<Welle_blau_sym>& welleBack_mc() const { return wave_; }

private:
    void stopTapped();

    alert_sym* alert_ = nullptr;
    ErrorStrings* texts_ = nullptr;
    int steps_ = 0;
    std::shared_ptr<TextField> hint_;
    std::shared_ptr<screens::LabelButton> stop_;
    std::shared_ptr<ProgressBar> bar_;
    std::shared_ptr<Welle_blau_sym> wave_;
    cloneText maker_;
};

class therapeuthenTan_sym : public Clip {
public:
    static constexpr const char* kAllowWord = "CONFIG_ERLAUBE";

    therapeuthenTan_sym();
    // Keeps the texts (owned by the caller); before setLabel.
    void setErrorStrings(ErrorStrings* texts);
    // The title, the button ("Therapeuten btn") and the hint ("No Connection!") in the
    // current language's font, each keeping the visibility of the field it replaces.
    void setLabel(const std::string& title);
    // Connected: the button shows and the hint hides; else the reverse.
    void connection(bool connected);

    const std::shared_ptr<TextField>& label_txt() const { return title_; }
    const std::shared_ptr<screens::LabelButton>& therapeuthenTan_btn() const { return button_; }
    const std::shared_ptr<TextField>& hinweis_txt() const { return hint_; }

private:
    ErrorStrings* texts_ = nullptr;
    std::shared_ptr<TextField> title_, hint_;
    std::shared_ptr<screens::LabelButton> button_;
    cloneText maker_;
};

}  // namespace mivra
