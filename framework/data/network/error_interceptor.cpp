#include "framework/data/network/error_interceptor.h"

#include "framework/core/application.h"
#include "framework/core/log_info.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/network_logging.h"

#include <QVariant>

namespace qd::framework {

namespace {

enum class Report {
    TimeoutLine,  // a line in the application log and a "sendLog" record
    Record,       // a "sendLog" record of the text and the message
    Unknown,      // a "sendLog" record with the inner error
    Nothing,
};

struct ErrorRow {
    DioExceptionType type;
    const char16_t* userText;  // null: no "networkError"
    Report report;
};

// A bad HTTP status is handled apart: its text depends on the status.
constexpr ErrorRow kErrorTable[] = {
    {DioExceptionType::ConnectionTimeout, u"连接超时", Report::TimeoutLine},
    {DioExceptionType::ReceiveTimeout, u"接收超时", Report::TimeoutLine},
    {DioExceptionType::SendTimeout, u"发送超时", Report::TimeoutLine},
    {DioExceptionType::Cancel, u"请求取消", Report::Record},
    {DioExceptionType::ConnectionError, nullptr, Report::Nothing},
    {DioExceptionType::BadCertificate, u"网络异常,请稍后重试", Report::Unknown},
    {DioExceptionType::Unknown, u"网络异常,请稍后重试", Report::Unknown},
    {DioExceptionType::TransformTimeout, u"网络异常,请稍后重试", Report::Unknown},
};

void sendLog(const QString& content) {
    Application::emitEvent(QStringLiteral("sendLog"),
                           QVariant::fromValue(LogInfo{SlsLevel::Error, SlsEvent::Http, content}));
}

}  // namespace

ErrorInterceptor::ErrorInterceptor(std::shared_ptr<AppLogSink> appLog) : appLog_(std::move(appLog)) {}

void ErrorInterceptor::onError(const DioException& error) const {
    const QString message = error.message();
    if (error.type() == DioExceptionType::BadResponse) {
        const QString text = error.statusCode() == 503 ? QStringLiteral("服务暂不可用，请稍后再试")
                                                       : QStringLiteral("服务异常");
        Application::emitEvent(QStringLiteral("networkError"), text);
        sendLog(text + u' ' + message);
        return;
    }
    for (const ErrorRow& row : kErrorTable) {
        if (row.type != error.type()) {
            continue;
        }
        const QString text = row.userText ? QString::fromUtf16(row.userText) : QString();
        if (row.userText) {
            Application::emitEvent(QStringLiteral("networkError"), text);
        }
        switch (row.report) {
            case Report::TimeoutLine:
                logTimeout(text, error);
                break;
            case Report::Record:
                sendLog(text + u' ' + message);
                break;
            case Report::Unknown:
                sendLog(QStringLiteral("未知错误 ") + error.innerError() + u' ' + message);
                break;
            case Report::Nothing:
                break;
        }
        return;
    }
}

void ErrorInterceptor::logTimeout(const QString& label, const DioException& error) const {
    QString line = label + QStringLiteral(": ") + error.request().text();
    if (!error.message().isEmpty()) {
        line += QStringLiteral(", ") + error.message();
    }
    qCWarning(lcNetwork).noquote() << line;
    if (appLog_) {
        appLog_->appendLog(line);
    }
    sendLog(line);
}

}  // namespace qd::framework
