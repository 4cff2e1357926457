#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace qd::framework {

// What a picture load gives: the bytes (kept for vector pictures) and, for raster pictures, the
// decoded image; or an error text.
struct LoadedImage {
    QByteArray bytes;
    QImage image;
    bool isSvg = false;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// The one network picture loader of the process. Every address is fetched once at a time (views
// asking for a picture already on its way wait for the same reply), decoded pictures stay in a
// memory cache, and replies go through Qt's disk cache, so a picture seen before comes back
// without the network. Only http and https addresses are fetched; a body larger than the limit
// fails instead of filling memory; a redirect to another host (or scheme, or port) fails too.
class ImageLoader : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const LoadedImage&)>;
    // Bytes received so far and the expected total (-1 when the reply does not say).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // `cacheDirectory` empty: memory cache only.
    explicit ImageLoader(const QString& cacheDirectory = {}, QObject* parent = nullptr);
    ~ImageLoader() override;

    // The process's loader, with its disk cache in the application's cache folder.
    static ImageLoader& shared();

    // Calls `done` on the event loop once the picture is there or has failed (at once when cached).
    // Nothing is called after `context` is destroyed.
    void load(const QUrl& url, QObject* context, Done done, Progress progress = {});

    // Bytes above this fail the load (default 32 MiB).
    void setMaximumBytes(qint64 bytes) { maximumBytes_ = bytes; }
    // Requests sent so far (for tests and diagnostics).
    int requestCount() const { return requestCount_; }
    void clearMemoryCache() { memory_.clear(); }

    static bool looksLikeSvg(const QUrl& url, const QByteArray& bytes);

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hasContext = false;
        Done done;
        Progress progress;
    };
    void finish(const QString& key, const LoadedImage& result);
    void onReply(const QString& key, QNetworkReply* reply);

    QNetworkAccessManager* network_;
    QCache<QString, LoadedImage> memory_;
    QHash<QString, QList<Waiter>> waiting_;
    qint64 maximumBytes_ = 32 * 1024 * 1024;
    int requestCount_ = 0;
};

}  // namespace qd::framework
