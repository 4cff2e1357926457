#include "plat/qt/qt_audio.h"

#include "plat/logging.h"
#include "plat/qt/app_module.h"
#include "plat/qt/audio_backend.h"

namespace qd::plat {

namespace {

constexpr const char* kModuleFile = "libqd_audio_backend.so";

AudioBackend* loadFromModule() {
    const auto entry =
        appModuleEntry<AudioBackend* (*)()>(kModuleFile, "qd_audio_backend", lcPlat, "Audio is unavailable:");
    return entry ? entry() : nullptr;
}

}  // namespace

AudioBackend* loadAudioBackend() {
    static AudioBackend* const backend = loadFromModule();
    return backend;
}

bool QtAudioPlayer::isAvailable() const {
    AudioBackend* backend = loadAudioBackend();
    return backend && backend->hasOutput();
}

std::unique_ptr<AudioPlayback> QtAudioPlayer::createPlayback() {
    AudioBackend* backend = loadAudioBackend();
    if (!backend) {
        return AudioPlayer::createPlayback();  // throws: no player on this machine
    }
    return backend->createPlayback();
}

bool QtAudioRecorder::isAvailable() const {
    AudioBackend* backend = loadAudioBackend();
    return backend && backend->hasInput();
}

std::unique_ptr<AudioRecording> QtAudioRecorder::createRecording() {
    AudioBackend* backend = loadAudioBackend();
    if (!backend) {
        return AudioRecorder::createRecording();
    }
    return backend->createRecording();
}

}  // namespace qd::plat
