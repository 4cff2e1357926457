#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace qd::framework {

namespace detail {

template <class T>
struct WorkerOutcome {
    std::optional<T> value;
    std::exception_ptr error;
};

}  // namespace detail

// Runs `work` on the global thread pool and completes with its result; an exception of any type
// reaches the awaiting coroutine unchanged (QFuture would wrap foreign exception types).
// Return the task from a plain function rather than writing `co_await runInWorker<T>([..] {..})`:
// g++ 12 destroys temporaries of a co_await expression twice, the std::function made from the
// lambda among them.
template <class T>
QCoro::Task<T> runInWorker(std::function<T()> work) {
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    QFuture<detail::WorkerOutcome<T>> future = QtConcurrent::run([work = std::move(work)] {
        detail::WorkerOutcome<T> outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    detail::WorkerOutcome<T> outcome = co_await future;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return std::move(*outcome.value);
}

// runInWorker for work without a result.
inline QCoro::Task<> runInWorkerVoid(std::function<void()> work) {
    QFuture<std::exception_ptr> future = QtConcurrent::run([work = std::move(work)] {
        try {
            work();
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    });
    const std::exception_ptr error = co_await future;
    if (error) {
        std::rethrow_exception(error);
    }
}

}  // namespace qd::framework
