#include "framework/ui/widgets/audio/audio_record.h"

#include "framework/core/application.h"
#include "framework/core/logging.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/local/local_database.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/utils/stamped_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace qd::framework {

namespace {

QToolButton* roundButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& name, const QColor& tint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(48, 48));
    button->setFixedSize(72, 72);
    button->setStyleSheet(QStringLiteral("QToolButton { background: white; border-radius: 36px; color: %1; }")
                              .arg(tint.name()));
    return button;
}

// Hands a finished recording to its owner after the pause, whatever became of the panel.
QCoro::Task<> handOver(Clock* clock, std::function<void(const QString&, int)> onComplete, QString path,
                       int seconds) {
    co_await sleepFor(*clock, AudioRecord::kHandOverDelayMs);
    if (onComplete) {
        onComplete(path, seconds);
    }
}

}  // namespace

AudioRecord::AudioRecord(std::unique_ptr<plat::AudioRecording> recorder, Callbacks callbacks, Clock& clock,
                         QString folder, QWidget* parent)
    : QWidget(parent),
      recorder_(std::move(recorder)),
      callbacks_(std::move(callbacks)),
      clock_(clock),
      folder_(std::move(folder)) {
    const QColor main = AppColors::mainColor();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("recordStatus"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setStyleSheet(QStringLiteral("color: %1; font-size: 20px;").arg(main.name()));
    clockLabel_ = new QLabel(this);
    clockLabel_->setObjectName(QStringLiteral("recordClock"));
    clockLabel_->setAlignment(Qt::AlignCenter);
    clockLabel_->setStyleSheet(QStringLiteral("font-size: 40px;"));

    const QColor primary = palette().color(QPalette::Highlight);
    start_ = roundButton(this, QStyle::SP_MediaVolume, QStringLiteral("recordStart"), primary);
    pause_ = roundButton(this, QStyle::SP_MediaPause, QStringLiteral("recordPause"), primary);
    resume_ = roundButton(this, QStyle::SP_MediaPlay, QStringLiteral("recordResume"), primary);
    stop_ = roundButton(this, QStyle::SP_MediaStop, QStringLiteral("recordStop"), QColor(Qt::red));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pause_);
    buttons->addWidget(resume_);
    buttons->addWidget(start_);
    buttons->addSpacing(24);
    buttons->addWidget(stop_);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(status_);
    column->addWidget(clockLabel_);
    column->addLayout(buttons);

    connect(start_, &QToolButton::clicked, this, &AudioRecord::onStartPressed);
    connect(pause_, &QToolButton::clicked, this, [this] { recorder_->pause(); });
    connect(resume_, &QToolButton::clicked, this, [this] { recorder_->resume(); });
    connect(stop_, &QToolButton::clicked, this,
            [this] { detachTask(askStop(), QStringLiteral("audio record stop")); });
    connect(recorder_.get(), &plat::AudioRecording::stateChanged, this, &AudioRecord::onState);
    connect(recorder_.get(), &plat::AudioRecording::amplitudeChanged, this,
            [this](double current, double) { amplitude_ = current; });
    refresh();
}

AudioRecord::~AudioRecord() {
    timer_.cancel();
    // Releasing the recorder ends a recording in progress; no callback runs for it.
    recorder_->disconnect(this);
    recorder_.reset();
}

QString AudioRecord::statusText() const {
    switch (state_) {
    case plat::RecordState::record: return QStringLiteral("录音中");
    case plat::RecordState::stop: return counter_ == 0 ? QStringLiteral("待开始") : QStringLiteral("已暂停");
    case plat::RecordState::pause: return QStringLiteral("准备中");
    }
    return QString();
}

QString AudioRecord::formatClock(int seconds) {
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return two(seconds / 3600) + QStringLiteral(" : ") + two((seconds / 60) % 60) + QStringLiteral(" : ") +
           two(seconds % 60);
}

QString AudioRecord::clockText() const { return formatClock(counter_); }

void AudioRecord::onState(plat::RecordState state) {
    state_ = state;
    switch (state) {
    case plat::RecordState::stop:
        timer_.cancel();
        counter_ = 0;
        break;
    case plat::RecordState::record: startTimer(); break;
    case plat::RecordState::pause: timer_.cancel(); break;
    }
    refresh();
}

void AudioRecord::startTimer() { timer_ = clock_.callEvery(1000, this, [this] { tick(); }); }

void AudioRecord::tick() {
    ++counter_;
    refresh();
}

void AudioRecord::refresh() {
    status_->setText(statusText());
    clockLabel_->setText(clockText());
    start_->setVisible(state_ == plat::RecordState::stop);
    pause_->setVisible(state_ == plat::RecordState::record);
    resume_->setVisible(state_ == plat::RecordState::pause);
    stop_->setVisible(state_ != plat::RecordState::stop);
}

void AudioRecord::onStartPressed() {
    startTimer();
    detachTask(startRecording(), QStringLiteral("audio record start"));
}

QCoro::Task<> AudioRecord::startRecording() {
    QPointer<AudioRecord> self(this);
    try {
        if (!co_await recorder_->hasPermission()) {
            co_return;
        }
        if (!self) {
            co_return;
        }
        qCDebug(lcFramework) << "Audio input devices:" << recorder_->inputDevices();
        if (!co_await recorder_->isEncoderSupported(plat::AudioEncoder::aacLc)) {
            Application::emitEvent(QStringLiteral("toast"), QStringLiteral("不支持aacLc编码"));
            co_return;
        }
        if (!self) {
            co_return;
        }
        QString folder = folder_;
        if (folder.isEmpty()) {
            folder = co_await getDirectory();
            if (!self) {
                co_return;
            }
        }
        // A stamped name: two recordings within one minute must not overwrite each other.
        const auto file = createStampedFile(folder, QStringLiteral(".m4a"));
        path_ = file->fileName();
        fileName_ = QFileInfo(path_).fileName();
        file->close();
        co_await recorder_->start(plat::RecordConfig(), path_);
        if (!self) {
            co_return;
        }
        counter_ = 0;
        startTimer();
        refresh();
        if (callbacks_.onStart) {
            callbacks_.onStart(fileName_);
        }
    } catch (const std::exception& error) {
        qCCritical(lcFramework) << "Audio record error" << error.what();
        Application::emitEvent(QStringLiteral("toast"), QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> AudioRecord::askStop() {
    QPointer<AudioRecord> self(this);
    ConfirmOptions options;
    QString message;
    bool longEnough = counter_ >= kShortestSeconds;
    if (longEnough) {
        message = QStringLiteral("结束录音？");
        options.confirmButtonText = QStringLiteral("结束");
        options.cancelButtonText = QStringLiteral("取消");
    } else {
        message = QStringLiteral("录音时间不能少于20秒，请继续或放弃");
        options.confirmButtonText = QStringLiteral("继续");
        options.cancelButtonText = QStringLiteral("放弃");
    }
    const std::optional<bool> answer = co_await showConfirm(this, message, options);
    if (!self || !answer) {
        co_return;
    }
    if (longEnough && *answer) {
        co_await stopRecording(false);
    } else if (!longEnough && !*answer) {
        co_await stopRecording(true);
    }
}

QCoro::Task<> AudioRecord::stopRecording(bool giveUp) {
    QPointer<AudioRecord> self(this);
    const int seconds = counter_;
    Callbacks callbacks = callbacks_;
    Clock* clock = &clock_;
    const std::optional<QString> path = co_await recorder_->stop();
    if (self) {
        amplitude_.reset();
    }
    if (giveUp) {
        Application::emitEvent(QStringLiteral("toast"), QStringLiteral("取消录音"));
        if (callbacks.onCancel) {
            callbacks.onCancel();
        }
        co_return;
    }
    if (!path) {
        Application::emitEvent(QStringLiteral("toast"), QStringLiteral("录音失败"));
        co_return;
    }
    qCDebug(lcFramework) << "Stop recording: " << *path;
    detachTask(handOver(clock, std::move(callbacks.onComplete), *path, seconds), QStringLiteral("audio hand-over"));
}

ListeningAnimation::ListeningAnimation(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
    setMinimumSize(5 * 16, 30);
    animation_->setStartValue(0.0);
    animation_->setKeyValueAt(0.5, 1.0);
    animation_->setEndValue(0.0);
    animation_->setDuration(1600);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setValue(v.toDouble()); });
    animation_->start();
}

ListeningAnimation::~ListeningAnimation() { animation_->stop(); }

double ListeningAnimation::barHeight(int index, double v) { return std::abs(std::sin(v * M_PI + index)) * 20 + 10; }

void ListeningAnimation::setValue(double v) {
    value_ = v;
    update();
}

void ListeningAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF2196F3));
    const double total = 5 * 16;
    double x = (width() - total) / 2;
    for (int i = 0; i < 5; ++i) {
        const double h = barHeight(i, value_);
        QPainterPath bar;
        bar.addRoundedRect(QRectF(x + 4, (height() - h) / 2, 8, h), 4, 4);
        painter.drawPath(bar);
        x += 16;
    }
}

}  // namespace qd::framework
