#pragma once
// The end-of-programme feedback: a notice with the title "Feedback", the label of the
// programme last used and one button, optionally with a short sound.
//
// OK hides the notice, sends ("ForMain", {key "prnrFeedback", value "CLOSE"}) and stops
// the sound. The controller hides it by itself (back key, menu, link ended) and then
// calls stopSound; that sends nothing.

#include <memory>
#include <string>

#include "core/clone_text.h"
#include "platform/sound_player.h"
#include "runtime/display/clip.h"
#include "runtime/display/text_field.h"
#include "runtime/signal.h"

namespace mivra {

class ErrorStrings;
class weiter_btnCopy_sym;

class prnrFeedback_sym : public Clip {
public:
    static constexpr const char* kChannel = "ForMain";
    static constexpr const char* kKey = "prnrFeedback";
    static constexpr const char* kClose = "CLOSE";
    static constexpr const char* kSoundFile = "notification.mp3";

    prnrFeedback_sym();
    ~prnrFeedback_sym() override;

    // Shows the notice and fills it anew from the texts (owned by the caller) and the
    // stored `programmString` ("number/label"); with playSound the sound plays once from
    // its start, after stopping one still playing.
    void init(ErrorStrings* texts, bool playSound = false);
    // Stops the playing sound, if any, and forgets it.
    void stopSound();
    bool soundPlaying() const;

    ChannelSignal signal;

    const std::shared_ptr<TextField>& prnrFeedbackTitel_tf() const { return title_; }
    const std::shared_ptr<TextField>& prnrFeedback_tf() const { return body_; }
    const std::shared_ptr<weiter_btnCopy_sym>& OK_but() const { return ok_; }
    const std::string& soundPath() const { return soundPath_; }

private:
    void okTapped();

    std::string soundPath_;
    platform::PlayId playing_ = 0;
    static constexpr double kSoundStartMs = 0;
    bool okWired_ = false;
    std::shared_ptr<TextField> title_, body_;
    std::shared_ptr<weiter_btnCopy_sym> ok_;
    cloneText maker_;
};

}  // namespace mivra
