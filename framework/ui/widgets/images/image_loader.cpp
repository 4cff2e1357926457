#include "framework/ui/widgets/images/image_loader.h"

#include "framework/core/logging.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>

namespace qd::framework {

namespace {

LoadedImage decode(const QUrl& url, const QByteArray& bytes) {
    LoadedImage result;
    result.bytes = bytes;
    if (ImageLoader::looksLikeSvg(url, bytes)) {
        result.isSvg = true;
        return result;
    }
    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    result.image = reader.read();
    if (result.image.isNull()) {
        result.error = QStringLiteral("not a picture: ") + reader.errorString();
        result.bytes.clear();
    }
    return result;
}

qint64 costOf(const LoadedImage& image) {
    return std::max<qint64>(1, image.bytes.size() + image.image.sizeInBytes()) / 1024;
}

}  // namespace

ImageLoader::ImageLoader(const QString& cacheDirectory, QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), memory_(64 * 1024) {
    if (!cacheDirectory.isEmpty()) {
        auto* disk = new QNetworkDiskCache(network_);
        disk->setCacheDirectory(cacheDirectory);
        disk->setMaximumCacheSize(256LL * 1024 * 1024);
        network_->setCache(disk);
    }
}

ImageLoader::~ImageLoader() = default;

ImageLoader& ImageLoader::shared() {
    static auto* loader = new ImageLoader(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                          QStringLiteral("/images"));
    return *loader;
}

bool ImageLoader::looksLikeSvg(const QUrl& url, const QByteArray& bytes) {
    if (url.path().endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        return true;
    }
    const QByteArray head = bytes.left(512).trimmed();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && head.contains("<svg"));
}

void ImageLoader::load(const QUrl& url, QObject* context, Done done, Progress progress) {
    const QString key = url.toString(QUrl::FullyEncoded);
    Waiter waiter{context, context != nullptr, std::move(done), std::move(progress)};
    if (const LoadedImage* cached = memory_.object(key)) {
        const LoadedImage copy = *cached;
        QTimer::singleShot(0, this, [waiter, copy] {
            if (!waiter.hasContext || waiter.context) {
                waiter.done(copy);
            }
        });
        return;
    }
    const bool alreadyLoading = waiting_.contains(key);
    waiting_[key].append(std::move(waiter));
    if (alreadyLoading) {
        return;
    }
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        QTimer::singleShot(0, this, [this, key] {
            finish(key, LoadedImage{{}, {}, false, QStringLiteral("not a network address")});
        });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(30000);
    ++requestCount_;
    QNetworkReply* reply = network_->get(request);
    reply->setProperty("key", key);
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 received, qint64 total) {
        if (received > maximumBytes_ || total > maximumBytes_) {
            reply->setProperty("tooLarge", true);
            reply->abort();
            return;
        }
        const auto found = waiting_.constFind(reply->property("key").toString());
        if (found == waiting_.cend()) {
            return;
        }
        for (const Waiter& w : *found) {
            if (w.progress && (!w.hasContext || w.context)) {
                w.progress(received, total);
            }
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { onReply(key, reply); });
}

void ImageLoader::onReply(const QString& key, QNetworkReply* reply) {
    reply->deleteLater();
    LoadedImage result;
    if (reply->property("tooLarge").toBool()) {
        result.error = QStringLiteral("picture larger than the limit");
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else {
        result = decode(reply->url(), reply->readAll());
    }
    if (!result.ok()) {
        // The address may carry a signature or token: log the host only.
        qCInfo(lcFramework).noquote() << "picture from" << reply->url().host() << "failed:" << result.error;
    }
    finish(key, result);
}

void ImageLoader::finish(const QString& key, const LoadedImage& result) {
    if (result.ok()) {
        memory_.insert(key, new LoadedImage(result), costOf(result));
    }
    const QList<Waiter> waiters = waiting_.take(key);
    for (const Waiter& w : waiters) {
        if (!w.hasContext || w.context) {
            w.done(result);
        }
    }
}

}  // namespace qd::framework
