#include "framework/data/network/envelope_interceptor.h"

#include "framework/config/endpoints.h"
#include "framework/core/application.h"
#include "framework/core/log_info.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/crv_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_logging.h"

#include <QVariant>

namespace qd::framework {

namespace {

void sendLog(SlsLevel level, SlsEvent event, const QString& content) {
    Application::emitEvent(QStringLiteral("sendLog"), QVariant::fromValue(LogInfo{level, event, content}));
}

// The value as the backend's log lines show it; "null" when absent.
QString logText(const Json* value) {
    if (value == nullptr || value->is_null()) {
        return QStringLiteral("null");
    }
    if (value->is_string()) {
        return toQString(value->get_ref<const std::string&>());
    }
    return toQString(value->dump(-1, ' ', false, Json::error_handler_t::replace));
}

const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> errorMessageOf(const Json& envelope) {
    const Json* value = member(envelope, "errorMsg");
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return logText(value);
}

bool isCode(const Json* code, int expected) {
    return code != nullptr && code->is_number() && code->get<double>() == expected;
}

[[noreturn]] void tokenExpired(const RequestOptions& request, const QString& logContent,
                               const std::optional<QString>& errorMsg) {
    Application::emitEvent(QStringLiteral("tokenExpired"));
    sendLog(SlsLevel::Warning, SlsEvent::Auth, logContent);
    throw CrvDioException(request.summary(), errorMsg.value_or(QStringLiteral("鉴权失败")));
}

}  // namespace

QCoro::Task<HttpResponse> EnvelopeInterceptor::onResponse(std::shared_ptr<HttpClient> client,
                                                          RequestOptions request, HttpResponse response) {
    const Json& body = response.data;
    if (request.responseType == ResponseType::Stream || !body.is_object()) {
        if (body.is_string() && body.get_ref<const std::string&>().empty()) {
            qCWarning(lcNetwork) << "http resp is empty";
            sendLog(SlsLevel::Warning, SlsEvent::Http, QStringLiteral("http resp is empty"));
        }
        co_return response;
    }

    const Json* code = member(body, "code");
    if (isCode(code, 200)) {
        const Json* data = member(body, "data");
        if (data == nullptr || data->is_null()) {
            Application::emitEvent(QStringLiteral("networkError"), QStringLiteral("data is null"));
            sendLog(SlsLevel::Error, SlsEvent::Http, QStringLiteral("数据异常：data is null"));
            throw CrvDioException::withoutData(request.summary());
        }
        co_return response;
    }

    const std::optional<QString> errorMsg = errorMessageOf(body);
    const QString line = QStringLiteral("http_err_code: ") + logText(code) + QStringLiteral(", ") +
                         errorMsg.value_or(QStringLiteral("null")) + u' ' + request.path;
    qCWarning(lcNetwork).noquote() << line;
    if (AppLogSink* appLog = client->appLog()) {
        appLog->appendLog(line);
    }

    if (isCode(code, 401)) {
        const bool isRefresh = request.path.contains(Endpoints::refreshToken.path());
        if (isRefresh || request.retried) {
            tokenExpired(request, QStringLiteral("刷新Token后仍鉴权失败，需重新登录"), errorMsg);
        }
        const std::optional<QString> token =
            co_await client->refreshGate().refreshOnce(client->tokenRefresher());
        if (!token) {
            tokenExpired(request, QStringLiteral("鉴权失败"), errorMsg);
        }
        RequestOptions retry = request;
        retry.retried = true;
        retry.headers.remove("token");
        bool retryFailed = false;
        try {
            response = co_await client->fetch(std::move(retry));
        } catch (...) {
            retryFailed = true;
        }
        if (retryFailed) {
            throw CrvDioException(request.summary(), QStringLiteral("重试请求失败"));
        }
        co_return response;
    }

    if (isCode(code, 406)) {
        throw CrvDioException(request.summary(), errorMsg);
    }

    if (errorMsg) {
        Application::emitEvent(QStringLiteral("networkError"), *errorMsg);
    } else {
        Application::emitEvent(QStringLiteral("networkError"));
    }
    sendLog(SlsLevel::Error, SlsEvent::Http,
            QStringLiteral("网络异常：") + errorMsg.value_or(QStringLiteral("null")));
    throw CrvDioException(request.summary(), errorMsg);
}

}  // namespace qd::framework
