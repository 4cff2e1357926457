#pragma once

#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/token_source.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::test {

// A token source that always holds "session-token" and accepts every new one.
class FixedToken : public framework::TokenSource {
public:
    QCoro::Task<std::optional<QString>> authToken() override { co_return QStringLiteral("session-token"); }
    QCoro::Task<bool> saveAuthToken(QString) override { co_return true; }
};

// The in-application log lines a client wrote.
class RecordingAppLog : public framework::AppLogSink {
public:
    QStringList lines;
    void appendLog(const QString& line) override { lines << line; }
};

}  // namespace qd::test
