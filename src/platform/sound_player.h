#pragma once
// Sound playback: a sound file played once from a start position, stopped on request.
//
// Playback fails silently: a file that is missing or cannot be decoded, or a machine
// without an audio device, plays nothing and tells the caller nothing. A sound that is
// stopped, or was never played, may be stopped again harmlessly.
//
// The default is RecordingSoundPlayer (silent); the app installs QtSoundPlayer.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/facility.h"

namespace mivra::platform {

using PlayId = std::uint64_t;

class SoundPlayer : public Facility<SoundPlayer> {
public:
    virtual ~SoundPlayer() = default;

    // Starts the file at startMs, once; the id stops it. Never 0.
    virtual PlayId play(const std::string& path, double startMs = 0) = 0;
    virtual void stop(PlayId id) = 0;
    // True from play until stop or the sound's end.
    virtual bool playing(PlayId id) const = 0;

    static std::unique_ptr<SoundPlayer> makeDefault();
};

// Plays nothing; records each play and stop. A played sound counts as playing until it is
// stopped or the test ends it (finish).
class RecordingSoundPlayer : public SoundPlayer {
public:
    struct Play {
        PlayId id = 0;
        std::string path;
        double startMs = 0;
        bool stopped = false;
        bool finished = false;
    };

    PlayId play(const std::string& path, double startMs = 0) override;
    void stop(PlayId id) override;
    bool playing(PlayId id) const override;

    // Every play in order, with what became of it.
    const std::vector<Play>& plays() const { return plays_; }
    // The sound ran to its end.
    void finish(PlayId id);
    // How many of the plays are still playing.
    int playingCount() const;

private:
    Play* find(PlayId id);
    std::vector<Play> plays_;
    PlayId next_ = 1;
};

}  // namespace mivra::platform
