#pragma once

#include "plat/services/audio.h"

#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace qd::framework {

class EventBus;

// One item of the play queue: a local audio file.
struct AudioPlay {
    QString path;
    bool operator==(const AudioPlay&) const = default;
};

// The process's audio playback queue over one playback channel. Items play in the order added;
// the queue tells the application what it does through the bus: "audioPlay" and "audioStop" with
// the current AudioPlay, "audioPlaying" with a pending duration (a shared_ptr<Completion> whose
// value is the length in milliseconds, or null) whenever the player reports that it plays.
//
// The list only grows, except that stop(true) empties it; the index is never reset, so after
// emptying, the next add makes its item current. UI thread only.
class AudioPlayQueue {
public:
    enum class State { stopped, playing, paused };

    // A null player makes a queue that keeps its list and reports, but plays nothing.
    AudioPlayQueue(std::unique_ptr<plat::AudioPlayback> player, EventBus& bus);
    ~AudioPlayQueue();
    AudioPlayQueue(const AudioPlayQueue&) = delete;
    AudioPlayQueue& operator=(const AudioPlayQueue&) = delete;

    // The queue of the process: the one installed with setShared, else (first use without one) a
    // queue without a player.
    static AudioPlayQueue& shared();
    // Installs the process's queue (the root view at start, over the platform's player; tests).
    static void setShared(std::unique_ptr<AudioPlayQueue> queue);

    // Follows the player's state reports; call once.
    void initialize();
    AudioPlay current() const;
    bool isEmpty() const { return list_.isEmpty(); }
    bool isNotEmpty() const { return !list_.isEmpty(); }
    State state() const { return state_; }
    plat::AudioPlayerState playerState() const { return playerState_; }
    int currentIndex() const { return index_; }
    const QList<AudioPlay>& items() const { return list_; }

    // Appends; plays the item at once unless something is playing (a paused queue at index 0, or a
    // stopped one, switches to it). `autoPlay` is accepted for the callers' sake and changes nothing.
    void add(const AudioPlay& item, bool autoPlay = true);
    void play();
    QCoro::Task<> futurePlay();
    bool next();
    void pause();
    void resume();
    void stop(bool stopAllSameNode = false);
    void setSourceUrl(const QUrl& url);
    void setSourceDeviceFile(const QString& path);
    // Stops following the player and releases it.
    void dispose();

private:
    void onPlayerState(plat::AudioPlayerState state);
    void emitCurrent(const QString& event);

    std::unique_ptr<plat::AudioPlayback> player_;
    EventBus& bus_;
    QList<AudioPlay> list_;
    int index_ = 0;
    plat::AudioPlayerState playerState_ = plat::AudioPlayerState::stopped;
    State state_ = State::stopped;
    QMetaObject::Connection playerStateChanged_;
};

}  // namespace qd::framework

Q_DECLARE_METATYPE(qd::framework::AudioPlay)
