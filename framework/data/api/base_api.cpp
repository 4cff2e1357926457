#include "framework/data/api/base_api.h"

#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/errors.h"
#include "framework/core/json_path.h"
#include "framework/core/log_info.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_logging.h"

#include <QVariant>

namespace qd::framework {

BaseAPI::BaseAPI(std::shared_ptr<DioClient> dio) : dio_(std::move(dio)) {}

BaseAPI::~BaseAPI() = default;

void BaseAPI::onError(const std::exception_ptr& error) const {
    recordError(appLogOf(*dio_), error);
}

AppLogSink* BaseAPI::appLogOf(const DioClient& dio) {
    return dio.http() ? dio.http()->appLog() : nullptr;
}

void BaseAPI::recordError(AppLogSink* appLog, const std::exception_ptr& error) {
    if (!error) {
        return;
    }
    enum class Kind { Type, Http, Other };
    Kind kind = Kind::Other;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const JsonError& failure) {
        kind = Kind::Type;
        text = failure.message();
    } catch (const DioException& failure) {
        kind = Kind::Http;
        text = failure.message();
    } catch (const Error& failure) {
        text = failure.message();
    } catch (const std::exception& failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }

    if (kind == Kind::Type && !text.isEmpty()) {
        const QString line = QStringLiteral("TypeError: ") + text;
        qCWarning(lcNetwork).noquote() << line;
        Application::emitEvent(QStringLiteral("sendLog"),
                               QVariant::fromValue(LogInfo{SlsLevel::Error, SlsEvent::Http, line}));
    } else {
        qCWarning(lcNetwork).noquote() << QStringLiteral("Error: ") + text;
    }

    if (!Config::isInternal || appLog == nullptr) {
        return;
    }
    switch (kind) {
        case Kind::Type:
            appLog->appendLog(QStringLiteral("TypeError: ") + text);
            break;
        case Kind::Http:
            // C++ failures carry no stack trace; the section stays for the log's readers.
            appLog->appendLog(QStringLiteral("DioError Message:\n ") + text +
                              QStringLiteral(" \n StackTrace:\n "));
            break;
        case Kind::Other:
            appLog->appendLog(QStringLiteral("DioError: ") + text);
            break;
    }
}

Json BaseAPI::dataOf(const Json& body) {
    if (!body.is_object()) {
        JsonPath().failType("an object", body);
    }
    const auto data = body.find("data");
    return data == body.end() ? Json() : *data;
}

}  // namespace qd::framework
