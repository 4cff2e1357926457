#include "framework/core/keyed_async_lock.h"

#include <QHash>
#include <QTimer>

#include <deque>

namespace qd::framework {

struct KeyedAsyncLock::State : std::enable_shared_from_this<State> {
    bool alive = true;
    // A key is locked while it has an entry; the entry queues its waiters in arrival order.
    QHash<QString, std::deque<Acquire*>> locked;

    // Resumes a waiter on a later turn of the event loop. The waiter's Acquire lives in its
    // suspended coroutine frame, which stays put until resumed.
    void resumeLater(Acquire* waiter) {
        QTimer::singleShot(0, [self = shared_from_this(), waiter] { waiter->waiter_.resume(); });
    }

    void release(const QString& key) {
        auto it = locked.find(key);
        if (it == locked.end()) {
            return;
        }
        if (it->empty()) {
            locked.erase(it);
            return;
        }
        // The key stays locked: it now belongs to the next waiter.
        Acquire* next = it->front();
        it->pop_front();
        next->granted_ = true;
        resumeLater(next);
    }
};

KeyedAsyncLock::Guard::Guard(std::shared_ptr<State> state, QString key)
    : state_(std::move(state)), key_(std::move(key)) {}

KeyedAsyncLock::Guard::Guard(Guard&& other) noexcept
    : state_(std::move(other.state_)), key_(std::move(other.key_)) {}

KeyedAsyncLock::Guard& KeyedAsyncLock::Guard::operator=(Guard&& other) noexcept {
    if (this != &other) {
        release();
        state_ = std::move(other.state_);
        key_ = std::move(other.key_);
    }
    return *this;
}

KeyedAsyncLock::Guard::~Guard() {
    release();
}

void KeyedAsyncLock::Guard::release() {
    if (auto state = std::move(state_)) {
        if (state->alive) {
            state->release(key_);
        }
    }
}

KeyedAsyncLock::Acquire::Acquire(std::shared_ptr<State> state, QString key)
    : state_(std::move(state)), key_(std::move(key)) {}

bool KeyedAsyncLock::Acquire::await_ready() {
    if (!state_->alive) {
        return true;
    }
    if (!state_->locked.contains(key_)) {
        state_->locked.insert(key_, {});
        granted_ = true;
        return true;
    }
    return false;
}

void KeyedAsyncLock::Acquire::await_suspend(std::coroutine_handle<> waiter) {
    waiter_ = waiter;
    state_->locked[key_].push_back(this);
}

KeyedAsyncLock::Guard KeyedAsyncLock::Acquire::await_resume() {
    if (!granted_ || !state_->alive) {
        throw KeyedAsyncLockError(QStringLiteral("The lock was destroyed while waiting for '%1'").arg(key_));
    }
    return Guard(state_, key_);
}

KeyedAsyncLock::KeyedAsyncLock() : state_(std::make_shared<State>()) {}

KeyedAsyncLock::~KeyedAsyncLock() {
    state_->alive = false;
    auto locked = std::exchange(state_->locked, {});
    for (const auto& waiters : std::as_const(locked)) {
        for (Acquire* waiter : waiters) {
            state_->resumeLater(waiter);
        }
    }
}

KeyedAsyncLock::Acquire KeyedAsyncLock::acquire(QString key) {
    return Acquire(state_, std::move(key));
}

bool KeyedAsyncLock::isLocked(const QString& key) const {
    return state_->locked.contains(key);
}

}  // namespace qd::framework
