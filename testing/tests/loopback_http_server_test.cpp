#include "testing/loopback_http_server.h"

#include "testing/tests/network_helpers.h"

#include <QNetworkRequest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace qd::test {
namespace {

QByteArray statusLine(const QByteArray& response) {
    return response.left(response.indexOf("\r\n"));
}

QByteArray bodyOf(const QByteArray& response) {
    const qsizetype headerEnd = response.indexOf("\r\n\r\n");
    return headerEnd < 0 ? QByteArray() : response.mid(headerEnd + 4);
}

TEST(LoopbackHttpServer, ListensOnLoopbackAtAnOsChosenPort) {
    LoopbackHttpServer server;
    EXPECT_NE(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
}

// An event-stream reply cut at arbitrary byte positions and written with pauses reaches the
// client chunk by chunk, in order, before the reply has ended.
TEST(LoopbackHttpServer, StreamedReplyArrivesInOrderAcrossDelayedChunks) {
    LoopbackHttpServer server;
    const QList<QByteArray> chunks = {"data: {\"del", "ta\":\"hel\"}\n\ndata: {\"delta\":\"lo\"}\n",
                                      "\ndata: [DONE]\n\n"};
    server.setHandler([&](const HttpRequest&, HttpResponder& responder) {
        responder.writeHead(200, {{"Content-Type", "text/event-stream"}});
        responder.writeChunk(chunks[0]);
        QTimer::singleShot(40, responder.context(), [responder, &chunks]() mutable {
            responder.writeChunk(chunks[1]);
            QTimer::singleShot(40, responder.context(), [responder, &chunks]() mutable {
                responder.writeChunk(chunks[2]);
                responder.end();
            });
        });
    });
    auto client = makeLoopbackClient();
    QNetworkReply* reply = client->get(QNetworkRequest(QUrl(server.baseUrl() + "/v1/chat")));
    QByteArray received;
    bool dataBeforeFinish = false;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        received += reply->readAll();
        dataBeforeFinish = dataBeforeFinish || !reply->isFinished();
    });
    ASSERT_TRUE(waitForFinished(reply));
    received += reply->readAll();
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(received, chunks[0] + chunks[1] + chunks[2]);
    EXPECT_TRUE(dataBeforeFinish);
    EXPECT_EQ(reply->rawHeader("Transfer-Encoding"), "chunked");
    delete reply;
}

TEST(LoopbackHttpServer, PipelinedRequestsAreAnsweredInRequestOrder) {
    LoopbackHttpServer server;
    server.setHandler([](const HttpRequest& request, HttpResponder& responder) {
        const QByteArray body = request.path.toUtf8();
        if (request.path == "/slow") {
            QTimer::singleShot(50, responder.context(),
                               [responder, body]() mutable { responder.respond(200, {}, body); });
        } else {
            responder.respond(200, {}, body);
        }
    });
    const RawExchange exchange = exchangeRaw(
        server.port(), "GET /slow HTTP/1.1\r\nHost: x\r\n\r\nGET /fast HTTP/1.1\r\nHost: x\r\n\r\n",
        [](const QByteArray& received) { return received.count("HTTP/1.1 200") == 2; });
    const qsizetype slow = exchange.received.indexOf("/slow");
    const qsizetype fast = exchange.received.indexOf("/fast");
    ASSERT_GE(slow, 0);
    ASSERT_GE(fast, 0);
    EXPECT_LT(slow, fast);
    EXPECT_FALSE(exchange.closedByPeer);
    EXPECT_EQ(server.acceptedConnectionCount(), 1u);
}

TEST(LoopbackHttpServer, ChunkedRequestBodyIsDecoded) {
    LoopbackHttpServer server;
    std::optional<HttpRequest> seen;
    server.setHandler([&](const HttpRequest& request, HttpResponder& responder) {
        seen = request;
        responder.respond(204);
    });
    exchangeRaw(server.port(),
                "POST /upload?x=1&y=%E4%BD%A0 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                "5;ext=1\r\nhello\r\n7\r\n, world\r\n0\r\nTrailer: t\r\n\r\n",
                [](const QByteArray& received) { return received.contains("\r\n\r\n"); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->method, "POST");
    EXPECT_EQ(seen->path, "/upload");
    EXPECT_EQ(seen->query.queryItemValue("y", QUrl::FullyDecoded), QStringLiteral("你"));
    EXPECT_EQ(seen->body, "hello, world");
}

struct RejectionCase {
    const char* name;
    QByteArray request;
    QByteArray expectedStatusLine;
};

void PrintTo(const RejectionCase& c, std::ostream* os) {
    *os << c.name;
}

class LoopbackHttpServerRejects : public ::testing::TestWithParam<RejectionCase> {};

// Bad input gets an error reply and a closed connection, and never reaches the handler.
TEST_P(LoopbackHttpServerRejects, WithStatusAndClose) {
    LoopbackHttpServer server;
    HttpLimits limits;
    limits.maxBodyBytes = 1024;
    server.setLimits(limits);
    int handled = 0;
    server.setHandler([&](const HttpRequest&, HttpResponder& responder) {
        ++handled;
        responder.respond(200);
    });
    const RawExchange exchange = exchangeRawUntilClosed(server.port(), GetParam().request);
    EXPECT_EQ(statusLine(exchange.received), GetParam().expectedStatusLine);
    EXPECT_TRUE(exchange.closedByPeer);
    EXPECT_EQ(handled, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopbackHttpServerRejects,
    ::testing::Values(
        RejectionCase{"OversizedHeader",
                      "GET / HTTP/1.1\r\nX-Big: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n",
                      "HTTP/1.1 431 Request Header Fields Too Large"},
        RejectionCase{"UnterminatedOversizedHeader", "GET / HTTP/1.1\r\nX-Big: " + QByteArray(70 * 1024, 'a'),
                      "HTTP/1.1 431 Request Header Fields Too Large"},
        RejectionCase{"BodyAboveCap", "POST / HTTP/1.1\r\nContent-Length: 1025\r\n\r\n",
                      "HTTP/1.1 413 Content Too Large"},
        RejectionCase{
            "ChunkedBodyAboveCap",
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n401\r\n" + QByteArray(1025, 'b') + "\r\n",
            "HTTP/1.1 413 Content Too Large"},
        RejectionCase{"GarbageRequestLine", "HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        RejectionCase{"BadHeaderLine", "GET / HTTP/1.1\r\nno colon here\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        RejectionCase{"LengthAndChunkedTogether",
                      "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
                      "HTTP/1.1 400 Bad Request"},
        RejectionCase{"NegativeLength", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
                      "HTTP/1.1 400 Bad Request"},
        RejectionCase{"BadChunkSize", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
                      "HTTP/1.1 400 Bad Request"},
        RejectionCase{"OtherHttpVersion", "GET / HTTP/2.0\r\n\r\n",
                      "HTTP/1.1 505 HTTP Version Not Supported"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoopbackHttpServer, Http10StreamedReplyIsDelimitedByClose) {
    LoopbackHttpServer server;
    server.setHandler([](const HttpRequest&, HttpResponder& responder) {
        responder.writeHead(200, {{"Content-Type", "text/plain"}});
        responder.writeChunk("one ");
        responder.writeChunk("two");
        responder.end();
    });
    const RawExchange exchange = exchangeRawUntilClosed(server.port(), "GET / HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(exchange.closedByPeer);
    EXPECT_FALSE(exchange.received.contains("Transfer-Encoding"));
    EXPECT_EQ(bodyOf(exchange.received), "one two");
}

TEST(LoopbackHttpServer, ThrowingHandlerAnswers500) {
    LoopbackHttpServer server;
    server.setHandler([](const HttpRequest&, HttpResponder&) { throw std::runtime_error("boom"); });
    const RawExchange exchange =
        exchangeRaw(server.port(), "GET / HTTP/1.1\r\n\r\n",
                    [](const QByteArray& received) { return received.endsWith("boom"); });
    EXPECT_EQ(statusLine(exchange.received), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(bodyOf(exchange.received), "boom");
}

TEST(LoopbackHttpServer, AbortDropsTheConnectionWithoutReply) {
    LoopbackHttpServer server;
    server.setHandler([](const HttpRequest&, HttpResponder& responder) { responder.abort(); });
    auto client = makeLoopbackClient();
    std::unique_ptr<QNetworkReply> reply(client->get(QNetworkRequest(QUrl(server.baseUrl() + "/x"))));
    ASSERT_TRUE(waitForFinished(reply.get()));
    EXPECT_EQ(reply->error(), QNetworkReply::RemoteHostClosedError);
    EXPECT_FALSE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
}

// A reply that never comes is cleaned up when its client leaves; the kept responder goes inert.
TEST(LoopbackHttpServer, StalledResponderIsReleasedWhenClientLeaves) {
    LoopbackHttpServer server;
    HttpResponder kept;
    server.setHandler([&](const HttpRequest&, HttpResponder& responder) { kept = responder; });
    auto client = makeLoopbackClient();
    std::unique_ptr<QNetworkReply> reply(client->get(QNetworkRequest(QUrl(server.baseUrl() + "/stall"))));
    ASSERT_TRUE(waitUntil([&] { return kept.isActive(); }, 5000));
    EXPECT_EQ(server.connectionCount(), 1);

    reply->abort();
    reply.reset();
    client.reset();  // closes the idle connection too
    ASSERT_TRUE(waitUntil([&] { return server.connectionCount() == 0; }, 5000));
    EXPECT_FALSE(kept.isActive());
    kept.respond(200, {}, "too late");  // must be a harmless no-op
    ASSERT_TRUE(waitUntil([&] { return kept.context() == nullptr; }, 5000));
}

TEST(LoopbackHttpServer, DestroyingServerEndsStalledReplies) {
    auto server = std::make_unique<LoopbackHttpServer>();
    HttpResponder kept;
    server->setHandler([&](const HttpRequest&, HttpResponder& responder) { kept = responder; });
    auto client = makeLoopbackClient();
    std::unique_ptr<QNetworkReply> reply(client->get(QNetworkRequest(QUrl(server->baseUrl() + "/stall"))));
    ASSERT_TRUE(waitUntil([&] { return kept.isActive(); }, 5000));

    server.reset();
    EXPECT_FALSE(kept.isActive());
    EXPECT_EQ(kept.context(), nullptr);
    ASSERT_TRUE(waitForFinished(reply.get()));
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
}

}  // namespace
}  // namespace qd::test
