#pragma once

#include "plat/services/audio.h"

#include <memory>

namespace qd::plat {

// Playback and recording through Qt Multimedia. It lives in a module of its own
// (libqd_audio_backend.so, beside the application library) that is loaded on first use: Qt
// Multimedia and the sound libraries it pulls in would otherwise be loaded and relocated at every
// start, before the first frame, though most sessions never play or record a sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool hasOutput() const = 0;
    virtual bool hasInput() const = 0;
    virtual std::unique_ptr<AudioPlayback> createPlayback() = 0;
    virtual std::unique_ptr<AudioRecording> createRecording() = 0;
};

// The module's backend, loaded once; none when the module is missing or does not load (logged).
AudioBackend* loadAudioBackend();

}  // namespace qd::plat
