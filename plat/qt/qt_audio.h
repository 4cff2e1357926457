#pragma once

#include "plat/services/audio.h"

namespace qd::plat {

// Playback through Qt Multimedia (QMediaPlayer on the default output), loaded on first use
// (plat/qt/audio_backend.h).
class QtAudioPlayer final : public AudioPlayer {
public:
    bool isAvailable() const override;
    std::unique_ptr<AudioPlayback> createPlayback() override;
};

// Recording through Qt Multimedia (QMediaRecorder on the default input), MPEG-4 files with AAC.
// Qt 6.4 reports no input level while recording, so no amplitude samples are sent.
class QtAudioRecorder final : public AudioRecorder {
public:
    bool isAvailable() const override;
    std::unique_ptr<AudioRecording> createRecording() override;
};

}  // namespace qd::plat
