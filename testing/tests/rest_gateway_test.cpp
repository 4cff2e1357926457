#include "testing/rest_gateway.h"

#include "testing/loopback_http_server.h"
#include "testing/tests/network_helpers.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QNetworkRequest>

#include <gtest/gtest.h>

namespace qd::test {
namespace {

using framework::Json;

class RestGatewayTest : public ::testing::Test {
protected:
    struct Result {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        int status = 0;  // 0: no HTTP reply
        QByteArray body;
        QByteArray contentType;
    };

    Result get(const QString& path) { return finish(client_->get(request(path))); }

    Result post(const QString& path, const QByteArray& body) {
        return finish(client_->post(request(path), body));
    }

    QNetworkRequest request(const QString& path) const {
        QNetworkRequest request(gateway_.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return request;
    }

    Result finish(QNetworkReply* reply) {
        std::unique_ptr<QNetworkReply> owned(reply);
        EXPECT_TRUE(waitForFinished(reply));
        Result result;
        result.error = reply->error();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.contentType = reply->rawHeader("Content-Type");
        return result;
    }

    RestGateway gateway_;
    std::unique_ptr<QNetworkAccessManager> client_ = makeLoopbackClient();
};

TEST_F(RestGatewayTest, BaseUrlEndsInApiPath) {
    EXPECT_EQ(gateway_.baseUrl(), QStringLiteral("http://127.0.0.1:%1/api/v1").arg(gateway_.port()));
    EXPECT_EQ(gateway_.url("/auth/login").toString(), gateway_.baseUrl() + "/auth/login");
}

struct EnvelopeCase {
    const char* name;
    RestReply reply;
    QByteArray expectedBody;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) {
    *os << c.name;
}

class RestGatewayEnvelope : public RestGatewayTest, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(RestGatewayEnvelope, IsSentAsJsonWithHttp200) {
    gateway_.on("/auth/login", GetParam().reply);
    const Result result = post("/auth/login", "{}");
    EXPECT_EQ(result.error, QNetworkReply::NoError);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.contentType, "application/json");
    EXPECT_EQ(result.body, GetParam().expectedBody);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestGatewayEnvelope,
    ::testing::Values(
        EnvelopeCase{"Data", RestReply::envelope(200, Json{{"token", "t-1"}, {"userId", 7}}),
                     R"({"code":200,"data":{"token":"t-1","userId":7}})"},
        EnvelopeCase{"ErrorMessageWithoutData",
                     RestReply::envelope(401, std::nullopt, QStringLiteral("登录已过期")),
                     R"({"code":401,"errorMsg":"登录已过期"})"},
        EnvelopeCase{"AllThreeKeysInOrder", RestReply::envelope(406, Json("x"), QStringLiteral("no")),
                     R"({"code":406,"errorMsg":"no","data":"x"})"},
        EnvelopeCase{"NullData", RestReply::envelope(200, Json(nullptr)), R"({"code":200,"data":null})"},
        EnvelopeCase{"NoDataNoMessage", RestReply::envelope(500), R"({"code":500})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestGatewayTest, SequenceAnswersInTurnAndRepeatsTheLast) {
    gateway_.onSequence("/user/info", {RestReply::envelope(401), RestReply::json(503, Json::object()),
                                       RestReply::envelope(200, Json("ok"))});
    EXPECT_EQ(get("/user/info").body, R"({"code":401})");
    EXPECT_EQ(get("/user/info").status, 503);
    EXPECT_EQ(get("/user/info").body, R"({"code":200,"data":"ok"})");
    EXPECT_EQ(get("/user/info").body, R"({"code":200,"data":"ok"})");
    EXPECT_EQ(gateway_.requestCount("/user/info"), 4);
}

TEST_F(RestGatewayTest, UnscriptedPathsAnswer404WithNoRouteEnvelope) {
    gateway_.on("/known", RestReply::envelope(200, Json(1)));
    const Result unscripted = get("/unknown");
    EXPECT_EQ(unscripted.status, 404);
    EXPECT_EQ(unscripted.body, R"({"code":404,"errorMsg":"no route"})");

    // Outside the base path nothing is routed, not even a path that is scripted inside it.
    std::unique_ptr<QNetworkReply> outside(client_->get(QNetworkRequest(QUrl(gateway_.origin() + "/known"))));
    ASSERT_TRUE(waitForFinished(outside.get()));
    EXPECT_EQ(outside->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    EXPECT_EQ(gateway_.requestCount("/known"), 1);  // the full path, not the routed one
    EXPECT_EQ(gateway_.requests().size(), 2);
}

TEST_F(RestGatewayTest, OutsideBaseRoutesServeOnlyTheirFullPath) {
    gateway_.onOutsideBase("GET", "/site/page.html", RestReply::raw(200, "<html></html>", "text/html"));
    gateway_.on("/site/page.html", RestReply::envelope(200, Json("inside")));

    std::unique_ptr<QNetworkReply> page(
        client_->get(QNetworkRequest(QUrl(gateway_.origin() + "/site/page.html"))));
    ASSERT_TRUE(waitForFinished(page.get()));
    EXPECT_EQ(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(page->readAll(), "<html></html>");

    // Under the base path the same path is an ordinary route, and removing it leaves the page.
    EXPECT_EQ(get("/site/page.html").body, R"({"code":200,"data":"inside"})");
    gateway_.removeRoutes("/site/page.html");
    EXPECT_EQ(get("/site/page.html").status, 404);
    std::unique_ptr<QNetworkReply> again(
        client_->get(QNetworkRequest(QUrl(gateway_.origin() + "/site/page.html"))));
    ASSERT_TRUE(waitForFinished(again.get()));
    EXPECT_EQ(again->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
}

struct RoutingCase {
    const char* name;
    QByteArray method;
    QString path;
    QByteArray expectedBody;
};

void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

class RestGatewayRouting : public RestGatewayTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(RestGatewayRouting, PicksTheMostSpecificRoute) {
    gateway_.on("/files/*", RestReply::raw(200, "any files"));
    gateway_.on("/files/img/*", RestReply::raw(200, "any images"));
    gateway_.on("/files/img/logo.png", RestReply::raw(200, "the logo"));
    gateway_.on("DELETE", "/files/*", RestReply::raw(200, "delete files"));
    gateway_.on("PUT", "/files/img/logo.png", RestReply::raw(200, "put logo"));
    const RoutingCase& c = GetParam();
    const Result result = finish(client_->sendCustomRequest(request(c.path), c.method));
    EXPECT_EQ(result.body, c.expectedBody);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestGatewayRouting,
    ::testing::Values(RoutingCase{"ExactBeatsPrefix", "GET", "/files/img/logo.png", "the logo"},
                      RoutingCase{"LongestPrefix", "GET", "/files/img/a/b.png", "any images"},
                      RoutingCase{"ShortPrefix", "GET", "/files/doc.txt", "any files"},
                      RoutingCase{"PrefixMatchesItsRoot", "GET", "/files", "any files"},
                      RoutingCase{"MethodRouteForItsMethod", "DELETE", "/files/doc.txt", "delete files"},
                      RoutingCase{"ExactMethodRoute", "PUT", "/files/img/logo.png", "put logo"},
                      RoutingCase{"PrefixIsSegmentWise", "GET", "/filesystem",
                                  R"({"code":404,"errorMsg":"no route"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestGatewayTest, DelayedReplyComesAfterTheDelay) {
    gateway_.on("/slow", RestReply::envelope(200, Json(true)).delayed(150));
    QElapsedTimer clock;
    clock.start();
    const Result result = get("/slow");
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_EQ(result.body, R"({"code":200,"data":true})");
}

TEST_F(RestGatewayTest, DroppedReplyIsANetworkErrorWithoutStatus) {
    gateway_.on("/drop", RestReply::envelope(200, Json(1)).dropped());
    const Result result = get("/drop");
    EXPECT_EQ(result.error, QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(result.status, 0);
}

TEST_F(RestGatewayTest, StalledReplyTimesOutOnTheClient) {
    gateway_.on("/stall", RestReply::envelope(200, Json(1)).stalled());
    QNetworkRequest stalled = request("/stall");
    stalled.setTransferTimeout(200);
    const Result result = finish(client_->get(stalled));
    EXPECT_EQ(result.error, QNetworkReply::OperationCanceledError);
    EXPECT_EQ(gateway_.requestCount("/stall"), 1);
    // The gateway lets go of the abandoned exchange.
    EXPECT_TRUE(waitUntil([&] { return gateway_.server().connectionCount() == 0; }, 5000));
}

TEST_F(RestGatewayTest, LargeFileDownloadArrivesWhole) {
    QByteArray file(5 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < file.size(); ++i) {
        file[i] = char((i * 7919) >> 3);
    }
    gateway_.on("/files/big.bin", RestReply::file(file));
    QNetworkReply* reply = client_->get(request("/files/big.bin"));
    qint64 announcedTotal = -1;
    QObject::connect(reply, &QNetworkReply::downloadProgress,
                     [&](qint64, qint64 total) { announcedTotal = total; });
    const Result result = finish(reply);
    EXPECT_EQ(result.error, QNetworkReply::NoError);
    EXPECT_EQ(result.contentType, "application/octet-stream");
    EXPECT_EQ(announcedTotal, file.size());
    EXPECT_TRUE(result.body == file);
}

TEST_F(RestGatewayTest, KeepAliveServesTwoRequestsOnOneConnection) {
    gateway_.on("/ping", RestReply::envelope(200, Json("pong")));
    EXPECT_EQ(get("/ping").status, 200);
    EXPECT_EQ(get("/ping").status, 200);
    const QList<HttpRequest> pings = gateway_.requests("/ping");
    ASSERT_EQ(pings.size(), 2);
    EXPECT_EQ(pings[0].connectionId, pings[1].connectionId);
    EXPECT_EQ(gateway_.server().acceptedConnectionCount(), 1u);
}

TEST_F(RestGatewayTest, MultipartUploadIsParsedIntoParts) {
    gateway_.on("POST", "/file/upload", RestReply::envelope(200, Json("https://files/x")));
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto addPart = [form](const QByteArray& disposition, const QByteArray& contentType,
                          const QByteArray& body) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", disposition);
        if (!contentType.isEmpty()) {
            part.setRawHeader("Content-Type", contentType);
        }
        part.setBody(body);
        form->append(part);
    };
    const QByteArray bytes("\x00\x01\r\n--binary\xff", 13);
    addPart(R"(form-data; name="file"; filename="scan.pdf")", "application/octet-stream", bytes);
    addPart(R"(form-data; name="fileName")", {}, "scan.pdf");
    addPart(R"(form-data; name="path")", {}, "C:\\docs\\scan.pdf");
    addPart(R"(form-data; name="Content-Type")", {}, "multipart/form-data");
    QNetworkReply* reply = client_->post(QNetworkRequest(gateway_.url("/file/upload")), form);
    form->setParent(reply);
    ASSERT_EQ(finish(reply).status, 200);

    ASSERT_EQ(gateway_.requestCount("/file/upload"), 1);
    const QList<MultipartPart> parts = gateway_.requests("/file/upload").first().multipartParts();
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0].name, "file");
    EXPECT_EQ(parts[0].fileName, "scan.pdf");
    EXPECT_EQ(parts[0].contentType, "application/octet-stream");
    EXPECT_EQ(parts[0].body, bytes);
    EXPECT_EQ(parts[1].name, "fileName");
    EXPECT_FALSE(parts[1].isFile());
    EXPECT_EQ(parts[1].body, "scan.pdf");
    EXPECT_EQ(parts[2].body, "C:\\docs\\scan.pdf");
    EXPECT_EQ(parts[3].name, "Content-Type");
    EXPECT_EQ(parts[3].body, "multipart/form-data");
}

TEST_F(RestGatewayTest, OversizedHeaderIsRejectedBeforeRouting) {
    gateway_.on("/auth/login", RestReply::envelope(200, Json(1)));
    QNetworkRequest big = request("/auth/login");
    big.setRawHeader("token", QByteArray(80 * 1024, 't'));
    const Result result = finish(client_->get(big));
    EXPECT_EQ(result.status, 431);
    EXPECT_TRUE(gateway_.requests().isEmpty());
}

TEST_F(RestGatewayTest, RequestLogKeepsMethodQueryHeadersAndJsonBody) {
    gateway_.on("/auth/refreshToken", RestReply::envelope(200, Json("new-token")));
    QNetworkRequest refresh = request("/auth/refreshToken?lang=zh_CN");
    refresh.setRawHeader("dataType", "json");
    refresh.setRawHeader("token", "old-token");
    post("/auth/refreshToken", {});  // a first request the log must keep apart
    finish(client_->post(refresh, R"({"appCode":"qd","userId":42,"sign":"0f"})"));

    ASSERT_TRUE(gateway_.waitForRequests("/auth/refreshToken", 2, 1000));
    const HttpRequest logged = gateway_.requests("/auth/refreshToken").last();
    EXPECT_EQ(logged.method, "POST");
    EXPECT_EQ(logged.target, "/api/v1/auth/refreshToken?lang=zh_CN");
    EXPECT_EQ(logged.query.queryItemValue("lang"), "zh_CN");
    EXPECT_EQ(logged.header("Content-Type"), "application/json");
    EXPECT_EQ(logged.header("DATATYPE"), "json");
    EXPECT_EQ(logged.header("token"), "old-token");
    EXPECT_EQ(logged.json()["userId"], 42);
    EXPECT_EQ(logged.json()["appCode"], "qd");
}

TEST_F(RestGatewayTest, HandlerReplyIsComputedFromTheRequest) {
    gateway_.on("/echo", RestReply::handler([](const HttpRequest& request) {
                    if (request.header("token").isEmpty()) {
                        return RestReply::envelope(401, std::nullopt, QStringLiteral("暂未登录"));
                    }
                    return RestReply::envelope(200, request.json());
                }));
    EXPECT_EQ(post("/echo", R"({"a":[1,2]})").body, R"({"code":401,"errorMsg":"暂未登录"})");
    QNetworkRequest withToken = request("/echo");
    withToken.setRawHeader("token", "t");
    EXPECT_EQ(finish(client_->post(withToken, R"({"a":[1,2]})")).body, R"({"code":200,"data":{"a":[1,2]}})");
}

TEST_F(RestGatewayTest, StreamedReplyDeliversItsChunksInOrder) {
    gateway_.on("/export", RestReply::streamed(200, {"id,name\n", "1,Ann", "a\n2,Bo\n"}, 20, "text/csv"));
    const Result result = get("/export");
    EXPECT_EQ(result.contentType, "text/csv");
    EXPECT_EQ(result.body, "id,name\n1,Anna\n2,Bo\n");
}

}  // namespace
}  // namespace qd::test
