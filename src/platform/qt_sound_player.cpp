#include "platform/qt_sound_player.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/platform_trace.h"
#include "runtime/loop.h"

namespace mivra::platform {

struct QtSoundPlayer::Playback {
    QAudioOutput output;
    QMediaPlayer player;
};

QtSoundPlayer::QtSoundPlayer() {
    // Qt's GStreamer backend crashes when GStreamer's base plugins are missing; the FFmpeg
    // backend, shipped in the same Qt package, needs nothing more. The choice is taken when
    // the first player is made, so it is set before that (a user's own choice is kept).
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

QtSoundPlayer::~QtSoundPlayer() {
    for (auto& [id, p] : playing_) p->player.stop();
}

PlayId QtSoundPlayer::play(const std::string& path, double startMs) {
    const PlayId id = next_++;
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isReadable()) {
        trace("SoundPlayer", "sound file not readable, nothing played");
        return id;
    }
    auto p = std::make_unique<Playback>();
    p->player.setAudioOutput(&p->output);
    QObject::connect(&p->player, &QMediaPlayer::mediaStatusChanged, [this, id](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) end(id);
    });
    QObject::connect(&p->player, &QMediaPlayer::errorOccurred, [this, id](QMediaPlayer::Error, const QString&) {
        trace("SoundPlayer", "sound could not be played");
        end(id);
    });
    p->player.setSource(QUrl::fromLocalFile(file));
    if (startMs > 0) p->player.setPosition(static_cast<qint64>(startMs));
    p->player.play();
    playing_.emplace(id, std::move(p));
    return id;
}

void QtSoundPlayer::stop(PlayId id) {
    auto it = playing_.find(id);
    if (it == playing_.end()) return;
    it->second->player.stop();
    end(id);
}

bool QtSoundPlayer::playing(PlayId id) const { return playing_.count(id) != 0; }

void QtSoundPlayer::end(PlayId id) {
    auto it = playing_.find(id);
    if (it == playing_.end()) return;
    // The player may be reporting from inside its own signal: it goes on a later turn.
    std::shared_ptr<Playback> released(std::move(it->second));
    playing_.erase(it);
    released->player.disconnect();
    Loop::current().post([released] {});
}

}  // namespace mivra::platform
