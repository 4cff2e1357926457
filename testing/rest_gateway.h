#pragma once

#include "testing/rest_reply.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace qd::test {

class HttpResponder;
class LoopbackHttpServer;

// Stand-in for the backend's REST gateway on 127.0.0.1: answers per method and path as scripted
// and logs every request. Paths in routes and in the log are relative to the base path
// ("/auth/login" for "http://127.0.0.1:PORT/api/v1/auth/login"); a request outside the base path
// is logged with its full path and answered like an unscripted one: HTTP 404 with the envelope
// {"code":404,"errorMsg":"no route"}.
//
// A route path ending in "/*" matches every path below it; exact routes win, then the longest
// prefix, and a method-specific route wins over one for any method. Routes made with onOutsideBase
// serve paths outside the base path (web pages beside the API) and match the full path.
class RestGateway : public QObject {
    Q_OBJECT

public:
    static constexpr auto kDefaultBasePath = "/api/v1";

    // Listens on 127.0.0.1 at `port` (0: the OS picks one); throws framework::Error when it cannot.
    explicit RestGateway(quint16 port = 0, QObject* parent = nullptr);
    ~RestGateway() override;

    quint16 port() const;
    // "http://127.0.0.1:PORT"
    QString origin() const;
    // origin() + base path, e.g. "http://127.0.0.1:PORT/api/v1"
    QString baseUrl() const;
    // The address of a path relative to the base.
    QUrl url(const QString& path) const;
    QString basePath() const { return basePath_; }
    // An empty base path serves every path as given.
    void setBasePath(const QString& basePath);
    LoopbackHttpServer& server() { return *server_; }

    void on(const QString& path, const RestReply& reply);
    void on(const QByteArray& method, const QString& path, const RestReply& reply);
    // Replies given in turn; the last one repeats.
    void onSequence(const QString& path, const QList<RestReply>& replies);
    void onSequence(const QByteArray& method, const QString& path, const QList<RestReply>& replies);
    // A route for a full path outside the base path, e.g. "/assist/user.html".
    void onOutsideBase(const QByteArray& method, const QString& fullPath, const RestReply& reply);
    void removeRoutes(const QString& path);
    void clearRoutes();

    const QList<HttpRequest>& requests() const { return log_; }
    QList<HttpRequest> requests(const QString& path) const;
    int requestCount(const QString& path) const;
    // Runs the event loop until `path` has been requested `count` times in all, or the time is up.
    bool waitForRequests(const QString& path, int count, int timeoutMs = 5000) const;
    void clearRequests();

signals:
    void requestReceived(const QString& path);

private:
    struct Route {
        QByteArray method;  // empty: any method
        QString path;       // without the "/*" of a prefix route
        bool prefix = false;
        bool outsideBase = false;
        QList<RestReply> replies;
        qsizetype next = 0;
    };

    void handle(const HttpRequest& request, HttpResponder& responder);
    Route* findRoute(const QByteArray& method, const QString& path, bool outsideBase);
    void addRoute(Route route);
    std::optional<QString> relativePath(const QString& path) const;

    LoopbackHttpServer* server_;
    QString basePath_ = QString::fromLatin1(kDefaultBasePath);
    QList<Route> routes_;
    QList<HttpRequest> log_;
};

}  // namespace qd::test
