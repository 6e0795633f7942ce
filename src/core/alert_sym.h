#pragma once
// The app's one alert dialog: a question and up to three buttons (OK, Cancel, No).
//
// A caller sets the question, the buttons that show, the answer word of each button
// and the receiver name, then shows the dialog. A tap hides it and sends the record
// {key "ALERTSYM", value: the tapped button's word} on `signal`, with the receiver name
// as the channel: Cancel and No at once, OK 200 ms after the tap (so that the screen is
// redrawn without the dialog before anyone acts on the answer). The dialog knows nothing
// of what a question means. Answer words, button choice and receiver name stay as last
// set, so every use sets all of them.
//
// The question is shown as plain text: parts of it come from the server.

#include <memory>
#include <string>

#include "core/clone_text.h"
#include "runtime/display/clip.h"
#include "runtime/display/components/panel.h"
#include "runtime/display/text_field.h"
#include "runtime/signal.h"
#include "runtime/timer.h"

namespace mivra {

class ErrorStrings;

// The drawn buttons of the dialog: a rounded button with one label field and no code of
// its own; the dialog listens to their taps.
class naviButton_sym : public Clip {
public:
    static constexpr double kHeight = 64;

    naviButton_sym(const std::string& labelName, const std::string& labelText, art::ButtonStyle style);
    // Lays the button out at this width (height kHeight).
    void setButtonWidth(double width);
    double buttonWidth() const { return width_; }

    // The label field; the dialog replaces it when the language changes.
    std::shared_ptr<TextField> label;

private:
    void redraw();
    art::ButtonStyle style_;
    double width_ = 120;
};

class naviButtonOk_sym : public naviButton_sym {
public:
    naviButtonOk_sym() : naviButton_sym("ok_txt", "OK", art::ButtonStyle::Primary) {}
};
class naviButtonCancel_sym : public naviButton_sym {
public:
    naviButtonCancel_sym() : naviButton_sym("cancel_txt", "Cancel", art::ButtonStyle::Secondary) {}
};
class naviButtonNo_sym : public naviButton_sym {
public:
    naviButtonNo_sym() : naviButton_sym("no_txt", "No", art::ButtonStyle::Secondary) {}
};

class alert_sym : public Clip {
public:
    static constexpr const char* kAnswerKey = "ALERTSYM";
    static constexpr double kOkDelayMs = 200;
    // Lines the question shows before the dialog grows, and the growth per further line.
    static constexpr int kLinesBeforeGrowth = 6;
    static constexpr double kGrowthPerLine = 27.5;
    // The question's font and size.
    static constexpr const char* kQuestionFont = "AvenirHeavy";
    static constexpr double kQuestionSize = 19;

    alert_sym();
    ~alert_sym() override;

    // Replaces the question field by one in the current language's font, shows `text`
    // in it as plain text, and grows the dialog upwards for more than six lines.
    void setText(const std::string& text);
    // Which buttons show, in the order OK, Cancel, No.
    void configAlertButtons(bool ok, bool cancel, bool no);
    // The answer words, in the order OK, Cancel, No.
    void setAlertNotificatonString(const std::string& ok, const std::string& cancel, const std::string& no);
    // The channel name put on every answer ("" until set).
    const std::string& signalReceiver() const { return receiverName; }
    void setSignalReceiver(const std::string& name) { receiverName = name; }
    // Keeps the text table, swaps the fonts of the question and the labels for its
    // language, and labels the buttons with the texts of "OK", "Cancel" and "No".
    void changeLanguage(ErrorStrings* texts);
    // Makes the dialog visible and puts it on top of its parent. Hiding it from outside
    // (setVisible(false)) sends no answer.
    void show();

    // The answers: (receiver name, {key "ALERTSYM", value: answer word}).
    ChannelSignal signal;

    // The answer words and the receiver, as last set.
    std::string NOTEOK;
    std::string CANCEL;
    std::string NOTENOK;
    std::string receiverName;

    // Drawn parts, for the screens and tests that look at them.
    std::shared_ptr<TextField> ausgabetext;
    std::shared_ptr<Sprite> alertBack_mc;
    std::shared_ptr<Panel> alertBackScalable_mc;
    std::shared_ptr<naviButtonOk_sym> ok_but;
    std::shared_ptr<naviButtonCancel_sym> cancel_but;
    std::shared_ptr<naviButtonNo_sym> no_but;

    ErrorStrings* texts() const { return texts_; }
    // Whether an OK answer is waiting for its delay.
    bool okPending() const { return okTimer_ && okTimer_->running(); }

private:
    void growFor(int lines);
    void layoutButtons();
    void answer(const std::string& word);
    void okTapped();
    void okTimerHandler();

    cloneText maker_;
    ErrorStrings* texts_ = nullptr;
    // Made on the first OK tap, so that a dialog can be built (and drawn) without a loop.
    std::unique_ptr<Timer> okTimer_;
    // The answer word and receiver of the question shown when OK was tapped.
    std::string tappedAnswer_, tappedReceiver_;
    double initialTextHeight_, initialTextTop_;
    double initialBackHeight_, initialBackTop_;
};

// Registers alert_sym and its three button symbols in the symbol registry.
void registerAlertSymbols();

}  // namespace mivra
