#pragma once

#include "plat/services/audio.h"

#include <QStringList>

#include <optional>

namespace qd::test {

// A playback channel without sound: it records what it was asked and reports the states a real
// player would, so tests drive the end of a file with finish().
class FakeAudioPlayback final : public plat::AudioPlayback {
    Q_OBJECT

public:
    using plat::AudioPlayback::AudioPlayback;

    QCoro::Task<> playFile(QString path) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void setSourceUrl(const QUrl& url) override;
    void setSourceDeviceFile(const QString& path) override;
    QCoro::Task<std::optional<qint64>> duration() override;

    // The current file has played to its end.
    void finish();

    // Every call as text: "play:<path>", "pause", "resume", "stop", "url:<url>", "file:<path>".
    QStringList calls;
    QString source;
    std::optional<qint64> length = 1500;
    plat::AudioPlayerState state = plat::AudioPlayerState::stopped;

private:
    void report(plat::AudioPlayerState next);
};

// A recorder without a microphone: start/pause/resume/stop report their states at once, and stop
// writes a small file at the recording's path.
class FakeAudioRecording final : public plat::AudioRecording {
    Q_OBJECT

public:
    using plat::AudioRecording::AudioRecording;
    ~FakeAudioRecording() override;

    QCoro::Task<bool> hasPermission() override { co_return permission; }
    QStringList inputDevices() const override { return {QStringLiteral("Fake microphone")}; }
    QCoro::Task<bool> isEncoderSupported(plat::AudioEncoder) override { co_return encoderSupported; }
    QCoro::Task<> start(plat::RecordConfig config, QString path) override;
    void pause() override;
    void resume() override;
    QCoro::Task<std::optional<QString>> stop() override;

    bool permission = true;
    bool encoderSupported = true;
    // stop() yields no path (the platform lost the file).
    bool loseFile = false;
    std::optional<plat::RecordConfig> config;
    QString path;
    plat::RecordState state = plat::RecordState::stop;
    // Set by the destructor, for tests that check the recorder was released.
    bool* destroyed = nullptr;

private:
    void report(plat::RecordState next);
};

// The platform services handing out the fakes above; each creation is kept for the test.
class FakeAudioPlayer final : public plat::AudioPlayer {
public:
    std::unique_ptr<plat::AudioPlayback> createPlayback() override;
    FakeAudioPlayback* last = nullptr;
};

class FakeAudioRecorder final : public plat::AudioRecorder {
public:
    std::unique_ptr<plat::AudioRecording> createRecording() override;
    FakeAudioRecording* last = nullptr;
    bool permission = true;
    bool encoderSupported = true;
};

}  // namespace qd::test
