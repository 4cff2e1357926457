#pragma once

#include "framework/core/errors.h"

#include <QString>

#include <coroutine>
#include <memory>

namespace qd::framework {

// A waiter was still queued (or not yet resumed) when its lock was destroyed.
class KeyedAsyncLockError : public Error {
public:
    using Error::Error;
};

// Serialises coroutines per key (a file, a session, an account):
//
//     auto guard = co_await lock.acquire(path);
//
// Holders of one key run one at a time, in the order they asked; different keys are independent.
// A release hands the key straight to the next waiter (so nobody can barge in) and resumes it from
// the event loop rather than from inside the release, so long chains of waiters never deepen the
// stack.
//
// Destroying the lock while coroutines wait: each waiter is resumed from the event loop and its
// co_await throws KeyedAsyncLockError; guards still held become inert. UI thread only.
class KeyedAsyncLock {
public:
    struct State;

    // Holds one key until released or destroyed. Move-only.
    class Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept;
        Guard& operator=(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard();

        void release();
        bool ownsLock() const { return state_ != nullptr; }
        const QString& key() const { return key_; }

    private:
        friend class KeyedAsyncLock;
        Guard(std::shared_ptr<State> state, QString key);

        std::shared_ptr<State> state_;
        QString key_;
    };

    // The awaitable returned by acquire(). It does nothing until awaited; copyable because the
    // compiler may copy an awaiter into the coroutine frame before awaiting it.
    class [[nodiscard]] Acquire {
    public:
        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiter);
        Guard await_resume();

    private:
        friend class KeyedAsyncLock;
        friend struct State;
        Acquire(std::shared_ptr<State> state, QString key);

        std::shared_ptr<State> state_;
        QString key_;
        std::coroutine_handle<> waiter_;
        bool granted_ = false;
    };

    KeyedAsyncLock();
    KeyedAsyncLock(const KeyedAsyncLock&) = delete;
    KeyedAsyncLock& operator=(const KeyedAsyncLock&) = delete;
    ~KeyedAsyncLock();

    Acquire acquire(QString key);
    bool isLocked(const QString& key) const;

private:
    std::shared_ptr<State> state_;
};

}  // namespace qd::framework
