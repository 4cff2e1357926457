#include "tessary/services/package_download.h"

#include "framework/config/deployment_settings.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/network/http_transfer.h"
#include "tessary/core/logging.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>

namespace qd::tessary {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString sizeExceeded(qint64 cap) {
    return QStringLiteral("Download size exceeds maximum allowed size (%1 bytes)").arg(cap);
}

}  // namespace

bool isAllowedPackageUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    if (scheme != QLatin1String("http")) {
        return false;
    }
    const QString host = url.host();
    return isLoopbackHost(host) ||
           host.compare(framework::DeploymentSettings::load().intranetRestHost, Qt::CaseInsensitive) == 0;
}

QCoro::Task<qint64> downloadPackage(QString url, QString targetPath, PackageDownloadOptions options) {
    const QUrl address(url);
    if (!isAllowedPackageUrl(address)) {
        throw framework::Error(QStringLiteral("Package URL must use https: ") + address.toDisplayString());
    }
    QFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw framework::IoError(QStringLiteral("Cannot write ") + targetPath, QString());
    }
    QNetworkAccessManager manager;
    framework::RequestOptions request;
    request.method = "GET";
    request.path = url;
    request.uri = address;
    framework::TransferTimeouts timeouts;
    timeouts.connect = options.connectTimeout;
    timeouts.receive = options.receiveTimeout;
    std::unique_ptr<framework::HttpReplyStream> reply =
        co_await framework::HttpTransfer::open(&manager, &framework::Clock::system(), request, timeouts);
    if (!reply->isSuccess()) {
        throw framework::Error(QStringLiteral("HTTP status %1").arg(reply->statusCode()));
    }
    const qint64 total = reply->headers().value("content-length").value_or(QByteArray()).toLongLong();
    if (total > options.maxBytes) {
        reply->abort();
        throw framework::Error(sizeExceeded(options.maxBytes));
    }
    qint64 received = 0;
    while (true) {
        std::optional<QByteArray> piece = co_await reply->next();
        if (!piece) {
            break;
        }
        received += piece->size();
        if (received > options.maxBytes) {
            reply->abort();
            throw framework::Error(sizeExceeded(options.maxBytes));
        }
        if (out.write(*piece) != piece->size()) {
            reply->abort();
            throw framework::IoError(QStringLiteral("Cannot write ") + targetPath, QString());
        }
        if (total > 0) {
            qCDebug(lcTessary).noquote() << QStringLiteral("Download progress: %1% (%2 / %3 bytes)")
                                                .arg(double(received) * 100.0 / double(total), 0, 'f', 1)
                                                .arg(received)
                                                .arg(total);
        }
    }
    if (!out.flush()) {
        throw framework::IoError(QStringLiteral("Cannot write ") + targetPath, QString());
    }
    co_return received;
}

}  // namespace qd::tessary
