#include "framework/data/api/auth_api.h"

#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/clock.h"

#include <QCryptographicHash>

namespace qd::framework {

namespace {

template <class T>
T readRecord(const Json& data) {
    return fromJson<T>(data);
}

bool isTrue(const Json& data) {
    return data.is_boolean() && data.get<bool>();
}

Json text(const QString& value) {
    return toJson(value);
}

}  // namespace

AuthApi::AuthApi(std::shared_ptr<DioClient> dio, AuthApiSettings settings)
    : BaseAPI(std::move(dio)), settings_(std::move(settings)) {
    if (settings_.clock == nullptr) {
        settings_.clock = &Clock::system();
    }
}

QString AuthApi::refreshSignature(const QString& appCode, qint64 userId, qint64 timestamp,
                                  const QString& salt) {
    const QString signed_ =
        appCode + u'&' + QString::number(userId) + u'&' + QString::number(timestamp) + u'&' + salt;
    return QString::fromLatin1(QCryptographicHash::hash(signed_.toUtf8(), QCryptographicHash::Md5).toHex());
}

QCoro::Task<QString> AuthApi::refreshToken(qint64 userId) {
    const qint64 timestamp = settings_.clock->nowMs();
    const Json body = {
        {"appCode", text(Config::appCode)},
        {"userId", userId},
        {"timestamp", timestamp},
        {"sign", text(refreshSignature(Config::appCode, userId, timestamp, settings_.refreshSignSalt))},
    };
    CallOptions options;
    options.sendTimeout = settings_.refreshTimeout;
    options.receiveTimeout = settings_.refreshTimeout;
    return decoded<QString>(dio(), dio()->post(Endpoints::refreshToken.url(), body, options),
                            &readRecord<QString>);
}

QCoro::Task<int> AuthApi::queryStatus(qint64 userId) {
    const Json body = {{"appCode", text(Config::appCode)}, {"userId", userId}};
    return decoded<int>(dio(), dio()->post(Endpoints::queryUserStatus.url(), body), &readRecord<int>);
}

QCoro::Task<InitData> AuthApi::appInit() {
    return decoded<InitData>(dio(), dio()->get(Endpoints::appInit.url()), &readRecord<InitData>);
}

QCoro::Task<AuthCheckResp> AuthApi::authCheck() {
    AuthCheckReq request;
    request.appCode = Config::appCode;
    return decoded<AuthCheckResp>(dio(), dio()->post(Endpoints::checkAuth.url(), toJson(request)),
                                  &readRecord<AuthCheckResp>);
}

QCoro::Task<bool> AuthApi::verifyPassword(qint64 userId, QString password) {
    const Json body = {{"userId", userId}, {"password", text(password)}};
    return decoded<bool>(dio(), dio()->post(Endpoints::verifyPassword.url(), body), &isTrue);
}

QCoro::Task<VerifySmsResp> AuthApi::verifySms(QString phone, QString code, int userType, bool needReview,
                                              QString inviteCode, QString merchant) {
    const Json body = {
        {"appCode", text(Config::appCode)},
        {"phone", text(phone)},
        {"code", text(code)},
        {"userType", userType},
        {"needReview", needReview},
        {"defaultStatus", 1},
        {"inviteCode", text(inviteCode)},
        {"merchant", text(merchant)},
    };
    return decoded<VerifySmsResp>(dio(), dio()->post(Endpoints::verifySms.url(), body),
                                  &readRecord<VerifySmsResp>);
}

QCoro::Task<QString> AuthApi::sendSms(QString phone, QString inviteCode, QString merchant,
                                      bool needRegister) {
    const Json body = {
        {"appCode", text(Config::appCode)}, {"phone", text(phone)},         {"inviteCode", text(inviteCode)},
        {"merchant", text(merchant)},       {"needRegister", needRegister},
    };
    return decoded<QString>(dio(), dio()->post(Endpoints::sendSms.url(), body), &readRecord<QString>);
}

QCoro::Task<VerifySmsResp> AuthApi::loginByPwd(QString phone, QString pwd, int userType, bool needReview,
                                               QString inviteCode, QString merchant) {
    const Json body = {
        {"appCode", text(Config::appCode)},
        {"phone", text(phone)},
        {"pwd", text(pwd)},
        {"userType", userType},
        {"needReview", needReview},
        {"inviteCode", text(inviteCode)},
        {"merchant", text(merchant)},
    };
    return decoded<VerifySmsResp>(dio(), dio()->post(Endpoints::loginByPwd.url(), body),
                                  &readRecord<VerifySmsResp>);
}

QCoro::Task<VerifySmsResp> AuthApi::loginByAccount(QString account, QString pwd, int userType,
                                                   bool needReview, QString inviteCode, QString merchant) {
    const Json body = {
        {"appCode", text(Config::appCode)},
        {"account", text(account)},
        {"pwd", text(pwd)},
        {"userType", userType},
        {"needReview", needReview},
        {"inviteCode", text(inviteCode)},
        {"merchant", text(merchant)},
        {"loginType", 1},
    };
    return decoded<VerifySmsResp>(dio(), dio()->post(Endpoints::loginByAccount.url(), body),
                                  &readRecord<VerifySmsResp>);
}

QCoro::Task<VerifySmsResp> AuthApi::registerByPwd(QString phone, QString pwd, int userType, bool needReview,
                                                  QString merchant, QString nickName, std::optional<int> age,
                                                  std::optional<int> gender, std::optional<QString> workUnit,
                                                  int productLine) {
    Json body = {
        {"appCode", text(Config::appCode)},
        {"phone", text(phone)},
        {"pwd", text(pwd)},
        {"userType", userType},
        {"needReview", needReview},
        {"merchant", text(merchant)},
        {"channel", text(settings_.registrationChannel)},
        {"nickName", text(nickName)},
    };
    if (age) {
        body["age"] = *age;
    }
    if (gender) {
        body["gender"] = *gender;
    }
    if (workUnit) {
        body["workUnit"] = text(*workUnit);
    }
    body["productLine"] = productLine;
    return decoded<VerifySmsResp>(dio(), dio()->post(Endpoints::registerByPwd.url(), body),
                                  &readRecord<VerifySmsResp>);
}

QCoro::Task<UserInfo> AuthApi::updateUserInfo(QString jsonText) {
    return decoded<UserInfo>(dio(), dio()->post(AdminEndpoints::updateUserInfo.url(), std::move(jsonText)),
                             &readRecord<UserInfo>);
}

QCoro::Task<UserInfo> AuthApi::updateNickName(QString nickName) {
    const Json body = {{"nickName", text(nickName)}};
    return decoded<UserInfo>(dio(), dio()->post(Endpoints::updateNickName.url(), body),
                             &readRecord<UserInfo>);
}

QCoro::Task<UserPermissions> AuthApi::queryMyPermission() {
    const Json body = {
        {"appCode", text(Config::appCode)},
        {"version", Config::versionCode},
        {"product", Config::productLine},
    };
    const QString url = Endpoints::queryMyPermission.url() + u'/' + QString::number(Config::languageType);
    return decoded<UserPermissions>(dio(), dio()->post(url, body), &readRecord<UserPermissions>);
}

}  // namespace qd::framework
