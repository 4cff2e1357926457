#include "plat/services/audio.h"

namespace qd::plat {

QString audioPlayerStateName(AudioPlayerState state) {
    switch (state) {
    case AudioPlayerState::stopped: return QStringLiteral("stopped");
    case AudioPlayerState::playing: return QStringLiteral("playing");
    case AudioPlayerState::paused: return QStringLiteral("paused");
    case AudioPlayerState::completed: return QStringLiteral("completed");
    case AudioPlayerState::disposed: return QStringLiteral("disposed");
    }
    return QString();
}

}  // namespace qd::plat
