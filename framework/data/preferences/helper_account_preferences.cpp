#include "framework/data/preferences/helper_account_preferences.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/logging.h"
#include "framework/core/record.h"
#include "framework/data/preferences/shared_preference_helper.h"

namespace qd::framework {
namespace {

QCoro::Task<bool> refused() {
    co_return false;
}

}  // namespace

QCoro::Task<std::optional<QString>> HelperAccountPreferences::authToken() {
    return helper_.authToken();
}

QCoro::Task<bool> HelperAccountPreferences::saveAuthToken(QString token) {
    return helper_.saveAuthToken(std::move(token));
}

QCoro::Task<qint64> HelperAccountPreferences::userId() {
    return helper_.userId();
}

QCoro::Task<bool> HelperAccountPreferences::saveUserId(qint64 id) {
    return helper_.saveUserId(id);
}

QCoro::Task<bool> HelperAccountPreferences::setUserInfo(QString json) {
    const QByteArray utf8 = json.toUtf8();
    Json record = parseJson(QByteArrayView(utf8));
    if (record.is_discarded() || !record.is_object()) {
        // The text may carry a token: say only that it was refused.
        qCWarning(lcFramework) << "Refused to store an account record that is not a JSON object";
        return refused();
    }
    return helper_.setUserInfo(std::move(record));
}

QCoro::Task<bool> HelperAccountPreferences::removeUserInfo() {
    return helper_.removeUserInfo();
}

QCoro::Task<bool> HelperAccountPreferences::isAuth() {
    return helper_.isAuth();
}

QCoro::Task<bool> HelperAccountPreferences::isLoggedIn() {
    return helper_.isLoggedIn();
}

QCoro::Task<bool> HelperAccountPreferences::saveIsAuth(bool flag) {
    return helper_.saveIsAuth(flag);
}

QCoro::Task<bool> HelperAccountPreferences::saveIsLoggedIn(bool flag) {
    return helper_.saveIsLoggedIn(flag);
}

QCoro::Task<bool> HelperAccountPreferences::saveMerchant(QString code) {
    return helper_.saveMerchant(std::move(code));
}

QCoro::Task<bool> HelperAccountPreferences::removeMerchant() {
    return helper_.removeMerchant();
}

QCoro::Task<bool> HelperAccountPreferences::saveChannel(QString code) {
    return helper_.saveChannel(std::move(code));
}

QCoro::Task<bool> HelperAccountPreferences::saveUserType(int type) {
    return helper_.saveUserType(type);
}

QCoro::Task<int> HelperAccountPreferences::productLine() {
    return helper_.productLine();
}

QCoro::Task<bool> HelperAccountPreferences::removeAppCode() {
    return helper_.removeAppCode();
}

QCoro::Task<bool> HelperAccountPreferences::removeDeviceInfoList() {
    return helper_.removeDeviceInfoList();
}

QCoro::Task<bool> HelperAccountPreferences::removeProjectSimple() {
    return helper_.removeProjectSimple();
}

QCoro::Task<bool> HelperAccountPreferences::saveExpertToken(QString token) {
    return helper_.saveExpertToken(std::move(token));
}

QCoro::Task<bool> HelperAccountPreferences::saveExpertLoginStatus() {
    return helper_.saveExpertLoginStatus();
}

QMap<QString, UserInfo> HelperAccountPreferences::getUserList() {
    QMap<QString, UserInfo> accounts;
    const Json stored = helper_.getUserList();
    for (const auto& [key, value] : stored.items()) {
        try {
            accounts.insert(toQString(key), fromJson<UserInfo>(value));
        } catch (const JsonError& error) {
            qCWarning(lcFramework).noquote()
                << "Skipped a remembered account that is not a readable record; bad key:" << error.key();
        }
    }
    return accounts;
}

QCoro::Task<bool> HelperAccountPreferences::addUserInfo(UserInfo record) {
    return helper_.addUserInfo(toJson(record));
}

}  // namespace qd::framework
