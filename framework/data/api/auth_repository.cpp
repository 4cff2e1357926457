#include "framework/data/api/auth_repository.h"

#include "framework/config/config.h"
#include "framework/core/application.h"

#include <algorithm>
#include <array>

namespace qd::framework {

namespace {

QCoro::Task<QString> refreshOrGoHome(QCoro::Task<QString> refresh) {
    std::exception_ptr failure;
    try {
        co_return co_await std::move(refresh);
    } catch (...) {
        failure = std::current_exception();
    }
    Application::emitEvent(QStringLiteral("routerGo"), Config::homeRoute);
    std::rethrow_exception(failure);
}

QCoro::Task<InitData> initOrGo(QCoro::Task<InitData> init, QString route) {
    std::exception_ptr failure;
    try {
        co_return co_await std::move(init);
    } catch (...) {
        failure = std::current_exception();
    }
    Application::emitEvent(QStringLiteral("routerGo"), route);
    std::rethrow_exception(failure);
}

QCoro::Task<bool> storeExpertLogin(std::shared_ptr<AccountPreferences> preferences, QString token) {
    co_await preferences->saveExpertToken(std::move(token));
    co_return co_await preferences->saveExpertLoginStatus();
}

QCoro::Task<bool> notStored() {
    co_return false;
}

}  // namespace

AuthRepository::AuthRepository(std::shared_ptr<AuthApi> api, std::shared_ptr<AccountPreferences> preferences)
    : api_(std::move(api)), preferences_(std::move(preferences)) {}

QCoro::Task<QString> AuthRepository::refreshToken(qint64 userId) {
    return refreshOrGoHome(api_->refreshToken(userId));
}

QCoro::Task<InitData> AuthRepository::appInit(QString route) {
    return initOrGo(api_->appInit(), std::move(route));
}

QCoro::Task<AuthCheckResp> AuthRepository::authCheck() {
    return api_->authCheck();
}

QCoro::Task<VerifySmsResp> AuthRepository::verifySms(QString phone, QString code, int userType,
                                                     bool needReview, QString inviteCode, QString merchant) {
    return api_->verifySms(std::move(phone), std::move(code), userType, needReview, std::move(inviteCode),
                           std::move(merchant));
}

QCoro::Task<QString> AuthRepository::sendSms(QString phone, QString inviteCode, QString merchant,
                                             bool needRegister) {
    return api_->sendSms(std::move(phone), std::move(inviteCode), std::move(merchant), needRegister);
}

QCoro::Task<VerifySmsResp> AuthRepository::loginByPwd(QString phone, QString pwd, int userType,
                                                      bool needReview, QString inviteCode, QString merchant) {
    return api_->loginByPwd(std::move(phone), std::move(pwd), userType, needReview, std::move(inviteCode),
                            std::move(merchant));
}

QCoro::Task<VerifySmsResp> AuthRepository::loginByAccount(QString account, QString pwd, int userType,
                                                          bool needReview, QString inviteCode,
                                                          QString merchant) {
    return api_->loginByAccount(std::move(account), std::move(pwd), userType, needReview,
                                std::move(inviteCode), std::move(merchant));
}

QCoro::Task<VerifySmsResp> AuthRepository::registerByPwd(QString phone, QString pwd, int userType,
                                                         bool needReview, QString merchant, QString nickName,
                                                         std::optional<int> age, std::optional<int> gender,
                                                         std::optional<QString> workUnit, int productLine) {
    return api_->registerByPwd(std::move(phone), std::move(pwd), userType, needReview, std::move(merchant),
                               std::move(nickName), age, gender, std::move(workUnit), productLine);
}

QCoro::Task<UserInfo> AuthRepository::updateNickName(QString nickName) {
    return api_->updateNickName(std::move(nickName));
}

QCoro::Task<UserPermissions> AuthRepository::queryMyPermission() {
    return api_->queryMyPermission();
}

QCoro::Task<bool> AuthRepository::saveAuthToken(QString token) {
    return preferences_->saveAuthToken(std::move(token));
}

QCoro::Task<bool> AuthRepository::saveUserId(qint64 id) {
    return preferences_->saveUserId(id);
}

QCoro::Task<qint64> AuthRepository::getUserId() {
    return preferences_->userId();
}

QCoro::Task<bool> AuthRepository::isLoggedIn() {
    return preferences_->isLoggedIn();
}

QCoro::Task<bool> AuthRepository::saveIsLoggedIn(bool flag) {
    return preferences_->saveIsLoggedIn(flag);
}

QCoro::Task<bool> AuthRepository::saveIsAuth(bool flag) {
    return preferences_->saveIsAuth(flag);
}

QCoro::Task<bool> AuthRepository::isAuth() {
    return preferences_->isAuth();
}

QCoro::Task<bool> AuthRepository::saveUserInfo(UserInfo record) {
    const Json json = toJson(record);
    return preferences_->setUserInfo(toQString(json.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

QCoro::Task<bool> AuthRepository::addUserInfo(UserInfo userInfo) {
    return preferences_->addUserInfo(std::move(userInfo));
}

QMap<QString, UserInfo> AuthRepository::getUserInfoList() {
    return preferences_->getUserList();
}

QCoro::Task<bool> AuthRepository::saveChannel(QString channel) {
    return preferences_->saveChannel(std::move(channel));
}

QCoro::Task<bool> AuthRepository::saveMerchant(QString merchant) {
    return preferences_->saveMerchant(std::move(merchant));
}

QCoro::Task<bool> AuthRepository::saveUserType(int type) {
    return preferences_->saveUserType(type);
}

QCoro::Task<int> AuthRepository::getProductLine() {
    return preferences_->productLine();
}

bool AuthRepository::isExpertType(int userType) {
    static constexpr std::array kExpertTypes{0, 100, 200, 210, 500, 1000};
    return std::find(kExpertTypes.begin(), kExpertTypes.end(), userType) != kExpertTypes.end();
}

QCoro::Task<bool> AuthRepository::saveExpertLogged(int userType, QString token) {
    if (!isExpertType(userType)) {
        return notStored();
    }
    return storeExpertLogin(preferences_, std::move(token));
}

bool AuthRepository::logout() {
    // Started in order and left running; the preference store applies them in that order.
    preferences_->saveAuthToken(QString());
    preferences_->saveUserId(-1);
    preferences_->saveIsLoggedIn(false);
    preferences_->saveIsAuth(false);
    preferences_->removeAppCode();
    preferences_->removeMerchant();
    preferences_->removeDeviceInfoList();
    preferences_->removeProjectSimple();
    preferences_->removeUserInfo();
    return true;
}

}  // namespace qd::framework
