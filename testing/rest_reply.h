#pragma once

#include "framework/core/json.h"
#include "testing/http_request.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qd::test {

class HttpResponder;

// A scripted answer of a stand-in REST service. Built by the factories, adjusted by the modifiers
// (each returns a changed copy). A default-constructed reply is 200 with an empty body.
class RestReply {
public:
    using Handler = std::function<RestReply(const HttpRequest&)>;

    RestReply() = default;

    // HTTP 200 with the backend envelope {"code":..,"errorMsg":..,"data":..}; an absent errorMsg or
    // data leaves the key out, a JSON null data is sent as null.
    static RestReply envelope(int code, std::optional<framework::Json> data = std::nullopt,
                              std::optional<QString> errorMsg = std::nullopt);
    static RestReply json(int status, const framework::Json& body);
    static RestReply raw(int status, const QByteArray& body,
                         const QByteArray& contentType = "text/plain; charset=utf-8");
    // A download: the bytes with their length, as application/octet-stream unless told otherwise.
    static RestReply file(const QByteArray& bytes,
                          const QByteArray& contentType = "application/octet-stream");
    // A chunked reply: the head at once, then chunk i after i * intervalMs, then the end.
    static RestReply streamed(int status, const QList<QByteArray>& chunks, int intervalMs,
                              const QByteArray& contentType = "application/octet-stream");
    // `body` cut into pieces of the given sizes, in turn and repeated; the last piece may be
    // shorter. No sizes: the body in one piece.
    static QList<QByteArray> cut(const QByteArray& body, const QList<int>& sizes);
    // Computes the reply from the request when it is answered (after any delay of its own).
    static RestReply handler(Handler handler);

    RestReply delayed(int ms) const;
    // Closes the connection without an answer.
    RestReply dropped() const;
    // Never answers; the connection stays open until the client or the server gives up.
    RestReply stalled() const;
    // For a streamed reply: after the last chunk the reply neither ends nor closes.
    RestReply stallingAfterBody() const;
    // For a streamed reply: after the last chunk the connection is dropped.
    RestReply droppingAfterBody() const;
    RestReply withStatus(int status) const;
    RestReply withHeader(const QByteArray& name, const QByteArray& value) const;

    int status() const { return status_; }
    const HttpHeaderList& headers() const { return headers_; }
    const QByteArray& body() const { return body_; }

    // Answers `request` through `responder` as scripted.
    void sendTo(const HttpResponder& responder, const HttpRequest& request) const;

private:
    enum class Fate { Answer, Drop, Stall };
    enum class AfterBody { End, Stall, Drop };

    void send(const HttpResponder& responder, const HttpRequest& request, int depth) const;
    void sendStreamed(HttpResponder responder) const;

    int status_ = 200;
    HttpHeaderList headers_;
    QByteArray body_;
    QList<QByteArray> chunks_;
    bool streamed_ = false;
    int intervalMs_ = 0;
    Handler handler_;
    int delayMs_ = 0;
    Fate fate_ = Fate::Answer;
    AfterBody afterBody_ = AfterBody::End;
};

}  // namespace qd::test
