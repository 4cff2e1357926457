#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace qd::tessary {

// One usable row of a search reply.
struct BochaWebResult {
    QString title;
    QString url;
    QString summary;
    std::optional<QString> siteName;
    std::optional<QString> publishedDate;
    bool operator==(const BochaWebResult&) const = default;
};

enum class BochaSearchFailure { missingApiKey, unauthorized, rateLimited, transport, badResponse };

class BochaSearchException : public std::runtime_error {
public:
    BochaSearchException(BochaSearchFailure failure, std::optional<QString> detail = std::nullopt);
    BochaSearchFailure failure() const { return failure_; }
    const std::optional<QString>& detail() const { return detail_; }
    // The text shown to the model.
    QString message() const;
    // "missingApiKey", ...
    QString failureName() const;
    // "BochaSearchException(BochaSearchFailure.<name>[: detail])"
    QString toString() const;

private:
    BochaSearchFailure failure_;
    std::optional<QString> detail_;
};

// Client of the web-search service: POST <base>/v1/web-search with a bearer key. The key is sent
// only to an https base address (a loopback one may use http) and never appears in errors or logs.
class BochaWebSearchClient {
public:
    using KeyLookup = std::function<QCoro::Task<std::optional<QString>>(QString providerId)>;

    struct Settings {
        QString baseUrl;
        // The provider key storage; none: the environment only.
        KeyLookup keyLookup;
        qint64 maxBodyBytes = 5 * 1024 * 1024;
    };

    explicit BochaWebSearchClient(Settings settings);
    ~BochaWebSearchClient();

    // The stored "bocha" key, else BOCHA_API_KEY; blanks count as none.
    QCoro::Task<std::optional<QString>> resolveApiKey();
    QCoro::Task<QList<BochaWebResult>> search(QString apiKey, int count, QString freshness, QString query,
                                              std::chrono::milliseconds receiveTimeout);

    static const QStringList& freshnessValues();
    // The rows of a decoded reply body, unusable ones dropped.
    static QList<BochaWebResult> parseResults(const framework::Json& body);
    static std::optional<BochaWebResult> toResult(const framework::Json& row);

private:
    Settings settings_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace qd::tessary
