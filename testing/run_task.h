#pragma once

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace qd::test {

// Runs a task to completion in a nested event loop and returns its result or rethrows its
// exception. QCoro's own waitFor() never returns when the task throws, so tests use this instead.
// A task still running after timeoutMs raises std::runtime_error (the task is left suspended).

namespace detail {

template <class T>
struct TaskOutcome {
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    QEventLoop* loop = nullptr;

    void finish() {
        done = true;
        if (loop) {
            loop->quit();
        }
    }
};

template <class T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finish();
}

}  // namespace detail

template <class T>
T runTask(QCoro::Task<T>&& task, int timeoutMs = 10000) {
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    detail::driveTask(std::move(task), outcome);
    if (!outcome->done) {
        QEventLoop loop;
        outcome->loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        outcome->loop = nullptr;
    }
    if (!outcome->done) {
        throw std::runtime_error("task did not finish in time");
    }
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*outcome->value);
    }
}

// For a task the test keeps in a variable; the task is consumed.
template <class T>
T runTask(QCoro::Task<T>& task, int timeoutMs = 10000) {
    return runTask(std::move(task), timeoutMs);
}

}  // namespace qd::test
