#include "plat/qt/qt_audio.h"

#include "plat/logging.h"
#include "plat/qt/audio_backend.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace qd::plat {

namespace {

constexpr const char* kModuleFile = "libqd_audio_backend.so";

// The folder of the library this code is in: the module is looked for there and nowhere else, so
// no search path can put another library in its place.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&loadAudioBackend), &info) == 0 || !info.dli_fname) {
        return {};
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

AudioBackend* loadFromModule() {
    const QString folder = ownFolder();
    if (folder.isEmpty()) {
        qCWarning(lcPlat) << "Audio is unavailable: the application library's folder is unknown";
        return nullptr;
    }
    // Kept loaded for the rest of the process: playback objects made by the module outlive any
    // one caller.
    auto* module = new QLibrary(QDir(folder).filePath(QString::fromLatin1(kModuleFile)));
    using Entry = AudioBackend* (*)();
    const auto entry = reinterpret_cast<Entry>(module->resolve("qd_audio_backend"));
    if (!entry) {
        qCWarning(lcPlat) << "Audio is unavailable:" << module->errorString();
        delete module;
        return nullptr;
    }
    return entry();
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
