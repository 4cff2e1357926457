#include "testing/rest_gateway.h"

#include "testing/event_wait.h"
#include "testing/loopback_http_server.h"

#include <algorithm>

namespace qd::test {

RestGateway::RestGateway(quint16 port, QObject* parent)
    : QObject(parent), server_(new LoopbackHttpServer(port, this)) {
    server_->setHandler(
        [this](const HttpRequest& request, HttpResponder& responder) { handle(request, responder); });
}

RestGateway::~RestGateway() {
    // Connections must not call back into a half-destroyed gateway.
    delete server_;
}

quint16 RestGateway::port() const {
    return server_->port();
}

QString RestGateway::origin() const {
    return server_->baseUrl();
}

QString RestGateway::baseUrl() const {
    return origin() + basePath_;
}

QUrl RestGateway::url(const QString& path) const {
    return QUrl(baseUrl() + path);
}

void RestGateway::setBasePath(const QString& basePath) {
    basePath_ = basePath.endsWith(u'/') ? basePath.chopped(1) : basePath;
}

void RestGateway::on(const QString& path, const RestReply& reply) {
    onSequence(QByteArray(), path, {reply});
}

void RestGateway::on(const QByteArray& method, const QString& path, const RestReply& reply) {
    onSequence(method, path, {reply});
}

void RestGateway::onSequence(const QString& path, const QList<RestReply>& replies) {
    onSequence(QByteArray(), path, replies);
}

void RestGateway::onSequence(const QByteArray& method, const QString& path, const QList<RestReply>& replies) {
    Route route;
    route.method = method.toUpper();
    route.prefix = path.endsWith(QLatin1String("/*"));
    route.path = route.prefix ? path.chopped(2) : path;
    route.replies = replies.isEmpty() ? QList<RestReply>{RestReply()} : replies;
    addRoute(std::move(route));
}

void RestGateway::onOutsideBase(const QByteArray& method, const QString& fullPath, const RestReply& reply) {
    Route route;
    route.method = method.toUpper();
    route.path = fullPath;
    route.outsideBase = true;
    route.replies = {reply};
    addRoute(std::move(route));
}

void RestGateway::addRoute(Route route) {
    for (Route& existing : routes_) {
        if (existing.method == route.method && existing.path == route.path &&
            existing.prefix == route.prefix && existing.outsideBase == route.outsideBase) {
            existing = std::move(route);
            return;
        }
    }
    routes_.append(std::move(route));
}

void RestGateway::removeRoutes(const QString& path) {
    const bool prefix = path.endsWith(QLatin1String("/*"));
    const QString bare = prefix ? path.chopped(2) : path;
    routes_.removeIf([&](const Route& route) {
        return route.path == bare && route.prefix == prefix && !route.outsideBase;
    });
}

void RestGateway::clearRoutes() {
    routes_.clear();
}

QList<HttpRequest> RestGateway::requests(const QString& path) const {
    QList<HttpRequest> matching;
    for (const HttpRequest& request : log_) {
        if (request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

int RestGateway::requestCount(const QString& path) const {
    return int(
        std::count_if(log_.cbegin(), log_.cend(), [&](const HttpRequest& r) { return r.path == path; }));
}

bool RestGateway::waitForRequests(const QString& path, int count, int timeoutMs) const {
    return waitUntil([&] { return requestCount(path) >= count; }, timeoutMs);
}

void RestGateway::clearRequests() {
    log_.clear();
}

std::optional<QString> RestGateway::relativePath(const QString& path) const {
    if (basePath_.isEmpty()) {
        return path;
    }
    if (path == basePath_) {
        return QStringLiteral("/");
    }
    if (path.startsWith(basePath_ + u'/')) {
        return path.mid(basePath_.size());
    }
    return std::nullopt;
}

RestGateway::Route* RestGateway::findRoute(const QByteArray& method, const QString& path, bool outsideBase) {
    Route* best = nullptr;
    auto rank = [&](const Route& route) -> qsizetype {
        // Exact routes outrank every prefix; longer prefixes outrank shorter ones; a named method
        // breaks ties.
        const qsizetype length = route.prefix ? route.path.size() : (qsizetype(1) << 40);
        return length * 2 + (route.method.isEmpty() ? 0 : 1);
    };
    for (Route& route : routes_) {
        if ((!route.method.isEmpty() && route.method != method) || route.outsideBase != outsideBase) {
            continue;
        }
        const bool matches =
            route.prefix ? (path == route.path || path.startsWith(route.path + u'/')) : path == route.path;
        if (matches && (best == nullptr || rank(route) > rank(*best))) {
            best = &route;
        }
    }
    return best;
}

void RestGateway::handle(const HttpRequest& received, HttpResponder& responder) {
    HttpRequest request = received;
    const std::optional<QString> relative = relativePath(received.path);
    if (relative) {
        request.path = *relative;
    }
    log_.append(request);
    emit requestReceived(request.path);

    Route* route = relative ? findRoute(request.method, request.path, false)
                            : findRoute(request.method, request.path, true);
    if (route == nullptr) {
        RestReply::envelope(404, std::nullopt, QStringLiteral("no route"))
            .withStatus(404)
            .sendTo(responder, request);
        return;
    }
    const RestReply reply = route->replies.at(std::min(route->next, route->replies.size() - 1));
    route->next = std::min(route->next + 1, route->replies.size());
    reply.sendTo(responder, request);
}

}  // namespace qd::test
