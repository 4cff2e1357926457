#pragma once

#include "framework/core/errors.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/token_source.h"
#include "testing/run_task.h"

#include <QString>

#include <optional>

namespace qd::test {

// The session token the client holds, as the preference helper would keep it.
class HeldToken : public framework::TokenSource {
public:
    std::optional<QString> token;
    // A copy on purpose: g++ 12 moves a member named in co_return.
    QCoro::Task<std::optional<QString>> authToken() override { co_return std::optional<QString>(token); }
    QCoro::Task<bool> saveAuthToken(QString value) override {
        token = value;
        co_return true;
    }
};

class DiscardedLog : public framework::AppLogSink {
public:
    void appendLog(const QString&) override {}
};

// The failure text of a call the stand-in refuses; "(accepted)" when it answers.
template <class T>
QString refusalOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const framework::DioException& error) {
        return error.message();
    }
    return QStringLiteral("(accepted)");
}

}  // namespace qd::test
