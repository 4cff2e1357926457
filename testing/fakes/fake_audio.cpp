#include "testing/fakes/fake_audio.h"

#include <QFile>

namespace qd::test {

QCoro::Task<> FakeAudioPlayback::playFile(QString path) {
    calls << QStringLiteral("play:") + path;
    source = path;
    report(plat::AudioPlayerState::playing);
    co_return;
}

void FakeAudioPlayback::pause() {
    calls << QStringLiteral("pause");
    report(plat::AudioPlayerState::paused);
}

void FakeAudioPlayback::resume() {
    calls << QStringLiteral("resume");
    report(plat::AudioPlayerState::playing);
}

void FakeAudioPlayback::stop() {
    calls << QStringLiteral("stop");
    report(plat::AudioPlayerState::stopped);
}

void FakeAudioPlayback::setSourceUrl(const QUrl& url) {
    calls << QStringLiteral("url:") + url.toString();
    source = url.toString();
}

void FakeAudioPlayback::setSourceDeviceFile(const QString& path) {
    calls << QStringLiteral("file:") + path;
    source = path;
}

QCoro::Task<std::optional<qint64>> FakeAudioPlayback::duration() {
    co_return source.isEmpty() ? std::nullopt : length;
}

void FakeAudioPlayback::finish() { report(plat::AudioPlayerState::completed); }

void FakeAudioPlayback::report(plat::AudioPlayerState next) {
    state = next;
    emit stateChanged(next);
}

FakeAudioRecording::~FakeAudioRecording() {
    if (destroyed) {
        *destroyed = true;
    }
}

QCoro::Task<> FakeAudioRecording::start(plat::RecordConfig recordConfig, QString filePath) {
    config = recordConfig;
    path = filePath;
    report(plat::RecordState::record);
    co_return;
}

void FakeAudioRecording::pause() { report(plat::RecordState::pause); }

void FakeAudioRecording::resume() { report(plat::RecordState::record); }

QCoro::Task<std::optional<QString>> FakeAudioRecording::stop() {
    std::optional<QString> result;
    if (!loseFile && !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("fake m4a");
            result = path;
        }
    }
    report(plat::RecordState::stop);
    co_return result;
}

void FakeAudioRecording::report(plat::RecordState next) {
    state = next;
    emit stateChanged(next);
}

std::unique_ptr<plat::AudioPlayback> FakeAudioPlayer::createPlayback() {
    auto playback = std::make_unique<FakeAudioPlayback>();
    last = playback.get();
    return playback;
}

std::unique_ptr<plat::AudioRecording> FakeAudioRecorder::createRecording() {
    auto recording = std::make_unique<FakeAudioRecording>();
    recording->permission = permission;
    recording->encoderSupported = encoderSupported;
    last = recording.get();
    return recording;
}

}  // namespace qd::test
