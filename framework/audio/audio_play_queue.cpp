#include "framework/audio/audio_play_queue.h"

#include "framework/core/completion.h"
#include "framework/core/event_bus.h"
#include "framework/core/logging.h"
#include "framework/core/uncaught_error.h"

#include <QPointer>

namespace qd::framework {

namespace {

std::unique_ptr<AudioPlayQueue>& sharedQueue() {
    static std::unique_ptr<AudioPlayQueue> queue;
    return queue;
}

QCoro::Task<> completeWithDuration(QPointer<plat::AudioPlayback> player, std::shared_ptr<Completion> pending) {
    std::optional<qint64> length;
    if (player) {
        length = co_await player->duration();
    }
    pending->complete(length ? QVariant(*length) : QVariant());
}

}  // namespace

AudioPlayQueue::AudioPlayQueue(std::unique_ptr<plat::AudioPlayback> player, EventBus& bus)
    : player_(std::move(player)), bus_(bus) {}

AudioPlayQueue::~AudioPlayQueue() { dispose(); }

AudioPlayQueue& AudioPlayQueue::shared() {
    auto& queue = sharedQueue();
    if (!queue) {
        // Nothing installed a player (a machine without sound): the queue still keeps its list and
        // tells the application what it would play.
        qCWarning(lcFramework) << "Audio play queue without a player";
        queue = std::make_unique<AudioPlayQueue>(nullptr, EventBus::instance());
    }
    return *queue;
}

void AudioPlayQueue::setShared(std::unique_ptr<AudioPlayQueue> queue) { sharedQueue() = std::move(queue); }

void AudioPlayQueue::initialize() {
    if (!player_ || playerStateChanged_) {
        return;
    }
    playerStateChanged_ = QObject::connect(player_.get(), &plat::AudioPlayback::stateChanged, player_.get(),
                                           [this](plat::AudioPlayerState state) { onPlayerState(state); });
}

AudioPlay AudioPlayQueue::current() const {
    if (!list_.isEmpty() && index_ < list_.size()) {
        return list_.at(index_);
    }
    return AudioPlay{};
}

void AudioPlayQueue::add(const AudioPlay& item, bool /*autoPlay*/) {
    const int before = list_.size();
    list_.append(item);
    if (state_ != State::playing && (index_ == 0 || state_ == State::stopped)) {
        index_ = before;
        play();
    }
}

void AudioPlayQueue::play() {
    state_ = State::playing;
    const AudioPlay item = current();
    qCDebug(lcFramework) << "play:" << item.path;
    if (player_) {
        detachTask(player_->playFile(item.path), QStringLiteral("audio play"));
    }
    emitCurrent(QStringLiteral("audioPlay"));
}

QCoro::Task<> AudioPlayQueue::futurePlay() {
    state_ = State::playing;
    const AudioPlay item = current();
    qCDebug(lcFramework) << "play:" << item.path;
    if (player_) {
        co_await player_->playFile(item.path);
    }
    emitCurrent(QStringLiteral("audioPlay"));
}

bool AudioPlayQueue::next() {
    if (index_ < list_.size() - 1) {
        ++index_;
        return true;
    }
    state_ = State::stopped;
    return false;
}

void AudioPlayQueue::pause() {
    state_ = State::paused;
    emitCurrent(QStringLiteral("audioStop"));
    if (player_) {
        player_->pause();
    }
}

void AudioPlayQueue::resume() {
    state_ = State::playing;
    emitCurrent(QStringLiteral("audioPlay"));
    if (player_) {
        player_->resume();
    }
}

void AudioPlayQueue::stop(bool stopAllSameNode) {
    state_ = State::stopped;
    emitCurrent(QStringLiteral("audioStop"));
    if (stopAllSameNode) {
        list_.clear();
    }
    if (player_) {
        player_->stop();
    }
}

void AudioPlayQueue::setSourceUrl(const QUrl& url) {
    if (player_) {
        player_->setSourceUrl(url);
    }
}

void AudioPlayQueue::setSourceDeviceFile(const QString& path) {
    if (player_) {
        player_->setSourceDeviceFile(path);
    }
}

void AudioPlayQueue::dispose() {
    QObject::disconnect(playerStateChanged_);
    playerStateChanged_ = {};
    player_.reset();
}

void AudioPlayQueue::onPlayerState(plat::AudioPlayerState state) {
    playerState_ = state;
    qCDebug(lcFramework) << "_playerState：" << plat::audioPlayerStateName(state);
    switch (state) {
    case plat::AudioPlayerState::completed:
        if (next()) {
            detachTask(futurePlay(), QStringLiteral("audio queue"));
        } else {
            emitCurrent(QStringLiteral("audioStop"));
        }
        break;
    case plat::AudioPlayerState::playing: {
        state_ = State::playing;
        auto pending = std::make_shared<Completion>();
        detachTask(completeWithDuration(QPointer<plat::AudioPlayback>(player_.get()), pending),
                   QStringLiteral("audio duration"));
        bus_.emitEvent(QStringLiteral("audioPlaying"), QVariant::fromValue(pending));
        break;
    }
    case plat::AudioPlayerState::stopped: emitCurrent(QStringLiteral("audioStop")); break;
    case plat::AudioPlayerState::paused:
    case plat::AudioPlayerState::disposed: break;
    }
}

void AudioPlayQueue::emitCurrent(const QString& event) { bus_.emitEvent(event, QVariant::fromValue(current())); }

}  // namespace qd::framework
