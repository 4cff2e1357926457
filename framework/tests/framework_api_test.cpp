#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/application.h"
#include "framework/core/log_info.h"
#include "framework/data/api/account_preferences.h"
#include "framework/data/api/app_api.h"
#include "framework/data/api/app_repository.h"
#include "framework/data/api/appearance_preferences.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/api/auth_repository.h"
#include "framework/data/api/embedding_api.h"
#include "framework/data/api/embedding_repository.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/crv_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/models/app/aliyun_oss_credentials.h"
#include "framework/models/app/check_update.h"
#include "framework/models/app/file_upload_resp.h"
#include "framework/models/app/init_data.h"
#include "framework/models/embedding/id_embedding.h"
#include "framework/models/paging/page_result.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qd::framework {
namespace {

using test::EventRecorder;
using test::HttpRequest;
using test::RestGateway;
using test::RestReply;
using test::runTask;

// --- Records --------------------------------------------------------------------------------

struct PageCase {
    const char* name;
    PageInfo page;
    bool hasMore;
};

class PageInfoHasMore : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageInfoHasMore, ComparesTheCurrentPageWithThePageCount) {
    EXPECT_EQ(GetParam().page.hasMore(), GetParam().hasMore);
}

INSTANTIATE_TEST_SUITE_P(Table, PageInfoHasMore,
                         ::testing::Values(PageCase{"NoItemsStillOnePage", {10, 0, 1}, false},
                                           PageCase{"SecondOfThree", {10, 25, 2}, true},
                                           PageCase{"LastOfThree", {10, 25, 3}, false},
                                           PageCase{"ExactlyFull", {10, 20, 2}, false},
                                           PageCase{"ZeroSizeIsOnePage", {0, 50, 0}, true},
                                           PageCase{"ZeroSizeOnFirstPage", {0, 50, 1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageResult, WithoutResultIsEmptyAndKeepsTheTotal) {
    auto page =
        PageResult<IdEmbedding>::fromJson(Json::parse(R"({"page":{"size":10,"total":25,"current":1}})"));
    EXPECT_TRUE(page.isEmpty());
    EXPECT_FALSE(page.result.has_value());
    page.clear();
    EXPECT_FALSE(page.result.has_value());
    EXPECT_EQ(page.total(), 25);
    EXPECT_TRUE(page.hasMore());
}

TEST(PageResult, ReadsItemsInOrderWithTheGivenReader) {
    const Json json =
        Json::parse(R"({"page":{"size":2,"total":2,"current":1},"result":[{"id":5},{"id":7}]})");
    const auto page =
        PageResult<qint64>::fromJson(json, [](const Json& item) { return item.at("id").get<qint64>(); });
    EXPECT_EQ(page.result, (QList<qint64>{5, 7}));
    EXPECT_TRUE(page.isNotEmpty());
}

TEST(PageResult, FailsWithoutPageOrWithABadItem) {
    try {
        PageResult<IdEmbedding>::fromJson(Json::parse(R"({"result":[]})"));
        ADD_FAILURE() << "read without page";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.key(), QStringLiteral("page"));
    }
    EXPECT_THROW(PageResult<IdEmbedding>::fromJson(
                     Json::parse(R"({"page":{"size":1,"total":1,"current":1},"result":[{"id":1}]})")),
                 JsonError);
}

TEST(InitData, NullUserInfoGivesNoRecordAndWechatIsRequired) {
    const Json json = Json::parse(
        R"({"status":1,"type":2,"userId":9,"time":1700000000000,"userInfo":null,
            "wechat":{"autologin":false,"userId":0,"openId":""}})");
    const auto data = fromJson<InitData>(json);
    EXPECT_FALSE(data.userInfo.has_value());
    EXPECT_EQ(data.userId, 9);

    Json withoutWechat = json;
    withoutWechat.erase("wechat");
    try {
        fromJson<InitData>(withoutWechat);
        ADD_FAILURE() << "read without wechat";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.key(), QStringLiteral("wechat"));
    }
}

TEST(IdEmbedding, IdIsCutToAnIntegerAndZeroWhenAbsent) {
    EXPECT_EQ(fromJson<IdEmbedding>(Json::parse(R"({"vector":[1,0.5]})")).id, 0);
    const auto embedding = fromJson<IdEmbedding>(Json::parse(R"({"id":12.7,"vector":[1,0.5]})"));
    EXPECT_EQ(embedding.id, 12);
    EXPECT_EQ(embedding.vector, (QList<double>{1.0, 0.5}));
}

// Every key of these records is required, and the writer gives the keys back in reply order.
template <class R>
void expectAllKeysRequiredAndWrittenBack(const char* sample) {
    const Json json = Json::parse(sample);
    EXPECT_EQ(toJson(fromJson<R>(json)).dump(), json.dump());
    for (const auto& [key, value] : json.items()) {
        Json missing = json;
        missing.erase(key);
        EXPECT_THROW(fromJson<R>(missing), JsonError) << key;
    }
}

TEST(AppRecords, RequireEveryKeyAndWriteThemBack) {
    expectAllKeysRequiredAndWrittenBack<CheckUpdate>(
        R"({"code":0,"msg":"ok","updateStatus":1,"versionCode":52,"versionName":"1.5.2","modifyContent":"修复",
            "uploadTime":"2024-01-15","size":1048576,"md5":"abc","downloadUrl":"https://d.test/a.pkg"})");
    expectAllKeysRequiredAndWrittenBack<FileUploadResp>(
        R"({"url":"u","text":"t","jobId":"j","recordId":4,"resId":5,"resName":"n","status":1})");
    expectAllKeysRequiredAndWrittenBack<AliyunOssCredentials>(
        R"({"securityToken":"s","accessKeySecret":"k","accessKeyId":"i","expiration":"e"})");
    expectAllKeysRequiredAndWrittenBack<InitWechat>(R"({"autologin":true,"userId":3,"openId":"o"})");
}

// --- Peers of the clients -------------------------------------------------------------------

QCoro::Task<bool> ready(bool value) {
    co_return value;
}
QCoro::Task<qint64> readyId(qint64 value) {
    co_return value;
}
QCoro::Task<int> readyInt(int value) {
    co_return value;
}
QCoro::Task<std::optional<QString>> readyText(std::optional<QString> value) {
    co_return value;
}

// Keeps the account entries in memory and logs every write in order.
class FakeAccountPreferences : public AccountPreferences {
public:
    std::optional<QString> token;
    qint64 storedUserId = -1;
    QStringList writes;
    bool writeResult = true;

    QCoro::Task<std::optional<QString>> authToken() override { return readyText(token); }
    QCoro::Task<bool> saveAuthToken(QString value) override {
        token = value;
        return write(QStringLiteral("authToken"));
    }
    QCoro::Task<qint64> userId() override { return readyId(storedUserId); }
    QCoro::Task<bool> saveUserId(qint64 id) override {
        storedUserId = id;
        return write(QStringLiteral("userId=") + QString::number(id));
    }
    QCoro::Task<bool> setUserInfo(QString json) override { return write(QStringLiteral("userInfo=") + json); }
    QCoro::Task<bool> removeUserInfo() override { return write(QStringLiteral("-userInfo")); }
    QCoro::Task<bool> isAuth() override { return ready(false); }
    QCoro::Task<bool> isLoggedIn() override { return ready(false); }
    QCoro::Task<bool> saveIsAuth(bool flag) override { return write(QStringLiteral("isAuth=%1").arg(flag)); }
    QCoro::Task<bool> saveIsLoggedIn(bool flag) override {
        return write(QStringLiteral("isLoggedIn=%1").arg(flag));
    }
    QCoro::Task<bool> saveMerchant(QString code) override {
        return write(QStringLiteral("merchant=") + code);
    }
    QCoro::Task<bool> removeMerchant() override { return write(QStringLiteral("-merchant")); }
    QCoro::Task<bool> saveChannel(QString code) override { return write(QStringLiteral("channel=") + code); }
    QCoro::Task<bool> saveUserType(int type) override {
        return write(QStringLiteral("userType=") + QString::number(type));
    }
    QCoro::Task<int> productLine() override { return readyInt(1); }
    QCoro::Task<bool> removeAppCode() override { return write(QStringLiteral("-appCode")); }
    QCoro::Task<bool> removeDeviceInfoList() override { return write(QStringLiteral("-deviceInfoListTemp")); }
    QCoro::Task<bool> removeProjectSimple() override { return write(QStringLiteral("-projectSimple")); }
    QCoro::Task<bool> saveExpertToken(QString value) override {
        return write(QStringLiteral("expertToken=") + value);
    }
    QCoro::Task<bool> saveExpertLoginStatus() override { return write(QStringLiteral("isExpert")); }
    QMap<QString, UserInfo> getUserList() override { return {}; }
    QCoro::Task<bool> addUserInfo(UserInfo) override { return write(QStringLiteral("userList")); }

private:
    QCoro::Task<bool> write(const QString& entry) {
        writes << entry;
        return ready(writeResult);
    }
};

class RecordingAppLog : public AppLogSink {
public:
    QStringList lines;
    void appendLog(const QString& line) override { lines << line; }
};

class ApiTest : public ::testing::Test {
public:
    ApiTest() : savedRest_(Endpoints::baseUrl), savedUpload_(Endpoints::uploadUrl) {
        Endpoints::baseUrl = gateway.baseUrl();
        Endpoints::uploadUrl = gateway.baseUrl();
        preferences->token = QStringLiteral("session-token");
        http = NetworkModule::provideDio(preferences, appLog);
        dio = std::make_shared<DioClient>(http);
        AuthApiSettings settings;
        settings.refreshSignSalt = QStringLiteral("0123456789abcdef");
        settings.registrationChannel = QStringLiteral("desk-test");
        settings.clock = &clock;
        authApi = std::make_shared<AuthApi>(dio, settings);
        appApi = std::make_shared<AppApi>(dio);
        embeddingApi = std::make_shared<EmbeddingApi>(dio);
        repository = std::make_shared<AuthRepository>(authApi, preferences);
    }
    ~ApiTest() override {
        Endpoints::baseUrl = savedRest_;
        Endpoints::uploadUrl = savedUpload_;
    }

    HttpRequest lastRequest(const QString& path) const { return gateway.requests(path).value(0); }

    RestGateway gateway;
    test::FakeClock clock;
    std::shared_ptr<FakeAccountPreferences> preferences = std::make_shared<FakeAccountPreferences>();
    std::shared_ptr<RecordingAppLog> appLog = std::make_shared<RecordingAppLog>();
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<DioClient> dio;
    std::shared_ptr<AuthApi> authApi;
    std::shared_ptr<AppApi> appApi;
    std::shared_ptr<EmbeddingApi> embeddingApi;
    std::shared_ptr<AuthRepository> repository;

private:
    QString savedRest_;
    QString savedUpload_;
};

const Json kUserInfo = Json::parse(R"({"userId":42,"type":100,"status":1,"nickName":"Ada"})");
const Json kVerifySmsResp = Json{{"token", "t"}, {"unionId", ""}, {"openId", ""},         {"phone", "138"},
                                 {"userId", 42}, {"status", 1},   {"userInfo", kUserInfo}};

// --- Requests on the wire -------------------------------------------------------------------

struct WireCase {
    const char* name;
    const char* path;  // behind the base address
    Json replyData;
    std::function<void(ApiTest&)> call;
    Json body;  // as sent; a string stands for a text body
};

void PrintTo(const WireCase& c, std::ostream* out) {
    *out << c.name;
}

class ApiWire : public ApiTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(ApiWire, SendsTheBodyInKeyOrder) {
    const WireCase& c = GetParam();
    gateway.on(QString::fromLatin1(c.path), RestReply::envelope(200, c.replyData));
    c.call(*this);
    const HttpRequest request = lastRequest(QString::fromLatin1(c.path));
    EXPECT_EQ(request.method, "POST");
    if (c.body.is_string()) {
        EXPECT_EQ(request.body.toStdString(), c.body.get<std::string>());
    } else {
        EXPECT_EQ(request.body.toStdString(), c.body.dump());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ApiWire,
    ::testing::Values(
        WireCase{"QueryStatus", "/auth/queryUserStatus", Json(1),
                 [](ApiTest& t) { EXPECT_EQ(runTask(t.authApi->queryStatus(42)), 1); },
                 Json::parse(R"({"appCode":"corvath_research_desktop","userId":42})")},
        WireCase{
            "AuthCheck", "/auth/checkH5Auth", Json::parse(R"({"guide":false})"),
            [](ApiTest& t) { EXPECT_FALSE(runTask(t.authApi->authCheck()).guide); },
            Json::parse(R"({"appCode":"corvath_research_desktop","unionId":"","openId":"","phone":""})")},
        WireCase{
            "VerifySms", "/auth/verifySms", kVerifySmsResp,
            [](ApiTest& t) {
                EXPECT_EQ(runTask(t.authApi->verifySms("138", "1234", 100, true, "inv", "Quenby")).userId,
                          42);
            },
            Json::parse(R"({"appCode":"corvath_research_desktop","phone":"138","code":"1234","userType":100,
                     "needReview":true,"defaultStatus":1,"inviteCode":"inv","merchant":"Quenby"})")},
        WireCase{"SendSms", "/auth/sendSms", Json("sent"),
                 [](ApiTest& t) { EXPECT_EQ(runTask(t.authApi->sendSms("138", "", "m", false)), "sent"); },
                 Json::parse(R"({"appCode":"corvath_research_desktop","phone":"138","inviteCode":"",
                     "merchant":"m","needRegister":false})")},
        WireCase{
            "LoginByPwd", "/auth/loginByPwd", kVerifySmsResp,
            [](ApiTest& t) { runTask(t.authApi->loginByPwd("138", "secret", 100, false, "", "m")); },
            Json::parse(R"({"appCode":"corvath_research_desktop","phone":"138","pwd":"secret","userType":100,
                     "needReview":false,"inviteCode":"","merchant":"m"})")},
        WireCase{
            "LoginByAccount", "/workbench/hospital/loginByAccount", kVerifySmsResp,
            [](ApiTest& t) { runTask(t.authApi->loginByAccount("dr.li", "secret", 100, false, "", "m")); },
            Json::parse(R"({"appCode":"corvath_research_desktop","account":"dr.li","pwd":"secret",
                     "userType":100,"needReview":false,"inviteCode":"","merchant":"m","loginType":1})")},
        WireCase{
            "RegisterByPwd", "/auth/registerByPwd", kVerifySmsResp,
            [](ApiTest& t) {
                runTask(t.authApi->registerByPwd("138", "secret", 100, true, "m", "Ada", 30, 2, "Lab", 1));
            },
            Json::parse(R"({"appCode":"corvath_research_desktop","phone":"138","pwd":"secret","userType":100,
                     "needReview":true,"merchant":"m","channel":"desk-test","nickName":"Ada","age":30,"gender":2,
                     "workUnit":"Lab","productLine":1})")},
        WireCase{
            "RegisterByPwdLeavesOutWhatTheReviewVersionDoesNotAsk", "/auth/registerByPwd", kVerifySmsResp,
            [](ApiTest& t) {
                runTask(t.authApi->registerByPwd("138", "secret", 100, true, "m", "Ada", std::nullopt, std::nullopt,
                                                 std::nullopt, 1));
            },
            Json::parse(R"({"appCode":"corvath_research_desktop","phone":"138","pwd":"secret","userType":100,
                     "needReview":true,"merchant":"m","channel":"desk-test","nickName":"Ada","productLine":1})")},
        WireCase{"UpdateUserInfoSendsTheTextAsItIs", "/workbench/updateUserInfo", kUserInfo,
                 [](ApiTest& t) {
                     EXPECT_EQ(runTask(t.authApi->updateUserInfo(R"({"nickName": "Ada"})")).userId, 42);
                 },
                 Json(R"({"nickName": "Ada"})")},
        WireCase{"UpdateNickName", "/user/updateNickName", kUserInfo,
                 [](ApiTest& t) { EXPECT_EQ(runTask(t.authApi->updateNickName("Ada")).nickName, "Ada"); },
                 Json::parse(R"({"nickName":"Ada"})")},
        WireCase{"CheckUpgrade", "/item/checkUpgrade",
                 Json::parse(R"({"code":0,"msg":"","updateStatus":1,"versionCode":52,"versionName":"1.5.2",
                     "modifyContent":"","uploadTime":"","size":1,"md5":"","downloadUrl":""})"),
                 [](ApiTest& t) { EXPECT_EQ(runTask(t.appApi->checkUpgrade()).versionCode, 52); },
                 Json::parse(R"({"versionCode":51,"appCode":"corvath_research_desktop","platform":3})")},
        WireCase{"GetOssFilePathSendsTheAddressAsText", "/user/getOssFilePath", Json("https://read.test/a"),
                 [](ApiTest& t) {
                     EXPECT_EQ(runTask(t.appApi->getOssFilePath("oss://b/a")), "https://read.test/a");
                 },
                 Json("oss://b/a")},
        WireCase{
            "QueryIdEmbeddings", "/item/queryIdEmbeddings", Json::parse(R"([{"id":3,"vector":[0.5]}])"),
            [](ApiTest& t) { EXPECT_EQ(runTask(t.embeddingApi->queryIdEmbeddings(2, 77)).value(0).id, 3); },
            Json::parse(R"({"type":2,"dataId":77})")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiTest, RefreshTokenIsSignedWithTheConfiguredSalt) {
    gateway.on(QStringLiteral("/auth/refreshToken"), RestReply::envelope(200, Json("fresh")));
    EXPECT_EQ(runTask(authApi->refreshToken(42)), QStringLiteral("fresh"));

    // md5("corvath_research_desktop&42&1705309200000&0123456789abcdef")
    EXPECT_EQ(lastRequest(QStringLiteral("/auth/refreshToken")).body.toStdString(),
              R"({"appCode":"corvath_research_desktop","userId":42,"timestamp":1705309200000,)"
              R"("sign":"3ed9f038d86335535df2567ca2bc52e2"})");
}

TEST(AuthApi, DefaultSaltIsASixteenCharacterSetting) {
    const AuthApiSettings defaults;
    EXPECT_EQ(defaults.refreshSignSalt.size(), 16);
    EXPECT_EQ(AuthApi::refreshSignature(QStringLiteral("corvath_research_desktop"), 42, 1705309200000,
                                        defaults.refreshSignSalt),
              QStringLiteral("39cbbd30417ebccdd300f06132920aff"));
}

TEST(AuthApiSettings, EnvironmentWinsOverTheSettingsFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deployment.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[auth]\nrefreshSignSalt=fileSalt67890123\nregistrationChannel=file-channel\n");
    file.close();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QD_REFRESH_SIGN_SALT"), QStringLiteral("envSalt456789012"));

    const AuthApiSettings settings = AuthApiSettings::load(environment, path);
    EXPECT_EQ(settings.refreshSignSalt, QStringLiteral("envSalt456789012"));
    EXPECT_EQ(settings.registrationChannel, QStringLiteral("file-channel"));
    EXPECT_EQ(AuthApiSettings::load(QProcessEnvironment(), QString()).refreshSignSalt,
              AuthApiSettings().refreshSignSalt);
}

TEST_F(ApiTest, PermissionQueryGoesToTheEditionsAddress) {
    const int savedLanguage = Config::languageType;
    Config::languageType = 2;
    gateway.on(QStringLiteral("/auth/queryMyPermission/2"),
               RestReply::envelope(200, Json{{"userInfo", kUserInfo}, {"pages", {"home"}}}));

    const UserPermissions permissions = runTask(authApi->queryMyPermission());
    Config::languageType = savedLanguage;
    EXPECT_EQ(permissions.pages, QList<QString>{QStringLiteral("home")});
    EXPECT_EQ(lastRequest(QStringLiteral("/auth/queryMyPermission/2")).body.toStdString(),
              R"({"appCode":"corvath_research_desktop","version":51,"product":0})");
}

struct PasswordCase {
    const char* name;
    Json data;
    bool verified;
};

class VerifyPassword : public ApiTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(VerifyPassword, OnlyTheBooleanTrueCounts) {
    gateway.on(QStringLiteral("/auth/verifyPassword"), RestReply::envelope(200, GetParam().data));
    EXPECT_EQ(runTask(authApi->verifyPassword(42, QStringLiteral("pw"))), GetParam().verified);
    EXPECT_EQ(lastRequest(QStringLiteral("/auth/verifyPassword")).body, R"({"userId":42,"password":"pw"})");
}

INSTANTIATE_TEST_SUITE_P(Table, VerifyPassword,
                         ::testing::Values(PasswordCase{"BooleanTrue", Json(true), true},
                                           PasswordCase{"BooleanFalse", Json(false), false},
                                           PasswordCase{"Text", Json("true"), false},
                                           PasswordCase{"NumberOne", Json(1), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiTest, EmbeddingElementsMustBeReals) {
    EventRecorder events({QStringLiteral("sendLog")});
    gateway.onSequence(QStringLiteral("/item/queryEmbedding"),
                       {RestReply::envelope(200, Json::parse("[0.25, -1.5]")),
                        RestReply::envelope(200, Json::parse("[0.25, 1]"))});
    EmbeddingRepository embeddings(embeddingApi);

    EXPECT_EQ(runTask(embeddings.queryEmbedding(QStringLiteral("头痛"))), (QList<double>{0.25, -1.5}));
    EXPECT_EQ(lastRequest(QStringLiteral("/item/queryEmbedding")).body.toStdString(), R"({"input":"头痛"})");

    try {
        runTask(embeddings.queryEmbedding(QStringLiteral("头痛")));
        ADD_FAILURE() << "an integer element was accepted";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.key(), QStringLiteral("[1]"));
        ASSERT_EQ(events.events.size(), 1);
        EXPECT_EQ(events.events[0].second.value<LogInfo>().content,
                  QStringLiteral("TypeError: ") + error.message());
    }
}

TEST_F(ApiTest, FailedRefreshSendsTheUserHomeBeforeFailing) {
    EventRecorder events({QStringLiteral("routerGo"), QStringLiteral("networkError")});
    gateway.on(QStringLiteral("/auth/refreshToken"),
               RestReply::envelope(500, std::nullopt, QStringLiteral("忙")));

    EXPECT_THROW(runTask(repository->refreshToken(42)), CrvDioException);
    ASSERT_EQ(events.events.size(), 2);
    EXPECT_EQ(events.events[0].first, QStringLiteral("networkError"));
    EXPECT_EQ(events.events[1].first, QStringLiteral("routerGo"));
    EXPECT_EQ(events.events[1].second.toString(), Config::homeRoute);
}

TEST_F(ApiTest, FailedStartCallGoesToTheCallersRoute) {
    EventRecorder events({QStringLiteral("routerGo")});
    gateway.on(QStringLiteral("/index/init"), RestReply::envelope(200, Json{{"status", 1}}));

    EXPECT_THROW(runTask(repository->appInit(QStringLiteral("/login"))), JsonError);
    ASSERT_EQ(events.events.size(), 1);
    EXPECT_EQ(events.events[0].second.toString(), QStringLiteral("/login"));
    EXPECT_EQ(lastRequest(QStringLiteral("/index/init")).method, "GET");
}

TEST_F(ApiTest, ExpertLoginIsStoredOnlyForExpertTypes) {
    EXPECT_FALSE(runTask(repository->saveExpertLogged(300, QStringLiteral("tok"))));
    EXPECT_TRUE(preferences->writes.isEmpty());

    preferences->writeResult = true;
    EXPECT_TRUE(runTask(repository->saveExpertLogged(0, QStringLiteral("tok"))));
    EXPECT_EQ(preferences->writes,
              (QStringList{QStringLiteral("expertToken=tok"), QStringLiteral("isExpert")}));
}

TEST_F(ApiTest, LogoutClearsTheSessionInOrder) {
    EXPECT_TRUE(repository->logout());
    EXPECT_EQ(preferences->writes,
              (QStringList{"authToken", "userId=-1", "isLoggedIn=0", "isAuth=0", "-appCode", "-merchant",
                           "-deviceInfoListTemp", "-projectSimple", "-userInfo"}));
    EXPECT_EQ(preferences->token, QString());
}

TEST_F(ApiTest, SaveUserInfoStoresTheRecordsJsonText) {
    UserInfo user;
    user.userId = 42;
    runTask(repository->saveUserInfo(user));
    ASSERT_EQ(preferences->writes.size(), 1);
    const Json written =
        Json::parse(preferences->writes[0].mid(QStringLiteral("userInfo=").size()).toStdString());
    EXPECT_EQ(written, toJson(user));
}

struct RecordedErrorCase {
    const char* name;
    std::function<std::exception_ptr()> error;
    QString appLogLine;
};

class BaseApiOnError : public ::testing::TestWithParam<RecordedErrorCase> {};

TEST_P(BaseApiOnError, WritesTheApplicationLogOnlyInTheInternalEnvironment) {
    RecordingAppLog appLog;
    const bool saved = Config::isInternal;
    Config::isInternal = false;
    BaseAPI::recordError(&appLog, GetParam().error());
    EXPECT_TRUE(appLog.lines.isEmpty());
    Config::isInternal = true;
    BaseAPI::recordError(&appLog, GetParam().error());
    Config::isInternal = saved;
    EXPECT_EQ(appLog.lines, QStringList{GetParam().appLogLine});
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseApiOnError,
    ::testing::Values(
        RecordedErrorCase{
            "TypeError",
            [] { return std::make_exception_ptr(JsonError(QStringLiteral("Key 'id' must be a number"))); },
            QStringLiteral("TypeError: Key 'id' must be a number")},
        RecordedErrorCase{
            "HttpFailure",
            [] { return std::make_exception_ptr(CrvDioException(RequestSummary{}, QStringLiteral("忙"))); },
            QStringLiteral("DioError Message:\n 忙 \n StackTrace:\n ")},
        RecordedErrorCase{"Other",
                          [] { return std::make_exception_ptr(IoError(QStringLiteral("disk"), "/x")); },
                          QStringLiteral("DioError: disk")}),
    [](const auto& info) { return std::string(info.param.name); });

class FakeAppearance : public AppearancePreferences {
public:
    QStringList writes;
    bool isDarkMode() override { return true; }
    std::optional<QString> languageCode() override { return QStringLiteral("RES"); }
    std::optional<QString> languageLocale() override { return std::nullopt; }
    std::optional<bool> initSelectedLanguage() override { return std::nullopt; }
    QCoro::Task<bool> changeLanguage(QString locale, QString code) override {
        writes << locale << code;
        return ready(true);
    }
    QCoro::Task<bool> setInitSelectedLanguage() override {
        writes << QStringLiteral("init");
        return ready(true);
    }
};

TEST(AppRepository, PassesThroughToThePreferences) {
    auto preferences = std::make_shared<FakeAppearance>();
    AppRepository repository(preferences);
    EXPECT_TRUE(repository.isDarkMode());
    EXPECT_EQ(repository.languageCode(), QStringLiteral("RES"));
    EXPECT_FALSE(repository.initSelectedLanguage());
    EXPECT_TRUE(runTask(repository.changeLanguage(QStringLiteral("zh_RES"), QStringLiteral("RES"))));
    EXPECT_TRUE(runTask(repository.setInitSelectedLanguage()));
    EXPECT_EQ(preferences->writes, (QStringList{"zh_RES", "RES", "init"}));
}

}  // namespace
}  // namespace qd::framework
