/*
 * Draws two full-stage screens that start hidden. One shows progress: setRoot supplies the alert
 * and the texts, startStepping sets the total and shows the screen, stepping moves the bar and
 * steppingEnde hides it, while its stop button opens a question in the alert. The other swaps a
 * button for a no-connection hint, and a tap on that button sends an event with a fixed word.
 */
#include "screens/stepping_sym.h"

#include "core/alert_sym.h"
#include "core/app_events.h"
#include "core/error_strings.h"
#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "screens/small_controls.h"

namespace mivra {

namespace {
constexpr const char* kStepTag = "63.1 screens_package stepping_sym";
constexpr const char* kTanTag = "63.2 screens_package therapeuthenTan_sym";
constexpr double kStopW = 220, kButtonH = 64;
constexpr double kTanButtonW = 360;
}  // namespace

// ---- stepping_sym

stepping_sym::stepping_sym() {
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0);
    wave_ = std::make_shared<Welle_blau_sym>();
    wave_->setName("welleBack_mc");
    // The wave's fill reaches 140 units below its origin, so it ends at the stage's lower edge,
    // 800.
    wave_->setPosition(0, 660);
    addChild(wave_);
    art::card(graphics(), QRectF(40, 250, 400, 320));
    hint_ = screens::placeField(*this, "hinweis_txt", QRectF(60, 280, 360, 80),
                                art::textFormat(art::kFontMedium, art::kBodySize, art::kText, TextFormat::Align::Center),
                                "", true, true);
    bar_ = std::make_shared<ProgressBar>(340, 14);
    bar_->setName("stepBalken_pb");
    bar_->setPosition(70, 390);
    addChild(bar_);
    stop_ = std::make_shared<screens::LabelButton>("btn_text", kStopW, kButtonH, art::ButtonStyle::Danger, "Stop", 20);
    stop_->setName("stopStep_btn");
    stop_->setPosition((480 - kStopW) / 2, 460);
    addChild(stop_);
    stop_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { stopTapped(); });
    setVisible(false);
}

// With null texts the alert is still stored and the labels stay as built. The remade stop label
// must be handed back to its button, which keeps its own pointer and returns it from label().
void stepping_sym::setRoot(alert_sym* alert, ErrorStrings* texts) {
    alert_ = alert;
    texts_ = texts;
    if (!texts_) return;
    hint_ = maker_.make(*this, hint_, art::kFontMedium, art::kText, art::kBodySize, TextFormat::Align::Center);
    hint_->setText(texts_->getGuiText("ProgLoad"));
    stop_->setLabel(maker_.make(*stop_, stop_->label(), art::kFontRegular,
                                art::buttonLabelColor(art::ButtonStyle::Danger), 20, TextFormat::Align::Center));
    stop_->label()->setText(texts_->getGuiText("Stop"));
}

void stepping_sym::setColor(std::uint32_t rgb) { wave_->setColor(rgb); }

// Comes before stepping and steppingEnde, because both measure their progress against steps_.
void stepping_sym::startStepping(int steps) {
    steps_ = steps;
    setVisible(true);
    bar_->setProgress(0, steps_);
}

// Steps count from 1 and the one given is not yet done: step 3 of 5 sets the bar to 2 of 5.
void stepping_sym::stepping(int step) { bar_->setProgress(step - 1, steps_); }

// Counts the given step as done, so 5 of 5 fills the bar, and hides the screen whatever the step
// number is.
void stepping_sym::steppingEnde(int step) {
    bar_->setProgress(step, steps_);
    setVisible(false);
}

// The tap only logs and asks; the screen and its bar stay as they are. Without an alert it ends
// after the log line, and without texts the question's key is shown in its place.
void stepping_sym::stopTapped() {
    UserTrace::getInstance().print(kStepTag, Value("stopStep_btn"));
    if (!alert_) return;
    alert_->setAlertNotificatonString(kStopWord, "", "");
    alert_->configAlertButtons(true, false, true);
    alert_->setText(texts_ ? texts_->getGuiText(kQuestionKey) : kQuestionKey);
    alert_->show();
}

// ---- therapeuthenTan_sym

therapeuthenTan_sym::therapeuthenTan_sym() {
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0);
    art::card(graphics(), QRectF(20, 110, 440, 250));
    title_ = screens::placeField(*this, "label_txt", QRectF(40, 140, 400, 44),
                                 art::textFormat(art::kFontMedium, art::kTitleSize, art::kText, TextFormat::Align::Center));
    button_ = std::make_shared<screens::LabelButton>("freigabe_btn_text", kTanButtonW, kButtonH,
                                                     art::ButtonStyle::Primary, "", 20);
    button_->setName("therapeuthenTan_btn");
    button_->setPosition((480 - kTanButtonW) / 2, 240);
    // Starts in the unconnected state. The button spans y 240 to 304, inside the hint's box from
    // 230 to 314, so the two must not be visible together.
    button_->setVisible(false);
    addChild(button_);
    hint_ = screens::placeField(*this, "hinweis_txt", QRectF(40, 230, 400, 84),
                                art::textFormat(art::kFontRegular, art::kBodySize, art::kStop, TextFormat::Align::Center),
                                "", true, true);
    button_->addEventListener(MouseEvent::CLICK, this, [this](Event&) {
        UserTrace::getInstance().print(kTanTag, Value("therapeuthenTan_btn"));
        MeinStringEvent e(MeinStringEvent::ERGEBNIS_OK, true, false, kAllowWord);
        dispatchEvent(e);
    });
    setVisible(false);
}

void therapeuthenTan_sym::setErrorStrings(ErrorStrings* texts) { texts_ = texts; }

// Belongs after setErrorStrings: without a lookup the button and the hint show their bare keys.
// The title is finished text and is not looked up.
void therapeuthenTan_sym::setLabel(const std::string& title) {
    auto text = [this](const char* key) { return texts_ ? texts_->getGuiText(key) : std::string(key); };
    title_ = maker_.make(*this, title_, art::kFontMedium, art::kText, art::kTitleSize, TextFormat::Align::Center);
    title_->setText(title);
    button_->setLabel(maker_.make(*button_, button_->label(), art::kFontRegular,
                                  art::buttonLabelColor(art::ButtonStyle::Primary), 20, TextFormat::Align::Center));
    button_->label()->setText(text("Therapeuten btn"));
    hint_ = maker_.make(*this, hint_, art::kFontRegular, art::kStop, art::kBodySize, TextFormat::Align::Center);
    hint_->setText(text("No Connection!"));
}

// Keeps exactly one of the two visible; showing the screen itself is a separate step.
void therapeuthenTan_sym::connection(bool connected) {
    button_->setVisible(connected);
    hint_->setVisible(!connected);
}

}  // namespace mivra
