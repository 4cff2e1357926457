#include "tessary/core/tool/tools/web_fetch_tool.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/tool/tools/html_to_markdown.h"
#include "tessary/core/tool/tools/web_exchange.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QUrl>

#include <coroutine>

namespace qd::tessary {

using framework::Json;

namespace {

// Awaits an asynchronous name lookup; `context` must outlive the wait.
class HostLookup {
public:
    HostLookup(QString host, QObject* context) : host_(std::move(host)), context_(context) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        QHostInfo::lookupHost(host_, context_, [this, handle](const QHostInfo& info) {
            info_ = info;
            handle.resume();
        });
    }
    QHostInfo await_resume() { return info_; }

private:
    QString host_;
    QObject* context_;
    QHostInfo info_;
};

WebExchangeError refused(const QString& why) {
    return WebExchangeError(WebFailureKind::refused, why);
}

ToolExecutionResult failedResult(const QString& output, Json extra) {
    ToolMetadata metadata;
    metadata.extra = std::move(extra);
    return ToolExecutionResult::success(output, QStringLiteral("WebFetch Failed"), std::move(metadata));
}

QString formatFailure(const WebExchangeError& error) {
    switch (error.kind()) {
        case WebFailureKind::timeout:
            return QStringLiteral(
                "Request timeout: Failed to fetch URL within the time limit. The server may be slow or unreachable.");
        case WebFailureKind::badCertificate:
            return QStringLiteral(
                "Certificate error: The SSL certificate is invalid or self-signed. The website may be using an "
                "untrusted certificate.");
        case WebFailureKind::cancelled:
            return QStringLiteral("Request was cancelled");
        case WebFailureKind::connection:
            return QStringLiteral(
                "Connection error: Failed to connect to the server. Please check your internet connection and the "
                "URL.");
        default:
            return QStringLiteral("Failed to fetch URL: ") + error.message();
    }
}

}  // namespace

WebFetchTool::WebFetchTool(WebFetchSettings settings) : settings_(std::move(settings)) {}

WebFetchTool::~WebFetchTool() = default;

QString WebFetchTool::description() const {
    return QStringLiteral(
        "Fetch and return the content of web pages. Use this when you need to get information from a specific URL. "
        "The tool will convert HTML to markdown format for easier reading. Supports both HTTP and HTTPS URLs.");
}

Json WebFetchTool::inputSchema() const {
    return params::objectSchema(
        Json{{"url", params::property("string", QStringLiteral("The URL to fetch (must start with http:// or "
                                                               "https://)"))},
             {"timeout", params::property("number", QStringLiteral("Optional timeout in seconds (default: 30)"))}},
        Json::array({"url"}));
}

bool WebFetchTool::validateParameters(const Json& p) const {
    if (!p.is_object() || !p.contains("url")) {
        return false;
    }
    const auto url = params::text(p, "url");
    return url && (url->startsWith(QStringLiteral("http://")) || url->startsWith(QStringLiteral("https://")));
}

bool WebFetchTool::isInternalAddress(const QHostAddress& input) {
    QHostAddress address = input;
    bool mapped = false;
    const quint32 v4 = input.toIPv4Address(&mapped);
    if (mapped) {
        address = QHostAddress(v4);
    }
    if (address.isNull() || address.isLoopback() || address.isLinkLocal() || address.isMulticast() ||
        address.isBroadcast() || address.isUniqueLocalUnicast() || address.isSiteLocal() ||
        address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6) {
        return true;
    }
    static const QList<QPair<QHostAddress, int>> internal{
        QHostAddress::parseSubnet(QStringLiteral("0.0.0.0/8")),     QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("100.64.0.0/10")), QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")), QHostAddress::parseSubnet(QStringLiteral("198.18.0.0/15")),
        QHostAddress::parseSubnet(QStringLiteral("240.0.0.0/4")),
    };
    for (const auto& subnet : internal) {
        if (address.isInSubnet(subnet)) {
            return true;
        }
    }
    return false;
}

QCoro::Task<> WebFetchTool::checkTarget(QUrl url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") {
        throw refused(QStringLiteral("Only http and https addresses are fetched: ") + url.toDisplayString());
    }
    const QString host = url.host().toLower();
    if (host.isEmpty()) {
        throw refused(QStringLiteral("The address has no host: ") + url.toDisplayString());
    }
    for (const QString& allowed : settings_.allowedHosts) {
        if (allowed.trimmed().toLower() == host) {
            co_return;
        }
    }
    const QHostInfo info = co_await HostLookup(host, network_.get());
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        throw WebExchangeError(WebFailureKind::connection, info.errorString(), info.errorString());
    }
    for (const QHostAddress& address : info.addresses()) {
        if (isInternalAddress(address)) {
            throw refused(QStringLiteral("Refused to fetch an internal network address: ") + host);
        }
    }
}

QCoro::Task<ToolExecutionResult> WebFetchTool::execute(Json p, ToolContext) {
    const QString url = p.is_object() && p.contains("url") ? params::textForm(p["url"]) : QString();
    qCInfo(lcTessary).noquote() << "🌐 Executing WebFetch: " + url;
    if (!network_) {
        network_ = std::make_unique<QNetworkAccessManager>();
        network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    std::optional<WebExchangeError> clientFailure;
    std::exception_ptr otherFailure;
    try {
        const std::chrono::seconds timeout(params::integer(p, "timeout").value_or(30));
        WebRequest request;
        request.url = QUrl(url);
        request.sendTimeout = timeout;
        request.receiveTimeout = timeout;
        request.maxBodyBytes = settings_.maxBodyBytes;
        request.headers.append(
            {"User-Agent", ("Mozilla/5.0 (compatible; Tessary/1.0; +" + settings_.homePage + ")").toUtf8()});
        WebReply reply;
        for (int redirects = 0;; ++redirects) {
            co_await checkTarget(request.url);
            reply = co_await exchangeOnce(network_.get(), request);
            if (reply.statusCode < 300 || reply.statusCode >= 400 || !reply.location) {
                break;
            }
            if (redirects >= settings_.maxRedirects) {
                throw WebExchangeError(WebFailureKind::other,
                                       QStringLiteral("Too many redirects (more than %1)").arg(settings_.maxRedirects));
            }
            request.url = *reply.location;
        }
        const QString body = QString::fromUtf8(reply.body);
        if (reply.statusCode < 200 || reply.statusCode > 299) {
            const QString message = QStringLiteral("HTTP %1 %2").arg(reply.statusCode).arg(reply.statusMessage);
            qCWarning(lcTessary).noquote() << "❌ WebFetch failed: " + message;
            co_return failedResult(
                QStringLiteral("HTTP %1: %2\n").arg(reply.statusCode).arg(reply.statusMessage) + body,
                Json{{"error", message.toStdString()}, {"error_type", "null"}});
        }
        const QString markdown = htmlToMarkdown(body);
        QStringList contentType;
        for (const QByteArray& value : reply.contentType) {
            contentType.append(QString::fromUtf8(value));
        }
        const QString output =
            QStringList{QStringLiteral("# Fetched: ") + url, QString(),
                        QStringLiteral("Status: %1 %2").arg(reply.statusCode).arg(reply.statusMessage),
                        QStringLiteral("Content-Type: ") +
                            (reply.contentType.isEmpty() ? QStringLiteral("unknown")
                                                         : u'[' + contentType.join(QStringLiteral(", ")) + u']'),
                        QStringLiteral("Length: %1 characters").arg(markdown.size()), QString(),
                        QStringLiteral("---"), QString(), markdown}
                .join(u'\n');
        qCInfo(lcTessary).noquote() << QStringLiteral("✅ WebFetch successful: %1 (%2 chars)").arg(url).arg(markdown.size());
        ToolMetadata metadata;
        metadata.extra =
            Json{{"url", url.toStdString()}, {"status_code", reply.statusCode}, {"content_length", markdown.size()}};
        co_return ToolExecutionResult::success(output, QStringLiteral("Fetched: ") + url, std::move(metadata));
    } catch (const WebExchangeError& error) {
        clientFailure = error;
    } catch (...) {
        otherFailure = std::current_exception();
    }
    if (clientFailure) {
        qCWarning(lcTessary).noquote() << "❌ WebFetch failed: " + clientFailure->message();
        co_return failedResult(formatFailure(*clientFailure),
                               Json{{"error", clientFailure->message().toStdString()},
                                    {"error_type", clientFailure->cause().isEmpty()
                                                       ? std::string("null")
                                                       : clientFailure->cause().toStdString()}});
    }
    const QString error = framework::describeError(otherFailure);
    qCWarning(lcTessary).noquote() << "❌ WebFetch failed " + error;
    co_return failedResult(QStringLiteral("Failed to fetch URL: ") + error, Json{{"error", error.toStdString()}});
}

}  // namespace qd::tessary
