#pragma once

#include "plat/platform_service.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::plat {

enum class AudioPlayerState { stopped, playing, paused, completed, disposed };
// "stopped", "playing", ... as the debug console shows them.
QString audioPlayerStateName(AudioPlayerState state);

// One playback channel: one source at a time, its state reported through stateChanged.
class AudioPlayback : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts playing a local file; completes once playback has started (or failed to).
    virtual QCoro::Task<> playFile(QString path) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void setSourceUrl(const QUrl& url) = 0;
    virtual void setSourceDeviceFile(const QString& path) = 0;
    // Length of the current source in milliseconds, once known; none without a source.
    virtual QCoro::Task<std::optional<qint64>> duration() = 0;

signals:
    void stateChanged(qd::plat::AudioPlayerState state);
};

// Makes playback channels. Unavailable on a machine without a sound output.
class AudioPlayer : public PlatformService {
public:
    // Throws PlatformError when the machine cannot play sound.
    virtual std::unique_ptr<AudioPlayback> createPlayback() {
        throw PlatformError(QStringLiteral("No audio player on this machine"));
    }
};

enum class RecordState { stop, record, pause };
enum class AudioEncoder { aacLc };

// How a recording is made. The defaults are the ones every recording of the application uses.
struct RecordConfig {
    AudioEncoder encoder = AudioEncoder::aacLc;
    int bitRate = 128000;
    int sampleRate = 44100;
    int numChannels = 1;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
    // The recording pauses when the system takes the audio input away.
    bool pauseOnInterruption = true;
};

// One recorder: one file at a time, its state and input level reported through signals.
// Destroying it ends a recording in progress.
class AudioRecording : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<bool> hasPermission() = 0;
    virtual QStringList inputDevices() const = 0;
    virtual QCoro::Task<bool> isEncoderSupported(AudioEncoder encoder) = 0;
    // Completes once the recorder writes to `path`; throws PlatformError when it cannot start.
    virtual QCoro::Task<> start(RecordConfig config, QString path) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Ends the recording; yields the finished file's path, or none when nothing was written.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;

signals:
    void stateChanged(qd::plat::RecordState state);
    // Input level in dBFS, about every 100 ms while recording.
    void amplitudeChanged(double current, double max);
};

// Makes recorders. Unavailable on a machine without a sound input.
class AudioRecorder : public PlatformService {
public:
    // Throws PlatformError when the machine cannot record.
    virtual std::unique_ptr<AudioRecording> createRecording() {
        throw PlatformError(QStringLiteral("No audio recorder on this machine"));
    }
};

}  // namespace qd::plat
