#pragma once

#include "framework/core/clock.h"
#include "plat/services/audio.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class QVariantAnimation;

namespace qd::framework {

// The recorder panel: a status line, an elapsed-time clock and the start / pause / resume / stop
// buttons over one platform recorder. It records one AAC-LC file (44.1 kHz, mono, 128 kbit/s)
// into the documents folder and hands it to its owner.
//
// A normal stop hands the file over 2 seconds later through `onComplete`, also when the panel has
// been removed in between: the recording is finished on disk, and dropping it silently would lose
// the interview. Removing the panel during a recording ends it without any callback.
class AudioRecord : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const QString& fileName)> onStart;
        std::function<void()> onCancel;
        std::function<void(const QString& path, int seconds)> onComplete;
    };

    static constexpr int kHandOverDelayMs = 2000;
    static constexpr int kShortestSeconds = 20;

    // `folder`: where recordings go; empty: the application documents folder.
    AudioRecord(std::unique_ptr<plat::AudioRecording> recorder, Callbacks callbacks, Clock& clock,
                QString folder = {}, QWidget* parent = nullptr);
    ~AudioRecord() override;

    plat::RecordState recordState() const { return state_; }
    int seconds() const { return counter_; }
    QString statusText() const;
    QString clockText() const;
    const QString& path() const { return path_; }

    // "hh : mm : ss" of a second count.
    static QString formatClock(int seconds);

private:
    void onState(plat::RecordState state);
    void startTimer();
    void tick();
    void refresh();
    void onStartPressed();
    QCoro::Task<> startRecording();
    QCoro::Task<> askStop();
    QCoro::Task<> stopRecording(bool giveUp);

    std::unique_ptr<plat::AudioRecording> recorder_;
    Callbacks callbacks_;
    Clock& clock_;
    QString folder_;
    plat::RecordState state_ = plat::RecordState::stop;
    int counter_ = 0;
    TimerHandle timer_;
    std::optional<double> amplitude_;
    QString fileName_;
    QString path_;

    QLabel* status_;
    QLabel* clockLabel_;
    QToolButton* start_;
    QToolButton* pause_;
    QToolButton* resume_;
    QToolButton* stop_;
};

// Five bars rising and falling one after the other while the voice recorder listens.
class ListeningAnimation : public QWidget {
    Q_OBJECT

public:
    explicit ListeningAnimation(QWidget* parent = nullptr);
    ~ListeningAnimation() override;

    // Height of bar `index` (0 to 4) at animation value `v` (0 to 1).
    static double barHeight(int index, double v);
    double value() const { return value_; }
    void setValue(double v);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
    QVariantAnimation* animation_;
};

}  // namespace qd::framework
