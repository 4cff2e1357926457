#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace qd::tessary {

// How a package archive is fetched: its own client, no application headers, time-outs, a size cap.
struct PackageDownloadOptions {
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    qint64 maxBytes = 104857600;
};

// Package addresses: https, or plain http only to this machine (loopback) or to the deployment's
// own internal gateway host.
bool isAllowedPackageUrl(const QUrl& url);

// Streams `url` into `targetPath` (an existing file the caller made; truncated first) and returns
// the byte count. Raises framework::Error for a refused address ("Package URL must use https: "),
// an HTTP failure, a time-out and a body past the cap ("Download size exceeds maximum allowed
// size (<cap> bytes)"). Logs progress at debug level when the size is known.
QCoro::Task<qint64> downloadPackage(QString url, QString targetPath, PackageDownloadOptions options = {});

}  // namespace qd::tessary
