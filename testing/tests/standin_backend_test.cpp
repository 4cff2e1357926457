#include "testing/standin/standin_backend.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/data/api/app_api.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/api/embedding_api.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_frame.h"
#include "framework/data/network/token_source.h"
#include "framework/storage/atomic_file.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/log_capture.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_gate.h"
#include "testing/tests/standin_client.h"
#include "testing/websocket_peer.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>

namespace qd::test {
namespace {

using framework::AuthApi;
using framework::Json;
using framework::VerifySmsResp;

const QString kResearcherPhone = QStringLiteral("13800000001");
const QString kNewPhone = QStringLiteral("13912345678");

// A stand-in backend on a loopback gateway, talked to through the application's own API clients,
// so that every reply is read by the readers the application uses.
class StandInTest : public ::testing::Test {
protected:
    StandInTest() : savedRest_(framework::Endpoints::baseUrl) {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        dataFile = dir.filePath(QStringLiteral("stand-in.json"));
        framework::Endpoints::baseUrl = gateway.baseUrl();
        dio = std::make_shared<framework::DioClient>(
            framework::NetworkModule::provideDio(tokens, std::make_shared<DiscardedLog>()));
        framework::AuthApiSettings apiSettings;
        apiSettings.refreshSignSalt = settings.refreshSignSalt;
        apiSettings.clock = &clock;
        auth = std::make_shared<AuthApi>(dio, apiSettings);
        start();
    }
    ~StandInTest() override { framework::Endpoints::baseUrl = savedRest_; }

    void start() {
        backend = std::make_unique<StandInBackend>(settings, dataFile);
        backend->install(gateway);
    }
    void restart() {
        backend.reset();
        start();
    }

    VerifySmsResp codeLogin(const QString& phone, const QString& code, bool needRegister = false) {
        runTask(auth->sendSms(phone, {}, {}, needRegister));
        return runTask(auth->verifySms(phone, code, 100, true, {}, QStringLiteral("Quenby")));
    }
    VerifySmsResp signInAs(const VerifySmsResp& reply) {
        tokens->token = reply.token;
        return reply;
    }
    // The failure text of a call the stand-in refuses.
    template <class T>
    QString refusal(QCoro::Task<T> task) {
        return refusalOf(std::move(task));
    }

    QTemporaryDir dir;
    QString dataFile;
    FakeClock clock;
    StandInSettings settings;
    RestGateway gateway;
    std::unique_ptr<StandInBackend> backend;
    std::shared_ptr<HeldToken> tokens = std::make_shared<HeldToken>();
    std::shared_ptr<framework::DioClient> dio;
    std::shared_ptr<AuthApi> auth;

private:
    QString savedRest_;
};

TEST_F(StandInTest, CodeLoginAdmitsASampleAccountAndItsTokenRestoresIt) {
    const VerifySmsResp reply = codeLogin(kResearcherPhone, settings.smsCode);
    EXPECT_EQ(reply.userId, 1001);
    EXPECT_EQ(reply.status, 1);
    EXPECT_EQ(reply.phone, kResearcherPhone);
    EXPECT_EQ(reply.userInfo.token.value_or(QString()), reply.token);
    EXPECT_GE(reply.token.size(), 40);

    signInAs(reply);
    const framework::InitData init = runTask(auth->appInit());
    EXPECT_FALSE(init.wechat.autologin);
    EXPECT_EQ(init.userId, 1001);
    EXPECT_EQ(init.status, 1);
    ASSERT_TRUE(init.userInfo.has_value());
    EXPECT_EQ(init.userInfo->nickName, QStringLiteral("林研究员"));
    EXPECT_FALSE(runTask(auth->authCheck()).guide);
    EXPECT_EQ(runTask(auth->queryMyPermission()).pages.value(0), QStringLiteral("dashboard"));
}

TEST_F(StandInTest, WithoutASessionTheStartCallAsksForTheLoginCheckWhichRefuses) {
    tokens->token = QStringLiteral("left-over-token");
    const framework::InitData init = runTask(auth->appInit());
    EXPECT_TRUE(init.wechat.autologin);
    EXPECT_FALSE(init.userInfo.has_value());
    EXPECT_TRUE(runTask(auth->authCheck()).guide);
    EXPECT_EQ(refusal(auth->queryMyPermission()), QStringLiteral("登录已过期，请重新登录"));
}

struct CodeCase {
    const char* name;
    bool requestCode;
    int wrongTriesFirst;
    qint64 waitMs;
    const char* expected;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class StandInCodes : public StandInTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(StandInCodes, RefusesWhatDoesNotOpenTheAccount) {
    const CodeCase& c = GetParam();
    if (c.requestCode) {
        runTask(auth->sendSms(kResearcherPhone, {}, {}, false));
    }
    for (int i = 0; i < c.wrongTriesFirst; ++i) {
        refusal(auth->verifySms(kResearcherPhone, QStringLiteral("000000"), 100, true, {}, {}));
    }
    clock.setNowMs(clock.nowMs() + c.waitMs);
    const QString code =
        c.wrongTriesFirst > 0 || c.waitMs > 0 || !c.requestCode ? settings.smsCode : QStringLiteral("135790");
    EXPECT_EQ(refusal(auth->verifySms(kResearcherPhone, code, 100, true, {}, {})),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandInCodes,
    ::testing::Values(CodeCase{"WrongCode", true, 0, 0, "验证码错误"},
                      CodeCase{"NoCodeRequested", false, 0, 0, "请先获取验证码"},
                      CodeCase{"Expired", true, 0, 5 * 60 * 1000, "验证码已过期，请重新获取"},
                      CodeCase{"FiveWrongTriesVoidTheCode", true, 5, 0, "请先获取验证码"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInTest, ACodeOpensOneLoginAndAnUnknownNumberSignsUpOnlyWhereRegistrationIsOff) {
    codeLogin(kResearcherPhone, settings.smsCode);
    EXPECT_EQ(refusal(auth->verifySms(kResearcherPhone, settings.smsCode, 100, true, {}, {})),
              QStringLiteral("请先获取验证码"));

    EXPECT_EQ(refusal(auth->sendSms(kNewPhone, {}, {}, true)), QStringLiteral("该手机号未注册，请先注册"));
    const VerifySmsResp created = codeLogin(kNewPhone, settings.smsCode, false);
    EXPECT_GT(created.userId, 1005);
    EXPECT_EQ(created.status, 5);  // asked for review
    EXPECT_EQ(created.userInfo.merchant.value_or(QString()), QStringLiteral("Quenby"));
}

TEST_F(StandInTest, PasswordAndAccountLogin) {
    const VerifySmsResp byPhone =
        runTask(auth->loginByPwd(kResearcherPhone, settings.samplePassword, 100, true, {}, {}));
    EXPECT_EQ(byPhone.userId, 1001);
    const VerifySmsResp byName =
        runTask(auth->loginByAccount(QStringLiteral("pending"), settings.samplePassword, 100, true, {}, {}));
    EXPECT_EQ(byName.userId, 1003);
    EXPECT_EQ(byName.status, 5);
    EXPECT_NE(byPhone.token, byName.token);

    EXPECT_EQ(refusal(auth->loginByPwd(kResearcherPhone, QStringLiteral("wrong-pass"), 100, true, {}, {})),
              QStringLiteral("手机号或密码错误"));
    EXPECT_EQ(refusal(auth->loginByPwd(kNewPhone, settings.samplePassword, 100, true, {}, {})),
              QStringLiteral("手机号或密码错误"));
    EXPECT_EQ(refusal(auth->loginByAccount(QStringLiteral("researcher"), QString(), 100, true, {}, {})),
              QStringLiteral("账号或密码错误"));
}

TEST_F(StandInTest, RegistrationSignsInAndThePasswordWorksAfterwards) {
    const VerifySmsResp registered = runTask(
        auth->registerByPwd(kNewPhone, QStringLiteral("Secret#12"), 100, true, QStringLiteral("Quenby"),
                            QStringLiteral("王医生"), 35, 2, QStringLiteral("示范医院"), 1));
    EXPECT_EQ(registered.status, 5);
    EXPECT_EQ(registered.userInfo.nickName, QStringLiteral("王医生"));
    EXPECT_EQ(registered.userInfo.gender.value_or(0), 2);

    const VerifySmsResp login =
        runTask(auth->loginByPwd(kNewPhone, QStringLiteral("Secret#12"), 100, true, {}, {}));
    EXPECT_EQ(login.userId, registered.userId);
    EXPECT_EQ(refusal(auth->registerByPwd(kNewPhone, QStringLiteral("Secret#12"), 100, true, {},
                                          QStringLiteral("王医生"), 35, 2, {}, 1)),
              QStringLiteral("该手机号已注册，请直接登录"));
}

struct RegistrationCase {
    const char* name;
    const char* body;  // JSON, posted as it is
    const char* expected;
};

void PrintTo(const RegistrationCase& c, std::ostream* os) {
    *os << c.name;
}

class StandInRegistration : public StandInTest, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(StandInRegistration, ChecksWhatTheFormSends) {
    const Json body = Json::parse(GetParam().body);
    EXPECT_EQ(refusal(dio->post(framework::Endpoints::registerByPwd.url(), body)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandInRegistration,
    ::testing::Values(
        RegistrationCase{
            "HiddenFieldsLeftOut",
            R"({"phone":"13912345678","pwd":"abc123","userType":100,"needReview":true,"nickName":"赵"})",
            "(accepted)"},
        RegistrationCase{"ShortPassword", R"({"phone":"13912345678","pwd":"abc12","nickName":"赵"})",
                         "密码须为 6 到 15 位字母、数字或符号"},
        RegistrationCase{"BadPhone", R"({"phone":"2391234567","pwd":"abc123","nickName":"赵"})",
                         "请输入正确的手机号码"},
        RegistrationCase{"AgeAboveRange",
                         R"({"phone":"13912345678","pwd":"abc123","nickName":"赵","age":151})",
                         "请输入正确的年龄"},
        RegistrationCase{"AdministratorBySelfService",
                         R"({"phone":"13912345678","pwd":"abc123","nickName":"赵","userType":0})",
                         "不支持的用户类型"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInTest, DataSurvivesARestartAndTheFileHoldsNoSecretInClear) {
    const VerifySmsResp registered = runTask(auth->registerByPwd(
        kNewPhone, QStringLiteral("Secret#12"), 100, false, {}, QStringLiteral("王医生"), 35, 1, {}, 1));
    signInAs(registered);
    EXPECT_EQ(runTask(auth->updateNickName(QStringLiteral("王主任"))).nickName, QStringLiteral("王主任"));

    restart();
    EXPECT_EQ(runTask(auth->appInit()).userInfo->nickName, QStringLiteral("王主任"));
    EXPECT_EQ(runTask(auth->loginByPwd(kNewPhone, QStringLiteral("Secret#12"), 100, true, {}, {})).userId,
              registered.userId);

    EXPECT_EQ(QFile::permissions(dataFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const QByteArray file = framework::readFile(dataFile);
    EXPECT_FALSE(file.contains("Secret#12"));
    EXPECT_FALSE(file.contains(settings.samplePassword.toUtf8()));
    EXPECT_FALSE(file.contains(registered.token.toUtf8()));
}

TEST_F(StandInTest, ASecondStandInOnTheSameFileIsRefusedWhileTheFirstRuns) {
    try {
        StandInBackend second(settings, dataFile);
        ADD_FAILURE() << "two stand-ins share one data file";
    } catch (const framework::Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("in use"))) << error.message().toStdString();
    }
}

TEST_F(StandInTest, ACorruptDataFileIsReportedAndLeftAsItWas) {
    backend.reset();
    const QList<QByteArray> contents = {
        "{\"format\":\"quillondesk-standin\",\"version\":1,\"accounts\":[",
        R"({"format":"something-else","version":1,"nextUserId":1,"accounts":[]})",
        R"({"format":"quillondesk-standin","version":1,"nextUserId":9,"accounts":[{"user":{"userId":3,"type":2}}]})",
    };
    for (const QByteArray& content : contents) {
        framework::writeFileAtomically(dataFile, content);
        try {
            StandInBackend broken(settings, dataFile);
            ADD_FAILURE() << "accepted: " << content.toStdString();
        } catch (const framework::Error& error) {
            EXPECT_TRUE(error.message().contains(dataFile)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("not usable")))
                << error.message().toStdString();
        }
        EXPECT_EQ(framework::readFile(dataFile), content);
    }
}

TEST_F(StandInTest, AFailedSaveChangesNothing) {
    signInAs(runTask(auth->loginByPwd(kResearcherPhone, settings.samplePassword, 100, true, {}, {})));
    // A folder where the file should be makes the atomic rename fail.
    QFile::remove(dataFile);
    ASSERT_TRUE(QDir().mkdir(dataFile));
    EXPECT_EQ(refusal(auth->updateNickName(QStringLiteral("新名字"))),
              QStringLiteral("数据保存失败，请稍后重试"));
    EXPECT_EQ(backend->data().findById(1001)->user.nickName, QStringLiteral("林研究员"));
}

TEST_F(StandInTest, RefreshNeedsTheSharedSaltAndAFreshTimestamp) {
    signInAs(
        runTask(auth->loginByPwd(QStringLiteral("13800000002"), settings.samplePassword, 100, true, {}, {})));
    const QString token = runTask(auth->refreshToken(1002));
    EXPECT_EQ(backend->accountForToken(token)->userId, 1002);
    tokens->token = token;

    framework::AuthApiSettings otherSalt;
    otherSalt.refreshSignSalt = QStringLiteral("0000000000000000");
    otherSalt.clock = &clock;
    AuthApi stranger(dio, otherSalt);
    EXPECT_EQ(refusal(stranger.refreshToken(1002)), QStringLiteral("签名无效"));

    FakeClock stale(clock.nowMs() - 10 * 60 * 1000);
    framework::AuthApiSettings staleSettings;
    staleSettings.refreshSignSalt = settings.refreshSignSalt;
    staleSettings.clock = &stale;
    AuthApi replayed(dio, staleSettings);
    EXPECT_EQ(refusal(replayed.refreshToken(1002)), QStringLiteral("签名已过期"));
}

struct RenewalCase {
    const char* name;
    // What the client holds when it asks to renew user 1001's session.
    enum Held { ownToken, noToken, otherUsersToken, strangeToken, renewedToken } held;
    qint64 waitMs;          // after the sign-in
    const char* refusedAs;  // the reason logged; null: renewed
};

void PrintTo(const RenewalCase& c, std::ostream* os) {
    *os << c.name;
}

class StandInRenewal : public StandInTest, public ::testing::WithParamInterface<RenewalCase> {};

// Through the application's own client: the refresh request carries the stored token, and only a
// token issued to that same account, renewed at most once and not too long expired, renews it.
TEST_P(StandInRenewal, NeedsATokenOfTheSameAccount) {
    const RenewalCase& c = GetParam();
    const QString own =
        runTask(auth->loginByPwd(kResearcherPhone, settings.samplePassword, 100, true, {}, {})).token;
    const QString other =
        runTask(auth->loginByPwd(QStringLiteral("13800000002"), settings.samplePassword, 100, true, {}, {}))
            .token;
    switch (c.held) {
        case RenewalCase::ownToken:
            tokens->token = own;
            break;
        case RenewalCase::noToken:
            tokens->token.reset();
            break;
        case RenewalCase::otherUsersToken:
            tokens->token = other;
            break;
        case RenewalCase::strangeToken:
            tokens->token = QStringLiteral("made-up-token-of-the-right-length-0123456789");
            break;
        case RenewalCase::renewedToken:
            tokens->token = own;
            runTask(auth->refreshToken(1001));
            break;
    }
    clock.setNowMs(clock.nowMs() + c.waitMs);

    LogCapture log("quillondesk.standin");
    if (c.refusedAs == nullptr) {
        const QString renewed = runTask(auth->refreshToken(1001));
        ASSERT_EQ(backend->accountForToken(renewed)->userId, 1001);
        tokens->token = renewed;
        EXPECT_EQ(runTask(auth->queryStatus(1001)), 1);
        // Each token renews once.
        tokens->token = own;
        EXPECT_EQ(refusal(auth->refreshToken(1001)), QStringLiteral("登录已过期，请重新登录"));
        return;
    }
    const std::optional<QString> presented = tokens->token;
    if (c.held == RenewalCase::noToken) {
        // No session to renew: an empty token, which the client treats as none.
        EXPECT_EQ(runTask(auth->refreshToken(1001)), QString());
    } else {
        EXPECT_EQ(refusal(auth->refreshToken(1001)), QStringLiteral("登录已过期，请重新登录"));
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("user 1001 - ") + QLatin1String(c.refusedAs)))
        << log.text().toStdString();
    if (presented) {
        EXPECT_FALSE(log.text().contains(*presented));
    }
    // A refused renewal leaves the other account's session as it was.
    tokens->token = other;
    if (c.waitMs < settings.tokenLifetimeMs) {
        EXPECT_EQ(runTask(auth->queryStatus(1002)), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandInRenewal,
    ::testing::Values(
        RenewalCase{"LiveToken", RenewalCase::ownToken, 0, nullptr},
        RenewalCase{"ExpiredWithinTheWindow", RenewalCase::ownToken, (7 + 29) * 24LL * 60 * 60 * 1000,
                    nullptr},
        RenewalCase{"PastTheWindow", RenewalCase::ownToken, (7 + 30) * 24LL * 60 * 60 * 1000,
                    "token past the renewal window"},
        RenewalCase{"NoToken", RenewalCase::noToken, 0, "no token"},
        RenewalCase{"AnotherUsersToken", RenewalCase::otherUsersToken, 0, "token of another account"},
        RenewalCase{"TokenNotIssuedHere", RenewalCase::strangeToken, 0, "token not issued here"},
        RenewalCase{"RenewedTokenIsRevoked", RenewalCase::renewedToken, 0, "revoked token"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInTest, RenewalStateSurvivesARestartAndOldRecordsAreDropped) {
    const QString first =
        runTask(auth->loginByPwd(kResearcherPhone, settings.samplePassword, 100, true, {}, {})).token;
    tokens->token = first;
    const QString second = runTask(auth->refreshToken(1001));
    restart();
    EXPECT_EQ(refusal(auth->refreshToken(1001)), QStringLiteral("登录已过期，请重新登录"))
        << "revoked before the restart";
    tokens->token = second;
    clock.setNowMs(clock.nowMs() + settings.tokenLifetimeMs + settings.renewalWindowMs);
    // A sign-in clears what is past its renewal window; the file keeps digests only.
    runTask(auth->loginByPwd(kResearcherPhone, settings.samplePassword, 100, true, {}, {}));
    EXPECT_EQ(backend->data().sessions.size(), 1);
    const QByteArray file = framework::readFile(dataFile);
    EXPECT_FALSE(file.contains(first.toUtf8()));
    EXPECT_FALSE(file.contains(second.toUtf8()));
}

TEST_F(StandInTest, TokensExpire) {
    signInAs(runTask(auth->loginByPwd(kResearcherPhone, settings.samplePassword, 100, true, {}, {})));
    EXPECT_EQ(runTask(auth->queryStatus(1001)), 1);
    clock.setNowMs(clock.nowMs() + settings.tokenLifetimeMs);
    EXPECT_EQ(refusal(auth->queryStatus(1001)), QStringLiteral("登录已过期，请重新登录"));
}

TEST_F(StandInTest, PasswordChangeNeedsTheOldPasswordAndCannotRaiseTheAccountType) {
    signInAs(runTask(auth->loginByPwd(kResearcherPhone, settings.samplePassword, 100, true, {}, {})));
    auto change = [&](const Json& fields) {
        Json body = {
            {"userId", 1001}, {"nickName", "林研究员"}, {"merchant", "Quenby"}, {"status", 1}, {"type", 100}};
        body.update(fields);
        return auth->updateUserInfo(framework::toQString(body.dump()));
    };
    EXPECT_EQ(
        refusal(change({{"oldPassword", "nope"}, {"password", "NewPass1"}, {"confirmPassword", "NewPass1"}})),
        QStringLiteral("旧密码错误"));
    EXPECT_EQ(refusal(change({{"type", 0}})), QStringLiteral("无权修改账号类型、状态或商户"));
    EXPECT_EQ(refusal(change({{"userId", 1002}, {"nickName", "x"}})), QStringLiteral("无权操作该账号"));

    const auto changed = runTask(change({{"oldPassword", settings.samplePassword.toStdString()},
                                         {"password", "NewPass1"},
                                         {"confirmPassword", "NewPass1"}}));
    EXPECT_EQ(changed.type, 100);
    EXPECT_TRUE(runTask(auth->verifyPassword(1001, QStringLiteral("NewPass1"))));
    EXPECT_FALSE(runTask(auth->verifyPassword(1001, settings.samplePassword)));
}

TEST_F(StandInTest, FiveWrongPasswordsStopThePasswordCheckForAMinute) {
    signInAs(runTask(auth->loginByPwd(kResearcherPhone, settings.samplePassword, 100, true, {}, {})));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(runTask(auth->verifyPassword(1001, QStringLiteral("wrong"))));
    }
    EXPECT_TRUE(runTask(auth->verifyPassword(1001, settings.samplePassword))) << "a right password starts again";
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(runTask(auth->verifyPassword(1001, QStringLiteral("wrong"))));
    }
    const QString locked = QStringLiteral("密码错误次数过多，请稍后再试");
    EXPECT_EQ(refusal(auth->verifyPassword(1001, settings.samplePassword)), locked) << "even the right one";
    clock.setNowMs(clock.nowMs() + 59'999);
    EXPECT_EQ(refusal(auth->verifyPassword(1001, settings.samplePassword)), locked);
    clock.setNowMs(clock.nowMs() + 1);
    EXPECT_TRUE(runTask(auth->verifyPassword(1001, settings.samplePassword)));
    EXPECT_FALSE(runTask(auth->verifyPassword(1001, QStringLiteral("wrong")))) << "the count started again";
}

TEST_F(StandInTest, UpgradeEmbeddingAndMerchantReplies) {
    signInAs(codeLogin(kResearcherPhone, settings.smsCode));
    framework::AppApi app(dio);
    const framework::CheckUpdate update = runTask(app.checkUpgrade());
    EXPECT_EQ(update.versionCode, framework::Config::versionCode);
    EXPECT_EQ(update.updateStatus, 0);

    framework::EmbeddingApi embeddings(dio);
    const QList<double> vector = runTask(embeddings.queryEmbedding(QStringLiteral("头痛")));
    EXPECT_EQ(vector.size(), 16);
    EXPECT_EQ(runTask(embeddings.queryEmbedding(QStringLiteral("头痛"))), vector);

    const Json config =
        runTask(dio->post(framework::Endpoints::queryAllMerchantConfig.url(), Json{{"appId", 1}}));
    EXPECT_TRUE(config["data"]["inpatientDept"].is_array());
}

TEST_F(StandInTest, AgreementPagesAreServedBesideTheApi) {
    for (const char* path : {"/user.html", "/private.html", "/assist/user.html", "/assist/private.html"}) {
        const Json page = runTask(dio->get(gateway.origin() + QLatin1String(path)));
        ASSERT_TRUE(page.is_string()) << path;
        EXPECT_NE(page.get<std::string>().find("<html"), std::string::npos) << path;
    }
}

TEST_F(StandInTest, WebsocketGateAcceptsOnlyTheTokensOwner) {
    const VerifySmsResp login = codeLogin(kResearcherPhone, settings.smsCode);
    WebSocketPeer peer;
    StandInGate gate(peer, *backend);

    auto verify = [&](qint64 userId, const QString& token) {
        QWebSocket socket;
        socket.setProxy(QNetworkProxy::NoProxy);
        QList<QByteArray> frames;
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [&](const QByteArray& f) { frames << f; });
        socket.open(peer.url());
        waitUntil([&] { return !frames.isEmpty(); }, 5000);
        const QByteArray body = QByteArray::fromStdString(
            Json{{"userId", userId}, {"token", framework::toStdString(token)}, {"platform", 3}}.dump());
        QByteArray frame;
        frame.append(char(1)).append(QByteArray(4, 0));
        frame.append(QByteArray::fromHex("000003E9")).append(char(1));
        const quint32 length = quint32(body.size());
        frame.append(char(length >> 24))
            .append(char(length >> 16))
            .append(char(length >> 8))
            .append(char(length));
        frame.append(body);
        socket.sendBinaryMessage(frame);
        waitUntil([&] { return frames.size() >= 2; }, 5000);
        socket.close();
        return frames;
    };

    // Read with the application's own frame decoder.
    const QList<QByteArray> accepted = verify(1001, login.token);
    ASSERT_EQ(accepted.size(), 2);
    EXPECT_EQ(framework::IncomingFrame::decode(accepted[0]).header.cmd, 1000);
    const auto verified = framework::IncomingFrame::decode(accepted[1]);
    EXPECT_EQ(verified.header.cmd, 1001);
    EXPECT_FALSE(verified.header.isError());

    const QList<QByteArray> refused = verify(1002, login.token);
    ASSERT_EQ(refused.size(), 2);
    const auto refusedHeader = framework::IncomingFrame::decode(refused[1]).header;
    EXPECT_EQ(refusedHeader.cmd, 1001);
    EXPECT_TRUE(refusedHeader.isError());
}

}  // namespace
}  // namespace qd::test
