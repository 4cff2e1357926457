#pragma once

#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/token_source.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qd::models::test_support {

class FixedToken : public framework::TokenSource {
public:
    std::optional<QString> token = QStringLiteral("session-token");
    QCoro::Task<std::optional<QString>> authToken() override { co_return std::optional<QString>(token); }
    QCoro::Task<bool> saveAuthToken(QString value) override {
        token = value;
        co_return true;
    }
};

class RecordingLog : public framework::AppLogSink {
public:
    QStringList lines;
    void appendLog(const QString& line) override { lines << line; }
    // The failures a client recorded through BaseAPI::onError (the envelope check adds lines of
    // its own, which do not count).
    int recorded() const {
        int n = 0;
        for (const QString& line : lines) {
            n += line.startsWith(QLatin1String("TypeError: ")) || line.startsWith(QLatin1String("DioError"))
                     ? 1
                     : 0;
        }
        return n;
    }
};

// The clients' shared REST client pointed at a loopback gateway, in the internal environment so
// that every recorded failure shows in the in-application log.
class WorkbenchApiTest : public ::testing::Test {
public:
    WorkbenchApiTest()
        : savedRest_(framework::Endpoints::baseUrl), savedInternal_(framework::Config::isInternal) {
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::isInternal = true;
        dio = std::make_shared<framework::DioClient>(framework::NetworkModule::provideDio(tokens, log));
    }
    ~WorkbenchApiTest() override {
        framework::Endpoints::baseUrl = savedRest_;
        framework::Config::isInternal = savedInternal_;
    }

    // The request target as sent, without the base path.
    QString target(const test::HttpRequest& request) const {
        const QByteArray base = QByteArray(test::RestGateway::kDefaultBasePath);
        return QString::fromUtf8(request.target.startsWith(base) ? request.target.mid(base.size())
                                                                 : request.target);
    }
    const test::HttpRequest& last() const { return gateway.requests().last(); }

    test::RestGateway gateway;
    std::shared_ptr<FixedToken> tokens = std::make_shared<FixedToken>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<framework::DioClient> dio;

private:
    QString savedRest_;
    bool savedInternal_;
};

// The failure a task ends with, or none.
template <class T>
std::exception_ptr failureOf(QCoro::Task<T> task) {
    try {
        test::runTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The message of the failure a task ends with; "(none)" when it succeeds.
template <class T>
QString failureText(QCoro::Task<T> task) {
    const std::exception_ptr failure = failureOf(std::move(task));
    if (!failure) {
        return QStringLiteral("(none)");
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

}  // namespace qd::models::test_support
