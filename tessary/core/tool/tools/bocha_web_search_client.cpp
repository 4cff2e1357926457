#include "tessary/core/tool/tools/bocha_web_search_client.h"

#include "framework/core/json_parse.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/tools/web_exchange.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QUrl>

#include <algorithm>

namespace qd::tessary {

using framework::Json;

namespace {

QString failureName(BochaSearchFailure failure) {
    switch (failure) {
        case BochaSearchFailure::missingApiKey: return QStringLiteral("missingApiKey");
        case BochaSearchFailure::unauthorized: return QStringLiteral("unauthorized");
        case BochaSearchFailure::rateLimited: return QStringLiteral("rateLimited");
        case BochaSearchFailure::transport: return QStringLiteral("transport");
        case BochaSearchFailure::badResponse: return QStringLiteral("badResponse");
    }
    return {};
}

QString messageOf(BochaSearchFailure failure, const std::optional<QString>& detail) {
    switch (failure) {
        case BochaSearchFailure::missingApiKey:
            return QStringLiteral("Bocha Web Search is not configured. Provision the \"bocha\" credential or set "
                                  "BOCHA_API_KEY before using this tool.");
        case BochaSearchFailure::unauthorized:
            return QStringLiteral("Bocha rejected the configured credential (401/403). Check the \"bocha\" API key.");
        case BochaSearchFailure::rateLimited:
            return QStringLiteral("Bocha rate limit or quota exceeded (429). Retry later.");
        case BochaSearchFailure::transport:
            return QStringLiteral("Bocha search request failed: ") + detail.value_or(QStringLiteral("transport error"));
        case BochaSearchFailure::badResponse:
            return QStringLiteral("Bocha returned an unexpected response: ") +
                   detail.value_or(QStringLiteral("no web result list"));
    }
    return {};
}

QString stringOf(const Json& value) {
    return value.is_string() ? framework::toQString(value.get<std::string>()).trimmed() : QString();
}

// The value under `key` when present and not null.
const Json* present(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString firstOf(const Json& row, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (const Json* value = present(row, key)) {
            return stringOf(*value);
        }
    }
    return {};
}

std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

const Json* rowsOf(const Json& candidate) {
    if (candidate.is_array()) {
        return &candidate;
    }
    if (candidate.is_object()) {
        const Json* inner = present(candidate, "value");
        if (!inner) {
            inner = present(candidate, "items");
        }
        if (inner && inner->is_array()) {
            return inner;
        }
    }
    return nullptr;
}

bool isLoopbackHost(const QString& host) {
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

}  // namespace

BochaSearchException::BochaSearchException(BochaSearchFailure failure, std::optional<QString> detail)
    : std::runtime_error(messageOf(failure, detail).toStdString()), failure_(failure), detail_(std::move(detail)) {}

QString BochaSearchException::message() const {
    return messageOf(failure_, detail_);
}

QString BochaSearchException::failureName() const {
    return tessary::failureName(failure_);
}

QString BochaSearchException::toString() const {
    return QStringLiteral("BochaSearchException(BochaSearchFailure.") + failureName() +
           (detail_ ? QStringLiteral(": ") + *detail_ : QString()) + u')';
}

BochaWebSearchClient::BochaWebSearchClient(Settings settings) : settings_(std::move(settings)) {}

BochaWebSearchClient::~BochaWebSearchClient() = default;

const QStringList& BochaWebSearchClient::freshnessValues() {
    static const QStringList values{QStringLiteral("noLimit"), QStringLiteral("oneDay"), QStringLiteral("oneWeek"),
                                    QStringLiteral("oneMonth"), QStringLiteral("oneYear")};
    return values;
}

QCoro::Task<std::optional<QString>> BochaWebSearchClient::resolveApiKey() {
    if (settings_.keyLookup) {
        std::exception_ptr failure;
        try {
            const std::optional<QString> stored = co_await settings_.keyLookup(QStringLiteral("bocha"));
            if (stored && !stored->trimmed().isEmpty()) {
                co_return stored->trimmed();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            qCWarning(lcTessary).noquote() << "Bocha credential lookup failed: " + framework::describeError(failure);
        }
    }
    const QString environment = qEnvironmentVariable("BOCHA_API_KEY").trimmed();
    co_return environment.isEmpty() ? std::nullopt : std::optional(environment);
}

std::optional<BochaWebResult> BochaWebSearchClient::toResult(const Json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    BochaWebResult result;
    result.title = firstOf(row, {"name", "title"});
    result.url = row.contains("url") ? stringOf(row["url"]) : QString();
    const QUrl url(result.url, QUrl::StrictMode);
    if (result.title.isEmpty() || !url.isValid() || url.scheme().toLower() != u"https" || url.host().isEmpty()) {
        return std::nullopt;
    }
    result.summary = firstOf(row, {"summary", "snippet"});
    result.siteName = nonEmpty(firstOf(row, {"siteName", "site_name"}));
    result.publishedDate = nonEmpty(firstOf(row, {"publishedDate", "datePublished", "dateLastCrawled"}));
    return result;
}

QList<BochaWebResult> BochaWebSearchClient::parseResults(const Json& body) {
    if (!body.is_object()) {
        throw BochaSearchException(BochaSearchFailure::badResponse, QStringLiteral("response is not an object"));
    }
    QList<const Json*> candidates;
    if (const Json* data = present(body, "data")) {
        candidates.append(data);
        if (data->is_object()) {
            candidates.append(present(*data, "webPages"));
            candidates.append(present(*data, "references"));
        }
    }
    candidates.append(present(body, "webPages"));
    candidates.append(present(body, "references"));
    const Json* rows = nullptr;
    for (const Json* candidate : candidates) {
        if (candidate && (rows = rowsOf(*candidate))) {
            break;
        }
    }
    if (!rows) {
        throw BochaSearchException(BochaSearchFailure::badResponse);
    }
    QList<BochaWebResult> results;
    for (const Json& row : *rows) {
        if (auto result = toResult(row)) {
            results.append(std::move(*result));
        }
    }
    return results;
}

QCoro::Task<QList<BochaWebResult>> BochaWebSearchClient::search(QString apiKey, int count, QString freshness,
                                                                QString query,
                                                                std::chrono::milliseconds receiveTimeout) {
    const QString key = apiKey.trimmed();
    if (key.isEmpty()) {
        throw BochaSearchException(BochaSearchFailure::missingApiKey);
    }
    if (!freshnessValues().contains(freshness)) {
        throw BochaSearchException(BochaSearchFailure::badResponse,
                                   QStringLiteral("unsupported freshness \"%1\"").arg(freshness));
    }
    const QUrl base(settings_.baseUrl);
    const QString scheme = base.scheme().toLower();
    if (base.host().isEmpty() || !(scheme == u"https" || (scheme == u"http" && isLoopbackHost(base.host())))) {
        // The key travels only over https to the configured host.
        throw BochaSearchException(BochaSearchFailure::transport,
                                   QStringLiteral("the search service address must be an https address"));
    }
    if (!network_) {
        network_ = std::make_unique<QNetworkAccessManager>();
        network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    WebRequest request;
    request.method = "POST";
    QString address = settings_.baseUrl;
    while (address.endsWith(u'/')) {
        address.chop(1);
    }
    request.url = QUrl(address + QStringLiteral("/v1/web-search"));
    request.headers = {{"Authorization", ("Bearer " + key).toUtf8()}, {"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(Json{{"query", query.toStdString()},
                                                  {"summary", true},
                                                  {"freshness", freshness.toStdString()},
                                                  {"count", std::clamp(count, 1, 50)}}
                                                 .dump());
    request.sendTimeout = std::chrono::seconds(10);
    request.receiveTimeout = receiveTimeout;
    request.maxBodyBytes = settings_.maxBodyBytes;
    WebReply reply;
    std::optional<QString> transportFailure;
    try {
        reply = co_await exchangeOnce(network_.get(), request);
    } catch (const WebExchangeError& error) {
        transportFailure = error.message();
    }
    if (transportFailure) {
        throw BochaSearchException(BochaSearchFailure::transport, transportFailure);
    }
    const int status = reply.statusCode;
    if (status == 401 || status == 403) {
        throw BochaSearchException(BochaSearchFailure::unauthorized);
    }
    if (status == 429) {
        throw BochaSearchException(BochaSearchFailure::rateLimited);
    }
    if (status >= 500) {
        throw BochaSearchException(BochaSearchFailure::transport,
                                   QStringLiteral("the service answered with HTTP status %1").arg(status));
    }
    if (status >= 400 || status == 0) {
        throw BochaSearchException(BochaSearchFailure::transport);
    }
    co_return parseResults(framework::parseJson(QByteArrayView(reply.body)));
}

}  // namespace qd::tessary
