/*
 * Draws a dimmed layer over the stage with a card holding a title, a text and an OK button, and
 * leaves it hidden until init shows it. The drawing and the button are made once, while init
 * renews the text fields on each call and may start the sound. A tap on OK hides the notice,
 * reports the close through signal and ends the sound. The id in playing_ ties these steps
 * together: 0 means that this notice has no sound to stop.
 */
#include "screens/prnr_feedback_sym.h"

#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/storage.h"
#include "screens/kontakt_sym.h"
#include "screens/screen_parts.h"

namespace mivra {

namespace {
constexpr const char* kTag = "64.1 screens_package prnrFeedback_sym";
constexpr double kCardTop = 250, kCardH = 300;

// The second "/"-separated field of the stored programme text: the label.
std::string secondField(const std::string& text) {
    // "12/Schlaf/x" has slashes at 2 and 9, so 9 - 2 - 1 = 6 characters are taken: "Schlaf".
    // Without a second slash the rest of the text is the label, and without any slash the result
    // is empty.
    const auto first = text.find('/');
    if (first == std::string::npos) return {};
    const auto second = text.find('/', first + 1);
    return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
}  // namespace

prnrFeedback_sym::prnrFeedback_sym() : soundPath_(Paths::inApp(kSoundFile)) {
    auto& g = graphics();
    g.beginFill(art::kText, 0.45);
    g.drawRect(0, 0, 480, 800);
    g.endFill();
    const QRectF card(30, kCardTop, 420, kCardH);
    art::dialogShadow(g, card);
    art::card(g, card);
    title_ = screens::placeField(*this, "prnrFeedbackTitel_tf", QRectF(50, kCardTop + 28, 380, 44),
                                 art::textFormat(art::kFontMedium, art::kTitleSize, art::kText, TextFormat::Align::Center));
    body_ = screens::placeField(*this, "prnrFeedback_tf", QRectF(50, kCardTop + 90, 380, 90),
                                art::textFormat(art::kFontRegular, art::kBodySize, art::kTextSecondary,
                                                TextFormat::Align::Center),
                                "", true, true);
    ok_ = std::make_shared<weiter_btnCopy_sym>();
    ok_->setName("OK_but");
    // Centred on the 480 wide stage, with 24 left between the button and the card's lower edge at
    // 550.
    ok_->setPosition((480 - weiter_btnCopy_sym::kWidth) / 2, kCardTop + kCardH - 24 - weiter_btnCopy_sym::kHeight);
    addChild(ok_);
    setVisible(false);
}

// The player is shared and outlives the notice, so the sound would otherwise play on with nobody
// holding its id.
prnrFeedback_sym::~prnrFeedback_sym() { stopSound(); }

void prnrFeedback_sym::init(ErrorStrings* texts, bool playSound) {
    // Without a text source the key itself is shown, so the notice never stays blank.
    auto text = [texts](const char* key) { return texts ? texts->getGuiText(key) : std::string(key); };
    setVisible(true);
    // make is given the present field and returns the one to use from now on, so the member has to
    // be reassigned before the text is set.
    title_ = maker_.make(*this, title_, art::kFontMedium, art::kText, art::kTitleSize, TextFormat::Align::Center);
    title_->setText(text("Feedback"));
    body_ = maker_.make(*this, body_, art::kFontRegular, art::kTextSecondary, art::kBodySize, TextFormat::Align::Center);
    body_->setText(text("Das letzte verwendete Programm war") + ":\n" +
                   secondField(MySharedObject::getInstance().programmString()));
    ok_->setLabel(maker_.make(*ok_, ok_->label(), art::kFontRegular, art::buttonLabelColor(art::ButtonStyle::Primary),
                              20, TextFormat::Align::Center));
    ok_->label()->setText(text("Weiter"));
    // init runs for each notice, but the listener is added once, so that one tap sends one signal.
    if (!okWired_) {
        okWired_ = true;
        ok_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { okTapped(); });
    }
    if (playSound) {
        stopSound();  // a second notice does not play over the first one's sound
        playing_ = platform::SoundPlayer::instance().play(soundPath_, kSoundStartMs);
    }
}

void prnrFeedback_sym::okTapped() {
    UserTrace::getInstance().print(kTag, Value("OK_but"));
    setVisible(false);
    // stopSound still runs after the dispatch, so a listener must not destroy the notice while it
    // handles the signal.
    signal.dispatch(kChannel, signalRecord(kKey, Value(kClose)));
    stopSound();
}

void prnrFeedback_sym::stopSound() {
    if (!playing_) return;
    platform::SoundPlayer::instance().stop(playing_);
    playing_ = 0;
}

bool prnrFeedback_sym::soundPlaying() const {
    // The id stays set when the sound ends by itself, so the player has to be asked as well.
    return playing_ != 0 && platform::SoundPlayer::instance().playing(playing_);
}

}  // namespace mivra
