#include "plat/qt/audio_backend.h"

#include "plat/logging.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <chrono>

namespace qd::plat {

namespace {

using namespace std::chrono_literals;

class QtAudioPlayback final : public AudioPlayback {
public:
    QtAudioPlayback() : player_(new QMediaPlayer(this)), output_(new QAudioOutput(this)) {
        player_->setAudioOutput(output_);
        connect(player_, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    switch (state) {
                        case QMediaPlayer::PlayingState:
                            emit stateChanged(AudioPlayerState::playing);
                            break;
                        case QMediaPlayer::PausedState:
                            emit stateChanged(AudioPlayerState::paused);
                            break;
                        case QMediaPlayer::StoppedState:
                            // The end of a file is told by the media status below.
                            if (player_->mediaStatus() != QMediaPlayer::EndOfMedia) {
                                emit stateChanged(AudioPlayerState::stopped);
                            }
                            break;
                    }
                });
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia) {
                emit stateChanged(AudioPlayerState::completed);
            }
        });
        connect(player_, &QMediaPlayer::errorOccurred, this, [](QMediaPlayer::Error, const QString& message) {
            qCWarning(lcPlat) << "Audio playback failed:" << message;
        });
    }
    QCoro::Task<> playFile(QString path) override {
        player_->setSource(QUrl::fromLocalFile(path));
        player_->play();
        co_return;
    }
    void pause() override { player_->pause(); }
    void resume() override { player_->play(); }
    void stop() override { player_->stop(); }
    void setSourceUrl(const QUrl& url) override { player_->setSource(url); }
    void setSourceDeviceFile(const QString& path) override { player_->setSource(QUrl::fromLocalFile(path)); }

    QCoro::Task<std::optional<qint64>> duration() override {
        QPointer<QMediaPlayer> player(player_);
        if (player->source().isEmpty()) {
            co_return std::nullopt;
        }
        if (player->duration() <= 0) {
            co_await qCoro(player.data(), &QMediaPlayer::durationChanged, 3s);
        }
        if (!player || player->duration() <= 0) {
            co_return std::nullopt;
        }
        co_return player->duration();
    }

private:
    QMediaPlayer* player_;
    QAudioOutput* output_;
};

class QtAudioRecording final : public AudioRecording {
public:
    QtAudioRecording()
        : session_(new QMediaCaptureSession(this)),
          input_(new QAudioInput(this)),
          recorder_(new QMediaRecorder(this)) {
        session_->setAudioInput(input_);
        session_->setRecorder(recorder_);
        connect(recorder_, &QMediaRecorder::recorderStateChanged, this,
                [this](QMediaRecorder::RecorderState state) {
                    switch (state) {
                        case QMediaRecorder::RecordingState:
                            emit stateChanged(RecordState::record);
                            break;
                        case QMediaRecorder::PausedState:
                            emit stateChanged(RecordState::pause);
                            break;
                        case QMediaRecorder::StoppedState:
                            emit stateChanged(RecordState::stop);
                            break;
                    }
                });
        connect(recorder_, &QMediaRecorder::errorOccurred, this,
                [](QMediaRecorder::Error, const QString& message) {
                    qCWarning(lcPlat) << "Audio recording failed:" << message;
                });
    }
    ~QtAudioRecording() override {
        disconnect(recorder_, nullptr, this, nullptr);
        recorder_->stop();
    }

    QCoro::Task<bool> hasPermission() override { co_return !QMediaDevices::audioInputs().isEmpty(); }

    QStringList inputDevices() const override {
        QStringList names;
        for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
            names << device.description();
        }
        return names;
    }

    QCoro::Task<bool> isEncoderSupported(AudioEncoder) override {
        QMediaFormat format(QMediaFormat::MPEG4);
        co_return format.supportedAudioCodecs(QMediaFormat::Encode).contains(QMediaFormat::AudioCodec::AAC);
    }

    QCoro::Task<> start(RecordConfig config, QString path) override {
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        recorder_->setMediaFormat(format);
        recorder_->setAudioBitRate(config.bitRate);
        recorder_->setAudioSampleRate(config.sampleRate);
        recorder_->setAudioChannelCount(config.numChannels);
        recorder_->setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        recorder_->setOutputLocation(QUrl::fromLocalFile(path));
        path_ = path;
        QPointer<QMediaRecorder> recorder(recorder_);
        recorder->record();
        if (recorder->recorderState() != QMediaRecorder::RecordingState) {
            co_await qCoro(recorder.data(), &QMediaRecorder::recorderStateChanged, 5s);
        }
        if (!recorder || recorder->recorderState() != QMediaRecorder::RecordingState) {
            const QString reason = recorder ? recorder->errorString() : QString();
            throw PlatformError(QStringLiteral("The recording did not start: %1").arg(reason));
        }
    }

    void pause() override { recorder_->pause(); }
    void resume() override { recorder_->record(); }

    QCoro::Task<std::optional<QString>> stop() override {
        QPointer<QMediaRecorder> recorder(recorder_);
        if (recorder->recorderState() != QMediaRecorder::StoppedState) {
            recorder->stop();
            if (recorder->recorderState() != QMediaRecorder::StoppedState) {
                co_await qCoro(recorder.data(), &QMediaRecorder::recorderStateChanged, 5s);
            }
        }
        if (!recorder) {
            co_return std::nullopt;
        }
        const QUrl location = recorder->actualLocation();
        const QString file = location.isLocalFile() ? location.toLocalFile() : path_;
        const QFileInfo info(file);
        if (!info.exists() || info.size() == 0) {
            co_return std::nullopt;
        }
        co_return file;
    }

private:
    QMediaCaptureSession* session_;
    QAudioInput* input_;
    QMediaRecorder* recorder_;
    QString path_;
};

}  // namespace

class QtAudioBackend final : public AudioBackend {
public:
    bool hasOutput() const override { return !QMediaDevices::audioOutputs().isEmpty(); }
    bool hasInput() const override { return !QMediaDevices::audioInputs().isEmpty(); }
    std::unique_ptr<AudioPlayback> createPlayback() override { return std::make_unique<QtAudioPlayback>(); }
    std::unique_ptr<AudioRecording> createRecording() override {
        return std::make_unique<QtAudioRecording>();
    }
};

}  // namespace qd::plat

extern "C" Q_DECL_EXPORT qd::plat::AudioBackend* qd_audio_backend() {
    static qd::plat::QtAudioBackend backend;
    return &backend;
}
