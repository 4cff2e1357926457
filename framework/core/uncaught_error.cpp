#include "framework/core/uncaught_error.h"

#include "framework/core/errors.h"
#include "framework/core/logging.h"

namespace qd::framework {

namespace {

UncaughtErrorHandler& installedHandler() {
    static UncaughtErrorHandler handler;
    return handler;
}

}  // namespace

void setUncaughtErrorHandler(UncaughtErrorHandler handler) {
    installedHandler() = std::move(handler);
}

QString describeError(std::exception_ptr error) {
    if (!error) {
        return QStringLiteral("unknown error");
    }
    try {
        std::rethrow_exception(error);
    } catch (const Error& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void reportUncaughtError(std::exception_ptr error, const QString& context) {
    if (const UncaughtErrorHandler& handler = installedHandler()) {
        handler(error, context);
        return;
    }
    qCCritical(lcFramework).noquote() << "Uncaught error" << context << describeError(error);
}

namespace detail {

QCoro::Task<> runReported(QCoro::Task<> task, QString context) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaughtError(std::current_exception(), context);
    }
}

}  // namespace detail

}  // namespace qd::framework
