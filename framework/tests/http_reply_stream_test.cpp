#include "framework/core/clock.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_transfer.h"
#include "testing/event_wait.h"
#include "testing/loopback_http_server.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace qd::framework {
namespace {

using namespace std::chrono_literals;
using test::RestGateway;
using test::RestReply;
using test::runTask;

constexpr qint64 kBodyLimit = 1024 * 1024;

class HttpReplyStreamTest : public ::testing::Test {
protected:
    RestGateway gateway;
    QNetworkAccessManager manager;

    RequestOptions post(const QString& path, HttpHeaders headers = {}) const {
        RequestOptions request;
        request.method = "POST";
        request.path = path;
        request.uri = gateway.url(path);
        request.body = RequestBody(Json::object({{"q", 1}}));
        request.headers = std::move(headers);
        return request;
    }

    std::unique_ptr<HttpReplyStream> open(const QString& path, TransferTimeouts timeouts = {},
                                          HttpHeaders headers = {}) {
        return runTask(
            HttpTransfer::open(&manager, &Clock::system(), post(path, std::move(headers)), timeouts));
    }
};

// Reads pieces until the body ends, or until `stopAfter` pieces.
QCoro::Task<QList<QByteArray>> readPieces(HttpReplyStream* reply, qsizetype stopAfter = -1) {
    QList<QByteArray> pieces;
    while (pieces.size() != stopAfter) {
        std::optional<QByteArray> piece = co_await reply->next();
        if (!piece) {
            break;
        }
        pieces.append(*piece);
    }
    co_return pieces;
}

QCoro::Task<std::optional<QByteArray>> nextOf(HttpReplyStream* reply) {
    co_return co_await reply->next();
}

template <class Task>
std::optional<DioException> failureOf(Task task) {
    try {
        runTask(std::move(task));
    } catch (const DioException& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(HttpReplyStreamTest, HandsOutPiecesBeforeTheBodyHasEnded) {
    // The reply writes one piece and then neither ends nor closes: only a streamed read sees it.
    gateway.on(QStringLiteral("/s"),
               RestReply::streamed(200, {"data: 1\n\n"}, 0, "text/event-stream").stallingAfterBody());
    const auto reply = open(QStringLiteral("/s"));
    EXPECT_EQ(reply->statusCode(), 200);
    EXPECT_TRUE(reply->isSuccess());
    EXPECT_EQ(reply->headers().value("content-type"), QByteArray("text/event-stream"));
    EXPECT_EQ(runTask(readPieces(reply.get(), 1)), QList<QByteArray>{"data: 1\n\n"});
}

TEST_F(HttpReplyStreamTest, ReadsAPacedBodyToItsEnd) {
    gateway.on(QStringLiteral("/s"), RestReply::streamed(200, {"ab", "cd", "ef"}, 20));
    const auto reply = open(QStringLiteral("/s"));
    EXPECT_EQ(runTask(readPieces(reply.get())).join(), QByteArray("abcdef"));
    EXPECT_EQ(runTask(nextOf(reply.get())), std::nullopt);  // stays ended
}

TEST_F(HttpReplyStreamTest, ReturnsTheHeadOfAFailedAnswerWithItsBody) {
    gateway.on(QStringLiteral("/s"), RestReply::json(429, Json::object({{"error", "slow down"}})));
    const auto reply = open(QStringLiteral("/s"));
    EXPECT_EQ(reply->statusCode(), 429);
    EXPECT_FALSE(reply->isSuccess());
    EXPECT_EQ(runTask(readPieces(reply.get())).join(), QByteArray(R"({"error":"slow down"})"));
}

TEST_F(HttpReplyStreamTest, APauseLongerThanTheReceiveTimeOutFailsTheRead) {
    gateway.on(QStringLiteral("/s"), RestReply::streamed(200, {"first"}, 0).stallingAfterBody());
    const auto reply = open(QStringLiteral("/s"), TransferTimeouts{std::nullopt, std::nullopt, 150ms});
    EXPECT_EQ(runTask(nextOf(reply.get())), std::optional<QByteArray>("first"));
    const auto failure = failureOf(nextOf(reply.get()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::ReceiveTimeout);
}

TEST_F(HttpReplyStreamTest, AHeadThatNeverComesIsAReceiveTimeOut) {
    gateway.on(QStringLiteral("/s"), RestReply().stalled());
    const auto failure = failureOf(HttpTransfer::open(&manager, &Clock::system(), post(QStringLiteral("/s")),
                                                      TransferTimeouts{1000ms, std::nullopt, 150ms}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::ReceiveTimeout);
}

TEST_F(HttpReplyStreamTest, UnfinishedExchangesAreCountedAndCancelledOnRequest) {
    gateway.on(QStringLiteral("/slow"), RestReply().stalled());
    gateway.on(QStringLiteral("/quick"), RestReply::json(200, Json::object()));
    EXPECT_EQ(
        runTask(HttpTransfer::run(&manager, &Clock::system(), post(QStringLiteral("/quick")), {}, kBodyLimit))
            .statusCode,
        200);
    const int before = HttpTransfer::unfinished();

    std::optional<DioException> failure;
    bool ended = false;
    auto waiter = [](QNetworkAccessManager* manager, RequestOptions request, std::optional<DioException>* failure,
                     bool* ended) -> QCoro::Task<> {
        try {
            co_await HttpTransfer::run(manager, &Clock::system(), std::move(request), {}, kBodyLimit);
        } catch (const DioException& error) {
            *failure = error;
        }
        *ended = true;
    }(&manager, post(QStringLiteral("/slow")), &failure, &ended);
    ASSERT_TRUE(test::waitUntil([&] { return gateway.requests().size() == 2; }, 5000));
    EXPECT_EQ(HttpTransfer::unfinished(), before + 1);

    HttpTransfer::abortUnfinished();
    // The waiter has resumed inside the call, with the cancellation.
    EXPECT_TRUE(ended);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::Cancel);
    EXPECT_EQ(HttpTransfer::unfinished(), before);
    runTask(std::move(waiter));
}

TEST_F(HttpReplyStreamTest, ADroppedConnectionFailsTheRead) {
    // The head promises more than comes before the connection drops.
    gateway.on(
        QStringLiteral("/s"),
        RestReply::streamed(200, {"part"}, 10).withHeader("Content-Length", "100").droppingAfterBody());
    const auto reply = open(QStringLiteral("/s"));
    const auto failure = failureOf(readPieces(reply.get()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::ConnectionError);
}

TEST_F(HttpReplyStreamTest, ARefusedConnectionFailsTheOpen) {
    quint16 port = 0;
    {
        RestGateway gone;
        port = gone.port();
    }
    RequestOptions request = post(QStringLiteral("/s"));
    request.uri = QUrl(QStringLiteral("http://127.0.0.1:%1/s").arg(port));
    const auto failure = failureOf(HttpTransfer::open(&manager, &Clock::system(), request, {}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::ConnectionError);
}

TEST_F(HttpReplyStreamTest, CredentialsNeverFollowARedirectToAnotherHost) {
    RestGateway foreign;
    foreign.on(QStringLiteral("/landing"), RestReply::json(200, Json::object()));
    const QByteArray target = foreign.url(QStringLiteral("/landing")).toString().toUtf8();
    for (const char* header : {"Authorization", "x-api-key"}) {
        gateway.on(QStringLiteral("/s"), RestReply::raw(307, QByteArray()).withHeader("Location", target));
        const auto reply = open(QStringLiteral("/s"), {}, HttpHeaders{{header, "secret-key"}});
        EXPECT_EQ(reply->statusCode(), 307) << header;
        EXPECT_FALSE(reply->isSuccess());
        EXPECT_TRUE(foreign.requests().isEmpty()) << header;
    }
}

TEST_F(HttpReplyStreamTest, DestroyingTheReplyEndsTheExchange) {
    gateway.on(QStringLiteral("/s"), RestReply::streamed(200, {"x"}, 0).stallingAfterBody());
    auto reply = open(QStringLiteral("/s"));
    reply.reset();
    // The server sees its client go: the connection closes without waiting for any time-out.
    EXPECT_TRUE(test::waitUntil([&] { return gateway.server().connectionCount() == 0; }, 2000));
}

}  // namespace
}  // namespace qd::framework
