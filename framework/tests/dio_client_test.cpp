#include "framework/data/network/dio_client.h"
#include "framework/config/endpoints.h"
#include "framework/core/application.h"
#include "framework/core/log_info.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/crv_dio_exception.h"
#include "framework/data/network/dio_error_util.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/token_refresher.h"
#include "framework/data/network/token_source.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace qd::framework {
namespace {

using namespace std::chrono_literals;
using test::HttpRequest;
using test::RestGateway;
using test::RestReply;
using test::runTask;
using test::waitUntil;

const QString kOldToken = QStringLiteral("old-token-5f1c");
const QString kNewToken = QStringLiteral("new-token-9a2e");

QCoro::Task<std::optional<QString>> readyToken(std::optional<QString> token) {
    co_return token;
}

QCoro::Task<bool> readyBool(bool value) {
    co_return value;
}

class FakeTokens : public TokenSource {
public:
    std::optional<QString> token;

    QCoro::Task<std::optional<QString>> authToken() override { return readyToken(token); }
    QCoro::Task<bool> saveAuthToken(QString value) override {
        token = std::move(value);
        return readyBool(true);
    }
};

class RecordingAppLog : public AppLogSink {
public:
    QStringList lines;
    void appendLog(const QString& line) override { lines << line; }
};

// Holds coroutines until the test opens it.
class Latch {
public:
    class Awaiter {
    public:
        explicit Awaiter(Latch* latch) : latch_(latch) {}
        bool await_ready() const noexcept { return latch_->open_; }
        void await_suspend(std::coroutine_handle<> handle) { latch_->waiting_.push_back(handle); }
        void await_resume() const noexcept {}

    private:
        Latch* latch_;
    };

    Awaiter wait() { return Awaiter(this); }
    void open() {
        open_ = true;
        auto waiting = std::move(waiting_);
        for (auto handle : waiting) {
            handle.resume();
        }
    }

private:
    bool open_ = false;
    std::vector<std::coroutine_handle<>> waiting_;
};

// Refreshes through the gateway's refresh address and stores the token it gets; optionally holds
// each refresh until the test opens the latch.
class GatewayRefresher : public TokenRefresher {
public:
    GatewayRefresher(std::shared_ptr<DioClient> dio, std::shared_ptr<FakeTokens> tokens)
        : dio_(std::move(dio)), tokens_(std::move(tokens)) {}

    int started = 0;
    Latch latch;
    bool hold = false;

    QCoro::Task<QString> refreshToken() override {
        ++started;
        return run(dio_, tokens_, hold ? &latch : nullptr);
    }

private:
    static QCoro::Task<QString> run(std::shared_ptr<DioClient> dio, std::shared_ptr<FakeTokens> tokens,
                                    Latch* latch) {
        if (latch) {
            co_await latch->wait();
        }
        const Json body = co_await dio->post(Endpoints::refreshToken.url(), Json::object());
        QString token = toQString(body.at("data").get<std::string>());
        tokens->token = token;
        co_return token;
    }

    std::shared_ptr<DioClient> dio_;
    std::shared_ptr<FakeTokens> tokens_;
};

// Records the events this layer emits.
class EventRecorder : public test::EventRecorder {
public:
    EventRecorder()
        : test::EventRecorder({QStringLiteral("networkError"), QStringLiteral("tokenExpired"),
                               QStringLiteral("sendLog"), QStringLiteral("routerGo")}) {}

    QStringList networkErrors() const {
        QStringList out;
        for (const QVariant& argument : arguments(QStringLiteral("networkError"))) {
            out << (argument.isValid() ? argument.toString() : QStringLiteral("<none>"));
        }
        return out;
    }
    QStringList logContents() const {
        QStringList out;
        for (const QVariant& argument : arguments(QStringLiteral("sendLog"))) {
            out << argument.value<LogInfo>().content;
        }
        return out;
    }
};

class BaseAddresses {
public:
    BaseAddresses(const QString& rest, const QString& upload)
        : savedRest_(Endpoints::baseUrl), savedUpload_(Endpoints::uploadUrl) {
        Endpoints::baseUrl = rest;
        Endpoints::uploadUrl = upload;
    }
    ~BaseAddresses() {
        Endpoints::baseUrl = savedRest_;
        Endpoints::uploadUrl = savedUpload_;
    }

private:
    QString savedRest_;
    QString savedUpload_;
};

template <class E, class T>
std::optional<E> failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& error) {
        return error;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "unexpected failure: " << error.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "the call succeeded";
    return std::nullopt;
}

class DioClientTest : public ::testing::Test {
protected:
    DioClientTest() {
        tokens->token = kOldToken;
        useClient(HttpClientSettings::defaults());
    }

    void useClient(HttpClientSettings settings) {
        http = NetworkModule::provideDio(tokens, appLog, settings);
        dio = std::make_shared<DioClient>(http);
        refresher = std::make_shared<GatewayRefresher>(dio, tokens);
        http->setTokenRefresher(refresher);
    }

    QString url(const QString& path) const { return gateway.url(path).toString(); }

    // Nothing this layer emits or logs may carry a session token.
    void expectNoTokenLeaked() const {
        QStringList texts = events.networkErrors() + events.logContents() + appLog->lines;
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains(kOldToken) || text.contains(kNewToken)) << text.toStdString();
        }
    }

    // A route that accepts only the new token and echoes the request body.
    void acceptOnlyNewToken(const QString& path) {
        gateway.on(path, RestReply::handler([](const HttpRequest& request) {
                       if (request.header("token") == kNewToken.toUtf8()) {
                           return RestReply::envelope(200, Json{{"echo", request.json()}});
                       }
                       return RestReply::envelope(401, std::nullopt, QStringLiteral("登录已过期"));
                   }));
    }

    int requestsWithToken(const QString& path, const QString& token) const {
        int count = 0;
        for (const HttpRequest& request : gateway.requests(path)) {
            count += request.header("token") == token.toUtf8() ? 1 : 0;
        }
        return count;
    }

    RestGateway gateway;
    BaseAddresses addresses{gateway.baseUrl(), gateway.baseUrl()};
    EventRecorder events;
    std::shared_ptr<FakeTokens> tokens = std::make_shared<FakeTokens>();
    std::shared_ptr<RecordingAppLog> appLog = std::make_shared<RecordingAppLog>();
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<DioClient> dio;
    std::shared_ptr<GatewayRefresher> refresher;
};

TEST_F(DioClientTest, SendsTheBackendHeadersOnEveryRequest) {
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json{{"ok", true}}));
    const Json body = runTask(dio->post(url(QStringLiteral("/user/a")), Json{{"k", 1}}));
    EXPECT_EQ(body, (Json{{"code", 200}, {"data", {{"ok", true}}}}));

    const HttpRequest request = gateway.requests(QStringLiteral("/user/a")).value(0);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("dataType"), "json");
    EXPECT_EQ(request.header("token"), kOldToken.toUtf8());
    EXPECT_EQ(request.body, R"({"k":1})");
}

TEST_F(DioClientTest, KeepsTheCallersOwnContentTypeAndSendsTextAsItIs) {
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json("fine")));
    CallOptions options;
    options.headers.set("Content-Type", "text/plain");
    runTask(dio->post(url(QStringLiteral("/user/a")), QStringLiteral("oss://bucket/文件.wav"), options));

    const HttpRequest request = gateway.requests(QStringLiteral("/user/a")).value(0);
    EXPECT_EQ(request.header("Content-Type"), "text/plain");
    EXPECT_EQ(QString::fromUtf8(request.body), QStringLiteral("oss://bucket/文件.wav"));
}

TEST_F(DioClientTest, StoredTokenDecidesTheTokenHeader) {
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json(1)));

    tokens->token = QString();
    runTask(dio->get(url(QStringLiteral("/user/a"))));
    tokens->token.reset();
    runTask(dio->get(url(QStringLiteral("/user/a"))));

    const QList<HttpRequest> requests = gateway.requests(QStringLiteral("/user/a"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].hasHeader("token")) << "an empty stored token is sent empty";
    EXPECT_EQ(requests[0].header("token"), QByteArray());
    EXPECT_FALSE(requests[1].hasHeader("token")) << "no stored token, no header";
}

TEST_F(DioClientTest, TokenGoesOnlyToTheBackendHosts) {
    RestGateway foreign;
    RestGateway upload;
    const BaseAddresses withUpload(gateway.baseUrl(), upload.baseUrl());
    foreign.on(QStringLiteral("/file.bin"), RestReply::envelope(200, Json(1)));
    upload.on(QStringLiteral("/workbench/uploadSubjectAudio"), RestReply::envelope(200, Json(1)));
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json(1)));

    runTask(dio->get(foreign.url(QStringLiteral("/file.bin")).toString()));
    runTask(dio->post(ResearchEndpoints::uploadSubjectAudio.url(), Json::object()));
    runTask(dio->post(url(QStringLiteral("/user/a")), Json::object()));

    EXPECT_FALSE(foreign.requests(QStringLiteral("/file.bin")).value(0).hasHeader("token"));
    EXPECT_EQ(upload.requests(QStringLiteral("/workbench/uploadSubjectAudio")).value(0).header("token"),
              kOldToken.toUtf8());
    EXPECT_EQ(gateway.requests(QStringLiteral("/user/a")).value(0).header("token"), kOldToken.toUtf8());
}

TEST_F(DioClientTest, TokenNeverFollowsARedirectToAnotherHost) {
    RestGateway foreign;
    foreign.on(QStringLiteral("/landing"), RestReply::envelope(200, Json(1)));
    gateway.on(QStringLiteral("/user/a"),
               RestReply::raw(302, QByteArray())
                   .withHeader("Location", foreign.url(QStringLiteral("/landing")).toString().toUtf8()));

    const auto failure = failureOf<DioException>(dio->get(url(QStringLiteral("/user/a"))));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::BadResponse);
    EXPECT_EQ(foreign.requests().size(), 0);
}

TEST_F(DioClientTest, RelativePathsFollowTheSyncedBaseAddress) {
    RestGateway other;
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json("first")));
    other.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json("second")));

    EXPECT_EQ(runTask(dio->get(QStringLiteral("/user/a"))).at("data"), "first");
    const BaseAddresses moved(other.baseUrl(), other.baseUrl());
    NetworkModule::syncDioBaseUrl(*http);
    EXPECT_EQ(runTask(dio->get(QStringLiteral("user/a"))).at("data"), "second");
}

// --- Reply envelope -------------------------------------------------------------------------

struct EnvelopeCase {
    const char* name = "";
    RestReply reply = {};
    std::optional<Json> returned = std::nullopt;  // none: the call fails
    QString failureText = {};                     // text form of the CrvDioException
    QStringList networkErrors = {};               // "<none>": emitted without argument
    QStringList logs = {};                        // "sendLog" contents
    QString appLogLine = {};                      // the reply's error line, when one is due
};

void PrintTo(const EnvelopeCase& c, std::ostream* out) {
    *out << c.name;
}

class DioClientEnvelope : public DioClientTest, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(DioClientEnvelope, ChecksTheReply) {
    const EnvelopeCase& c = GetParam();
    gateway.on(QStringLiteral("/user/a"), c.reply);
    const QString target = url(QStringLiteral("/user/a"));

    if (c.returned) {
        EXPECT_EQ(runTask(dio->post(target, Json::object())), *c.returned);
    } else {
        const auto failure = failureOf<CrvDioException>(dio->post(target, Json::object()));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message(), c.failureText);
        EXPECT_EQ(failure->type(), DioExceptionType::Unknown);
        EXPECT_FALSE(failure->statusCode());
    }
    EXPECT_EQ(events.networkErrors(), c.networkErrors);
    EXPECT_EQ(events.logContents(), c.logs);
    EXPECT_EQ(events.count(QStringLiteral("tokenExpired")), 0);
    EXPECT_EQ(appLog->lines, c.appLogLine.isEmpty() ? QStringList() : QStringList{c.appLogLine.arg(target)});
}

INSTANTIATE_TEST_SUITE_P(
    Table, DioClientEnvelope,
    ::testing::Values(
        EnvelopeCase{.name = "Code200WithData",
                     .reply = RestReply::envelope(200, Json{{"id", 3}}),
                     .returned = Json{{"code", 200}, {"data", {{"id", 3}}}}},
        EnvelopeCase{.name = "Code200WithFalseData",
                     .reply = RestReply::envelope(200, Json(false)),
                     .returned = Json{{"code", 200}, {"data", false}}},
        EnvelopeCase{.name = "Code200WithNullData",
                     .reply = RestReply::envelope(200, Json()),
                     .failureText = QStringLiteral("data is null"),
                     .networkErrors = {QStringLiteral("data is null")},
                     .logs = {QStringLiteral("数据异常：data is null")}},
        EnvelopeCase{.name = "Code200WithoutData",
                     .reply = RestReply::envelope(200),
                     .failureText = QStringLiteral("data is null"),
                     .networkErrors = {QStringLiteral("data is null")},
                     .logs = {QStringLiteral("数据异常：data is null")}},
        EnvelopeCase{.name = "Code406IsSilent",
                     .reply = RestReply::envelope(406, std::nullopt, QStringLiteral("版本过低")),
                     .failureText = QStringLiteral("版本过低"),
                     .appLogLine = QStringLiteral("http_err_code: 406, 版本过低 %1")},
        EnvelopeCase{.name = "Code500WithoutErrorMsg",
                     .reply = RestReply::envelope(500),
                     .failureText = QStringLiteral("请求失败,权限不足~"),
                     .networkErrors = {QStringLiteral("<none>")},
                     .logs = {QStringLiteral("网络异常：null")},
                     .appLogLine = QStringLiteral("http_err_code: 500, null %1")},
        EnvelopeCase{.name = "Code500WithErrorMsg",
                     .reply = RestReply::envelope(500, std::nullopt, QStringLiteral("服务器开小差")),
                     .failureText = QStringLiteral("服务器开小差"),
                     .networkErrors = {QStringLiteral("服务器开小差")},
                     .logs = {QStringLiteral("网络异常：服务器开小差")},
                     .appLogLine = QStringLiteral("http_err_code: 500, 服务器开小差 %1")},
        EnvelopeCase{.name = "MissingCode",
                     .reply = RestReply::json(200, Json{{"errorMsg", "坏了"}}),
                     .failureText = QStringLiteral("坏了"),
                     .networkErrors = {QStringLiteral("坏了")},
                     .logs = {QStringLiteral("网络异常：坏了")},
                     .appLogLine = QStringLiteral("http_err_code: null, 坏了 %1")},
        EnvelopeCase{.name = "ListPassesThrough",
                     .reply = RestReply::json(200, Json::array({1, 2, 3})),
                     .returned = Json::array({1, 2, 3})},
        EnvelopeCase{.name = "TextPassesThrough",
                     .reply = RestReply::raw(200, "plain words"),
                     .returned = Json("plain words")},
        EnvelopeCase{.name = "EmptyTextPassesWithAWarning",
                     .reply = RestReply::raw(200, QByteArray()),
                     .returned = Json(""),
                     .logs = {QStringLiteral("http resp is empty")}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Transport failures ---------------------------------------------------------------------

struct StatusCase {
    const char* name;
    int status;
    QString text;
};

class DioClientBadStatus : public DioClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(DioClientBadStatus, ShowsTheStatusText) {
    const StatusCase& c = GetParam();
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json(1)).withStatus(c.status));

    const auto failure = failureOf<DioException>(dio->get(url(QStringLiteral("/user/a"))));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::BadResponse);
    EXPECT_EQ(failure->statusCode(), c.status);
    EXPECT_EQ(events.networkErrors(), QStringList{c.text});
    ASSERT_EQ(events.logContents().size(), 1);
    EXPECT_EQ(events.logContents()[0], c.text + u' ' + failure->message());
    EXPECT_EQ(DioErrorUtil::handleError(*failure),
              QStringLiteral("Received invalid status code: %1").arg(c.status));
}

INSTANTIATE_TEST_SUITE_P(Table, DioClientBadStatus,
                         ::testing::Values(StatusCase{"ServiceUnavailable503", 503,
                                                      QStringLiteral("服务暂不可用，请稍后再试")},
                                           StatusCase{"BadGateway502", 502, QStringLiteral("服务异常")},
                                           StatusCase{"NotFound404", 404, QStringLiteral("服务异常")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DioClientTest, LostConnectionFailsWithoutShowingAnything) {
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json(1)).dropped());

    const auto failure = failureOf<DioException>(dio->post(url(QStringLiteral("/user/a")), Json::object()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::ConnectionError);
    EXPECT_EQ(events.count(QStringLiteral("networkError")), 0);
    EXPECT_EQ(events.count(QStringLiteral("sendLog")), 0);
    EXPECT_EQ(DioErrorUtil::handleError(*failure), QStringLiteral("Connection Error"));
}

// Held as text, a reply nested past the depth limit would pass as an answer; deeper still, copying
// it would overflow the stack. It fails like a broken reply.
TEST_F(DioClientTest, AReplyNestedTooDeepIsANetworkError) {
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    gateway.on(QStringLiteral("/user/a"),
               RestReply::raw(200, QByteArray::fromStdString(R"({"code":200,"data":{"value":)" + deep + "}}"),
                              "application/json"));

    const auto failure = failureOf<DioException>(dio->post(url(QStringLiteral("/user/a")), Json::object()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::Unknown);
    EXPECT_EQ(events.networkErrors(), QStringList{QStringLiteral("网络异常,请稍后重试")});
}

// Replies of a megabyte and more are parsed on the thread pool; what the caller gets, and how a
// broken reply fails, stays the same as for a small one.
TEST_F(DioClientTest, ALargeReplyIsParsedAwayFromTheUiThreadWithTheSameOutcome) {
    Json rows = Json::array();
    for (int i = 0; i < 40000; ++i) {
        rows.push_back({{"id", i}, {"name", "受试者 " + std::to_string(i)}, {"score", i * 0.5}});
    }
    const Json data = {{"rows", rows}};
    gateway.on(QStringLiteral("/user/large"), RestReply::envelope(200, data));
    const std::string padding(std::size_t(1) << 20, 'x');
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    gateway.on(QStringLiteral("/user/deep"),
               RestReply::raw(200,
                              QByteArray::fromStdString(R"({"pad":")" + padding +
                                                        R"(","code":200,"data":{"value":)" + deep + "}}"),
                              "application/json"));

    const Json body = runTask(dio->post(url(QStringLiteral("/user/large")), Json::object()));
    ASSERT_GE(gateway.requests(QStringLiteral("/user/large")).size(), 1);
    EXPECT_EQ(body.at("data"), data);

    const auto failure = failureOf<DioException>(dio->post(url(QStringLiteral("/user/deep")), Json::object()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::Unknown);
    EXPECT_EQ(events.networkErrors(), QStringList{QStringLiteral("网络异常,请稍后重试")});
}

TEST_F(DioClientTest, StalledReplyHitsTheReceiveTimeOut) {
    HttpClientSettings settings = HttpClientSettings::defaults();
    settings.receiveTimeout = 200ms;
    useClient(settings);
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json(1)).stalled());
    const QString target = url(QStringLiteral("/user/a"));

    const auto failure = failureOf<DioException>(dio->post(target, Json{{"password", "pw"}}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::ReceiveTimeout);
    EXPECT_EQ(events.networkErrors(), QStringList{QStringLiteral("接收超时")});
    const QString line =
        QStringLiteral("接收超时: POST ") + target + QStringLiteral(", ") + failure->message();
    EXPECT_EQ(appLog->lines, QStringList{line});
    EXPECT_EQ(events.logContents(), QStringList{line});
    EXPECT_FALSE(line.contains(QStringLiteral("pw\"")));
    EXPECT_EQ(DioErrorUtil::handleError(*failure),
              QStringLiteral("Receive timeout in connection with API server"));
    expectNoTokenLeaked();
}

TEST_F(DioClientTest, PerCallReceiveTimeOutOverridesTheClients) {
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json(1)).stalled());
    CallOptions options;
    options.receiveTimeout = 150ms;

    const auto failure =
        failureOf<DioException>(dio->post(url(QStringLiteral("/user/a")), Json::object(), options));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::ReceiveTimeout);
}

// Once the request is out, waiting for the reply is the receive limit's business, not the connect
// limit's, whatever the method.
TEST_F(DioClientTest, WaitingForTheReplyIsAReceiveTimeOutNotAConnectTimeOut) {
    HttpClientSettings settings = HttpClientSettings::defaults();
    settings.connectTimeout = 100ms;
    settings.receiveTimeout = 700ms;
    useClient(settings);
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(200, Json(1)).stalled());
    gateway.on(QStringLiteral("/user/b"), RestReply::envelope(200, Json(1)).delayed(200));

    const auto get = failureOf<DioException>(dio->get(url(QStringLiteral("/user/a"))));
    const auto post = failureOf<DioException>(dio->post(url(QStringLiteral("/user/a")), Json::object()));
    ASSERT_TRUE(get && post);
    EXPECT_EQ(get->type(), DioExceptionType::ReceiveTimeout);
    EXPECT_EQ(post->type(), DioExceptionType::ReceiveTimeout);
    EXPECT_EQ(runTask(dio->get(url(QStringLiteral("/user/b")))).at("data"), 1);
}

TEST(DioErrorUtil, DescribesEveryKind) {
    const RequestSummary request{"GET", QUrl(QStringLiteral("http://127.0.0.1/x")), QStringLiteral("/x")};
    const std::pair<DioExceptionType, const char*> table[] = {
        {DioExceptionType::ConnectionTimeout, "Connection timeout with API server"},
        {DioExceptionType::SendTimeout, "Send timeout in connection with API server"},
        {DioExceptionType::ReceiveTimeout, "Receive timeout in connection with API server"},
        {DioExceptionType::BadCertificate, "Invalid certificate"},
        {DioExceptionType::BadResponse, "Received invalid status code: null"},
        {DioExceptionType::Cancel, "Request to API server was cancelled"},
        {DioExceptionType::ConnectionError, "Connection Error"},
        {DioExceptionType::Unknown, "Connection to API server failed due to internet connection"},
        {DioExceptionType::TransformTimeout, "Transform timeout in connection with API server"},
    };
    for (const auto& [type, text] : table) {
        EXPECT_EQ(DioErrorUtil::handleError(DioException(type, request, QStringLiteral("m"))),
                  QLatin1String(text));
    }
}

// --- Expired session ------------------------------------------------------------------------

TEST_F(DioClientTest, ThreeConcurrent401sRefreshOnce) {
    gateway.on(QStringLiteral("/auth/refreshToken"), RestReply::envelope(200, Json(kNewToken.toStdString())));
    acceptOnlyNewToken(QStringLiteral("/user/a"));
    refresher->hold = true;

    std::vector<QCoro::Task<Json>> calls;
    for (int i = 0; i < 3; ++i) {
        calls.push_back(dio->post(url(QStringLiteral("/user/a")), Json{{"call", i}}));
    }
    ASSERT_TRUE(waitUntil([&] { return http->refreshGate().waiterCount() == 2; }, 5000));
    EXPECT_EQ(refresher->started, 1);
    refresher->latch.open();

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runTask(calls[std::size_t(i)]).at("data"), (Json{{"echo", {{"call", i}}}}));
    }
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/refreshToken")), 1);
    EXPECT_EQ(requestsWithToken(QStringLiteral("/user/a"), kOldToken), 3);
    EXPECT_EQ(requestsWithToken(QStringLiteral("/user/a"), kNewToken), 3);
    EXPECT_FALSE(http->refreshGate().isRefreshing());
    EXPECT_EQ(events.count(QStringLiteral("tokenExpired")), 0);
    expectNoTokenLeaked();
}

TEST_F(DioClientTest, HundredConcurrent401sSendOneRefreshRequest) {
    gateway.on(QStringLiteral("/auth/refreshToken"), RestReply::envelope(200, Json(kNewToken.toStdString())));
    acceptOnlyNewToken(QStringLiteral("/user/a"));
    refresher->hold = true;

    std::vector<QCoro::Task<Json>> calls;
    for (int i = 0; i < 100; ++i) {
        calls.push_back(dio->post(url(QStringLiteral("/user/a")), Json{{"call", i}}));
    }
    ASSERT_TRUE(waitUntil([&] { return http->refreshGate().waiterCount() == 99; }, 10000));
    refresher->latch.open();

    int succeeded = 0;
    for (auto& call : calls) {
        succeeded += runTask(call).at("code") == 200 ? 1 : 0;
    }
    EXPECT_EQ(succeeded, 100);
    EXPECT_EQ(refresher->started, 1);
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/refreshToken")), 1);
    EXPECT_EQ(requestsWithToken(QStringLiteral("/user/a"), kNewToken), 100);
}

TEST_F(DioClientTest, RepeatedCallAnswering401AgainGivesUp) {
    gateway.on(QStringLiteral("/auth/refreshToken"), RestReply::envelope(200, Json(kNewToken.toStdString())));
    gateway.on(QStringLiteral("/user/a"),
               RestReply::envelope(401, std::nullopt, QStringLiteral("登录已过期")));

    const auto failure =
        failureOf<CrvDioException>(dio->post(url(QStringLiteral("/user/a")), Json::object()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), QStringLiteral("重试请求失败"));
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/refreshToken")), 1);
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/user/a")), 2);
    EXPECT_EQ(events.count(QStringLiteral("tokenExpired")), 1);
    EXPECT_EQ(events.logContents(), QStringList{QStringLiteral("刷新Token后仍鉴权失败，需重新登录")});
    EXPECT_EQ(events.arguments(QStringLiteral("sendLog")).value(0).value<LogInfo>().event, SlsEvent::Auth);
    expectNoTokenLeaked();
}

TEST_F(DioClientTest, RefreshAnswering401ExpiresEveryWaitingCall) {
    gateway.on(QStringLiteral("/auth/refreshToken"),
               RestReply::envelope(401, std::nullopt, QStringLiteral("无效")));
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(401));
    refresher->hold = true;

    auto first = dio->post(url(QStringLiteral("/user/a")), Json::object());
    auto second = dio->post(url(QStringLiteral("/user/a")), Json::object());
    ASSERT_TRUE(waitUntil([&] { return http->refreshGate().waiterCount() == 1; }, 5000));
    refresher->latch.open();

    const auto firstFailure = failureOf<CrvDioException>(std::move(first));
    const auto secondFailure = failureOf<CrvDioException>(std::move(second));
    ASSERT_TRUE(firstFailure && secondFailure);
    EXPECT_EQ(firstFailure->message(), QStringLiteral("鉴权失败"));
    EXPECT_EQ(secondFailure->message(), QStringLiteral("鉴权失败"));
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/refreshToken")), 1);
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/user/a")), 2) << "nothing is repeated";
    // Once for the refresh request, once for each call that asked for it.
    EXPECT_EQ(events.count(QStringLiteral("tokenExpired")), 3);
    EXPECT_EQ(events.logContents(), (QStringList{QStringLiteral("刷新Token后仍鉴权失败，需重新登录"),
                                                 QStringLiteral("鉴权失败"), QStringLiteral("鉴权失败")}));
}

TEST_F(DioClientTest, EmptyRefreshedTokenCountsAsNone) {
    gateway.on(QStringLiteral("/auth/refreshToken"), RestReply::envelope(200, Json("")));
    gateway.on(QStringLiteral("/user/a"),
               RestReply::envelope(401, std::nullopt, QStringLiteral("登录已过期")));

    const auto failure =
        failureOf<CrvDioException>(dio->post(url(QStringLiteral("/user/a")), Json::object()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), QStringLiteral("登录已过期"));
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/user/a")), 1);
    EXPECT_EQ(events.count(QStringLiteral("tokenExpired")), 1);
    EXPECT_EQ(events.logContents(), QStringList{QStringLiteral("鉴权失败")});
}

TEST_F(DioClientTest, Late401StartsAFreshRefresh) {
    gateway.onSequence(QStringLiteral("/auth/refreshToken"),
                       {RestReply::envelope(200, Json(kNewToken.toStdString())),
                        RestReply::envelope(200, Json("newer-token"))});
    gateway.onSequence(QStringLiteral("/user/a"),
                       {RestReply::envelope(401), RestReply::envelope(200, Json(1)), RestReply::envelope(401),
                        RestReply::envelope(200, Json(2))});

    EXPECT_EQ(runTask(dio->get(url(QStringLiteral("/user/a")))).at("data"), 1);
    EXPECT_EQ(runTask(dio->get(url(QStringLiteral("/user/a")))).at("data"), 2);
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/refreshToken")), 2);
    EXPECT_EQ(tokens->token, QStringLiteral("newer-token"));
}

TEST_F(DioClientTest, WithoutARefresherA401ExpiresTheSession) {
    http->setTokenRefresher({});
    gateway.on(QStringLiteral("/user/a"), RestReply::envelope(401));

    const auto failure = failureOf<CrvDioException>(dio->get(url(QStringLiteral("/user/a"))));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), QStringLiteral("鉴权失败"));
    EXPECT_EQ(events.count(QStringLiteral("tokenExpired")), 1);
}

// --- Upload and download --------------------------------------------------------------------

TEST_F(DioClientTest, UploadSendsTheFourPartsInOrder) {
    QTemporaryDir dir;
    // A path written with backslashes: on this system they are part of the file's name.
    const QString filePath = dir.path() + QStringLiteral("/records\\2024\\take 1.wav");
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF-data");
    file.close();
    gateway.on(QStringLiteral("/workbench/uploadSubjectAudio"), RestReply::envelope(200, Json{{"url", "u"}}));

    QList<std::pair<qint64, qint64>> progress;
    const Json body = runTask(dio->upload(
        ResearchEndpoints::uploadSubjectAudio.url(),
        [&](qint64 sent, qint64 total) {
            progress.append({sent, total});
        },
        filePath));
    EXPECT_EQ(body.at("data"), (Json{{"url", "u"}}));

    const HttpRequest request = gateway.requests(QStringLiteral("/workbench/uploadSubjectAudio")).value(0);
    EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(request.header("token"), kOldToken.toUtf8());
    const auto parts = request.multipartParts();
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0].name, QStringLiteral("file"));
    EXPECT_EQ(parts[0].fileName, QStringLiteral("take 1.wav"));
    EXPECT_EQ(parts[0].body, "RIFF-data");
    EXPECT_EQ(parts[1].name, QStringLiteral("fileName"));
    EXPECT_EQ(QString::fromUtf8(parts[1].body), QStringLiteral("take 1.wav"));
    // The local folder never leaves the machine: "path" holds the base name too.
    EXPECT_EQ(parts[2].name, QStringLiteral("path"));
    EXPECT_EQ(QString::fromUtf8(parts[2].body), QStringLiteral("take 1.wav"));
    for (const auto& part : parts) {
        EXPECT_FALSE(part.body.contains(QFileInfo(filePath).absolutePath().toUtf8()));
    }
    EXPECT_EQ(parts[3].name, QStringLiteral("Content-Type"));
    EXPECT_EQ(parts[3].body, "multipart/form-data");
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().first, progress.last().second);
}

TEST_F(DioClientTest, UploadRepeatedAfterARefreshSendsTheFileAgain) {
    QTemporaryDir dir;
    const QString filePath = dir.filePath(QStringLiteral("p.jpg"));
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("JPEG");
    file.close();
    gateway.on(QStringLiteral("/auth/refreshToken"), RestReply::envelope(200, Json(kNewToken.toStdString())));
    gateway.on(
        QStringLiteral("/workbench/uploadSubjectPicture"), RestReply::handler([](const HttpRequest& request) {
            if (request.header("token") != kNewToken.toUtf8()) {
                return RestReply::envelope(401);
            }
            return RestReply::envelope(200, Json(request.multipartParts().value(0).body.toStdString()));
        }));

    const Json body = runTask(dio->upload(ResearchEndpoints::uploadSubjectPicture.url(), {}, filePath));
    EXPECT_EQ(body.at("data"), "JPEG");
}

TEST_F(DioClientTest, DownloadWritesTheWholeReply) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("signal.bin"));
    gateway.on(QStringLiteral("/files/signal.bin"),
               RestReply::streamed(200, {QByteArray("abc"), QByteArray("defg")}, 5));

    qint64 received = 0;
    runTask(dio->download(
        url(QStringLiteral("/files/signal.bin")), [&](qint64 done, qint64) { received = done; }, target));

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "abcdefg");
    EXPECT_EQ(received, 7);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("signal.bin")});
}

struct DownloadFailureCase {
    const char* name;
    RestReply reply;
    DioExceptionType type;
};

class DioClientDownloadFailure : public DioClientTest,
                                 public ::testing::WithParamInterface<DownloadFailureCase> {};

TEST_P(DioClientDownloadFailure, LeavesThePreviousFileAndNoPartialOne) {
    HttpClientSettings settings = HttpClientSettings::defaults();
    settings.receiveTimeout = 200ms;
    useClient(settings);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("signal.bin"));
    {
        QFile previous(target);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
    }
    gateway.on(QStringLiteral("/files/signal.bin"), GetParam().reply);

    const auto failure =
        failureOf<DioException>(dio->download(url(QStringLiteral("/files/signal.bin")), {}, target));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), GetParam().type);

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "previous");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("signal.bin")});
}

INSTANTIATE_TEST_SUITE_P(
    Table, DioClientDownloadFailure,
    ::testing::Values(DownloadFailureCase{"ServerError", RestReply::raw(500, "partial body"),
                                          DioExceptionType::BadResponse},
                      DownloadFailureCase{"Dropped", RestReply::file("never sent").dropped(),
                                          DioExceptionType::ConnectionError},
                      DownloadFailureCase{
                          "StalledMidway",
                          RestReply::streamed(200, {QByteArray("abc"), QByteArray("def")}, 5000),
                          DioExceptionType::ReceiveTimeout}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DioClientTest, UploadOfAMissingFileFailsBeforeSending) {
    QTemporaryDir dir;
    const auto failure = failureOf<IoError>(dio->upload(ResearchEndpoints::uploadSubjectAudio.url(), {},
                                                        dir.filePath(QStringLiteral("gone.wav"))));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path(), dir.filePath(QStringLiteral("gone.wav")));
    EXPECT_TRUE(gateway.requests().isEmpty());
}

TEST_F(DioClientTest, DownloadIntoAMissingFolderFailsBeforeSending) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("missing/signal.bin"));
    gateway.on(QStringLiteral("/files/signal.bin"), RestReply::file("abc"));

    EXPECT_TRUE(failureOf<IoError>(dio->download(url(QStringLiteral("/files/signal.bin")), {}, target)));
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/files/signal.bin")), 0);
}

}  // namespace
}  // namespace qd::framework
