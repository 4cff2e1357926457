#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace qd::framework {

// Where failures go that nobody awaits or catches: detached tasks, event handlers, the start-up.
// The default handler logs "Uncaught error" with the failure's text at critical level; the
// process goes on.
using UncaughtErrorHandler = std::function<void(std::exception_ptr error, const QString& context)>;

// Replaces the handler; an empty one restores the default.
void setUncaughtErrorHandler(UncaughtErrorHandler handler);
void reportUncaughtError(std::exception_ptr error, const QString& context);
// The failure's text: Error::message(), what(), or "unknown error".
QString describeError(std::exception_ptr error);

namespace detail {
QCoro::Task<> runReported(QCoro::Task<> task, QString context);

template <class T>
QCoro::Task<> discardResult(QCoro::Task<T> task) {
    co_await std::move(task);
}
}  // namespace detail

// Lets `task` run to completion on its own (its result is dropped); a failure is reported to the
// uncaught-error handler with `context`.
inline void detachTask(QCoro::Task<> task, QString context) {
    detail::runReported(std::move(task), std::move(context));
}

template <class T>
void detachTask(QCoro::Task<T> task, QString context) {
    detail::runReported(detail::discardResult(std::move(task)), std::move(context));
}

}  // namespace qd::framework
