/*
 * Keeps a log of plays instead of making sound: play appends an entry, stop and finish mark it by
 * id, and the queries count as playing whatever has neither mark. Entries stay in the log after
 * they end.
 */
#include "platform/sound_player.h"

#include <algorithm>

namespace mivra::platform {

std::unique_ptr<SoundPlayer> SoundPlayer::makeDefault() { return std::make_unique<RecordingSoundPlayer>(); }

PlayId RecordingSoundPlayer::play(const std::string& path, double startMs) {
    plays_.push_back(Play{next_, path, startMs});
    return next_++;
}

// The pointer aims into plays_, so use it before the next play, which may reallocate the vector.
RecordingSoundPlayer::Play* RecordingSoundPlayer::find(PlayId id) {
    for (auto& p : plays_)
        if (p.id == id) return &p;
    return nullptr;
}

void RecordingSoundPlayer::stop(PlayId id) {
    if (Play* p = find(id); p && !p->finished) p->stopped = true;
}

void RecordingSoundPlayer::finish(PlayId id) {
    if (Play* p = find(id); p && !p->stopped) p->finished = true;
}

bool RecordingSoundPlayer::playing(PlayId id) const {
    return std::any_of(plays_.begin(), plays_.end(),
                       [id](const Play& p) { return p.id == id && !p.stopped && !p.finished; });
}

int RecordingSoundPlayer::playingCount() const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [](const Play& p) { return !p.stopped && !p.finished; }));
}

}  // namespace mivra::platform
