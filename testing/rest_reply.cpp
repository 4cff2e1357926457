#include "testing/rest_reply.h"

#include "testing/http_responder.h"

#include <QTimer>

#include <exception>

namespace qd::test {

namespace {
// Handlers returning handlers are allowed, endless recursion is not.
constexpr int kMaxHandlerDepth = 8;
}  // namespace

RestReply RestReply::envelope(int code, std::optional<framework::Json> data,
                              std::optional<QString> errorMsg) {
    framework::Json body = framework::Json::object();
    body["code"] = code;
    if (errorMsg) {
        body["errorMsg"] = framework::toStdString(*errorMsg);
    }
    if (data) {
        body["data"] = std::move(*data);
    }
    return json(200, body);
}

RestReply RestReply::json(int status, const framework::Json& body) {
    return raw(status, QByteArray::fromStdString(body.dump()), "application/json");
}

RestReply RestReply::raw(int status, const QByteArray& body, const QByteArray& contentType) {
    RestReply reply;
    reply.status_ = status;
    reply.body_ = body;
    if (!contentType.isEmpty()) {
        reply.headers_.emplaceBack("Content-Type", contentType);
    }
    return reply;
}

RestReply RestReply::file(const QByteArray& bytes, const QByteArray& contentType) {
    return raw(200, bytes, contentType);
}

RestReply RestReply::streamed(int status, const QList<QByteArray>& chunks, int intervalMs,
                              const QByteArray& contentType) {
    RestReply reply = raw(status, {}, contentType);
    reply.streamed_ = true;
    reply.chunks_ = chunks;
    reply.intervalMs_ = std::max(0, intervalMs);
    return reply;
}

QList<QByteArray> RestReply::cut(const QByteArray& body, const QList<int>& sizes) {
    if (sizes.isEmpty()) {
        return {body};
    }
    QList<QByteArray> pieces;
    qsizetype at = 0;
    for (qsizetype i = 0; at < body.size(); ++i) {
        const qsizetype size = std::max(1, sizes[i % sizes.size()]);
        pieces.append(body.mid(at, size));
        at += size;
    }
    return pieces;
}

RestReply RestReply::handler(Handler handler) {
    RestReply reply;
    reply.handler_ = std::move(handler);
    return reply;
}

RestReply RestReply::delayed(int ms) const {
    RestReply copy = *this;
    copy.delayMs_ = std::max(0, ms);
    return copy;
}

RestReply RestReply::dropped() const {
    RestReply copy = *this;
    copy.fate_ = Fate::Drop;
    return copy;
}

RestReply RestReply::stalled() const {
    RestReply copy = *this;
    copy.fate_ = Fate::Stall;
    return copy;
}

RestReply RestReply::stallingAfterBody() const {
    RestReply copy = *this;
    copy.afterBody_ = AfterBody::Stall;
    return copy;
}

RestReply RestReply::droppingAfterBody() const {
    RestReply copy = *this;
    copy.afterBody_ = AfterBody::Drop;
    return copy;
}

RestReply RestReply::withStatus(int status) const {
    RestReply copy = *this;
    copy.status_ = status;
    return copy;
}

RestReply RestReply::withHeader(const QByteArray& name, const QByteArray& value) const {
    RestReply copy = *this;
    for (auto& header : copy.headers_) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return copy;
        }
    }
    copy.headers_.emplaceBack(name, value);
    return copy;
}

void RestReply::sendTo(const HttpResponder& responder, const HttpRequest& request) const {
    send(responder, request, 0);
}

void RestReply::send(const HttpResponder& responder, const HttpRequest& request, int depth) const {
    if (delayMs_ > 0) {
        QObject* context = responder.context();
        if (context == nullptr) {
            return;
        }
        RestReply now = *this;
        now.delayMs_ = 0;
        QTimer::singleShot(delayMs_, context,
                           [now, responder, request, depth] { now.send(responder, request, depth); });
        return;
    }
    HttpResponder target = responder;
    switch (fate_) {
        case Fate::Drop:
            target.abort();
            return;
        case Fate::Stall:
            return;
        case Fate::Answer:
            break;
    }
    if (handler_) {
        if (depth >= kMaxHandlerDepth) {
            target.respond(500, {{"Content-Type", "text/plain; charset=utf-8"}},
                           "reply handlers nest too deep\n");
            return;
        }
        RestReply next;
        try {
            next = handler_(request);
        } catch (const std::exception& error) {
            qWarning("scripted reply handler failed: %s", error.what());
            target.respond(500, {{"Content-Type", "text/plain; charset=utf-8"}}, error.what());
            return;
        }
        next.send(target, request, depth + 1);
        return;
    }
    if (streamed_) {
        sendStreamed(target);
        return;
    }
    target.respond(status_, headers_, body_);
}

void RestReply::sendStreamed(HttpResponder responder) const {
    responder.writeHead(status_, headers_);
    QObject* context = responder.context();
    if (context == nullptr) {
        return;
    }
    for (qsizetype i = 0; i < chunks_.size(); ++i) {
        if (i == 0) {
            responder.writeChunk(chunks_[i]);
        } else {
            QTimer::singleShot(int(i) * intervalMs_, context,
                               [responder, chunk = chunks_[i]]() mutable { responder.writeChunk(chunk); });
        }
    }
    if (afterBody_ == AfterBody::Stall) {
        return;
    }
    QTimer::singleShot(int(chunks_.size()) * intervalMs_, context,
                       [responder, drop = afterBody_ == AfterBody::Drop]() mutable {
                           if (drop) {
                               responder.abort();
                           } else {
                               responder.end();
                           }
                       });
}

}  // namespace qd::test
