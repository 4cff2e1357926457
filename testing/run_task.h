#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace qd::test {

namespace detail {

template <class T>
QCoro::Task<> settle(QCoro::Task<T>* task, std::optional<T>* value, std::exception_ptr* failure) {
    try {
        value->emplace(co_await *task);
    } catch (...) {
        *failure = std::current_exception();
    }
}

inline QCoro::Task<> settle(QCoro::Task<>* task, std::exception_ptr* failure) {
    try {
        co_await *task;
    } catch (...) {
        *failure = std::current_exception();
    }
}

}  // namespace detail

// Runs `task` to completion on the event loop and returns its result or rethrows its failure.
// Use it instead of QCoro::waitFor whenever the task may throw: waitFor (QCoro 0.8) never
// returns from a task that ends in an exception.
template <class T>
T runTask(QCoro::Task<T>& task) {
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::settle(&task, &failure));
        if (failure) {
            std::rethrow_exception(failure);
        }
    } else {
        std::optional<T> value;
        QCoro::waitFor(detail::settle(&task, &value, &failure));
        if (failure) {
            std::rethrow_exception(failure);
        }
        return std::move(*value);
    }
}

template <class T>
T runTask(QCoro::Task<T>&& task) {
    return runTask(task);
}

}  // namespace qd::test
