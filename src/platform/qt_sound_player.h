#pragma once
// Sound playback over Qt Multimedia. Each play has its own player and audio output, made
// for the play and released on a later loop turn after it ends or is stopped. Errors of
// the file or the audio device end the play without a word to the caller.

#include <map>
#include <memory>

#include "platform/sound_player.h"

class QMediaPlayer;
class QAudioOutput;

namespace mivra::platform {

class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    PlayId play(const std::string& path, double startMs = 0) override;
    void stop(PlayId id) override;
    bool playing(PlayId id) const override;

private:
    struct Playback;
    void end(PlayId id);

    std::map<PlayId, std::unique_ptr<Playback>> playing_;
    PlayId next_ = 1;
};

}  // namespace mivra::platform
