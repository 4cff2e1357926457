#pragma once

#include "framework/data/api/account_preferences.h"
#include "framework/data/network/socket_credentials.h"

namespace qd::framework {

class SharedPreferenceHelper;

// The account entries the REST client, the account repository and the websocket nets read and
// write, served by the shared preference helper. Account records cross as `UserInfo` here and as
// their JSON form inside the helper.
class HelperAccountPreferences final : public AccountPreferences, public SocketCredentials {
public:
    explicit HelperAccountPreferences(SharedPreferenceHelper& helper) : helper_(helper) {}

    QCoro::Task<std::optional<QString>> authToken() override;
    QCoro::Task<bool> saveAuthToken(QString token) override;
    QCoro::Task<qint64> userId() override;
    QCoro::Task<bool> saveUserId(qint64 id) override;
    // False, storing nothing, when the text is not a JSON object.
    QCoro::Task<bool> setUserInfo(QString json) override;
    QCoro::Task<bool> removeUserInfo() override;
    QCoro::Task<bool> isAuth() override;
    QCoro::Task<bool> saveIsAuth(bool flag) override;
    QCoro::Task<bool> isLoggedIn() override;
    QCoro::Task<bool> saveIsLoggedIn(bool flag) override;
    QCoro::Task<bool> saveMerchant(QString code) override;
    QCoro::Task<bool> removeMerchant() override;
    QCoro::Task<bool> saveChannel(QString code) override;
    QCoro::Task<bool> saveUserType(int type) override;
    QCoro::Task<int> productLine() override;
    QCoro::Task<bool> removeAppCode() override;
    QCoro::Task<bool> removeDeviceInfoList() override;
    QCoro::Task<bool> removeProjectSimple() override;
    QCoro::Task<bool> saveExpertToken(QString token) override;
    QCoro::Task<bool> saveExpertLoginStatus() override;
    // Entries that are not readable account records are left out (and logged by key only).
    QMap<QString, UserInfo> getUserList() override;
    QCoro::Task<bool> addUserInfo(UserInfo record) override;

private:
    SharedPreferenceHelper& helper_;
};

}  // namespace qd::framework
