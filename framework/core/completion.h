#pragma once

#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

namespace qd::framework {

// A one-time result that coroutines can wait for, shared through a shared_ptr between the side
// that completes it and the waiters: a pushed page's result, a running synchronisation's end.
//
//   auto done = std::make_shared<Completion>();
//   co_await Completion::Awaiter(done);   // elsewhere: done->complete(value);
class Completion {
public:
    bool isDone() const { return done_; }
    const QVariant& value() const { return value_; }

    // The first call wins; waiters resume from the event loop, not inside the caller.
    void complete(const QVariant& value = QVariant());

    // Has a constructor on purpose: GCC 12 destroys a braced aggregate temporary in a co_await
    // expression twice.
    struct Awaiter {
        explicit Awaiter(std::shared_ptr<Completion> completion) : completion(std::move(completion)) {}
        std::shared_ptr<Completion> completion;
        bool await_ready() const noexcept { return completion->isDone(); }
        void await_suspend(std::coroutine_handle<> waiter) { completion->waiters_.push_back(waiter); }
        const QVariant& await_resume() const noexcept { return completion->value(); }
    };

private:
    bool done_ = false;
    QVariant value_;
    std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace qd::framework
