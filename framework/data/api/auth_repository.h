#pragma once

#include "framework/data/api/account_preferences.h"
#include "framework/data/api/auth_api.h"

#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include <memory>

namespace qd::framework {

// The account store's way to the backend and to the stored account entries. Remote operations
// pass through to AuthApi and pass failures on unchanged, except that a failed token refresh
// first emits "routerGo" with the home route and a failed start call "routerGo" with the caller's
// route. Keeps no state of its own.
class AuthRepository {
public:
    AuthRepository(std::shared_ptr<AuthApi> api, std::shared_ptr<AccountPreferences> preferences);

    QCoro::Task<QString> refreshToken(qint64 userId);
    // `route` is not sent; it is where a failure sends the user.
    QCoro::Task<InitData> appInit(QString route);
    QCoro::Task<AuthCheckResp> authCheck();
    QCoro::Task<VerifySmsResp> verifySms(QString phone, QString code, int userType, bool needReview,
                                         QString inviteCode, QString merchant);
    QCoro::Task<QString> sendSms(QString phone, QString inviteCode, QString merchant, bool needRegister);
    QCoro::Task<VerifySmsResp> loginByPwd(QString phone, QString pwd, int userType, bool needReview,
                                          QString inviteCode, QString merchant);
    QCoro::Task<VerifySmsResp> loginByAccount(QString account, QString pwd, int userType, bool needReview,
                                              QString inviteCode, QString merchant);
    QCoro::Task<VerifySmsResp> registerByPwd(QString phone, QString pwd, int userType, bool needReview,
                                             QString merchant, QString nickName, std::optional<int> age,
                                             std::optional<int> gender, std::optional<QString> workUnit,
                                             int productLine);
    QCoro::Task<UserInfo> updateNickName(QString nickName);
    QCoro::Task<UserPermissions> queryMyPermission();

    QCoro::Task<bool> saveAuthToken(QString token);
    QCoro::Task<bool> saveUserId(qint64 id);
    // -1 when none is stored.
    QCoro::Task<qint64> getUserId();
    QCoro::Task<bool> isLoggedIn();
    QCoro::Task<bool> saveIsLoggedIn(bool flag);
    QCoro::Task<bool> saveIsAuth(bool flag);
    QCoro::Task<bool> isAuth();
    // Stores the record's JSON text.
    QCoro::Task<bool> saveUserInfo(UserInfo record);
    QCoro::Task<bool> addUserInfo(UserInfo userInfo);
    // The remembered accounts.
    QMap<QString, UserInfo> getUserInfoList();
    QCoro::Task<bool> saveChannel(QString channel);
    QCoro::Task<bool> saveMerchant(QString merchant);
    QCoro::Task<bool> saveUserType(int type);
    QCoro::Task<int> getProductLine();

    // For the account types 0, 100, 200, 210, 500 and 1000: stores `token` as the expert token,
    // then sets the expert login flag and returns that result. Any other type: stores nothing and
    // returns false.
    QCoro::Task<bool> saveExpertLogged(int userType, QString token);
    static bool isExpertType(int userType);

    // Clears the session: empty token, user id -1, logged-in and auth false, then removes the
    // stored application code, merchant, device list, project and account record. Starts the writes
    // without waiting for them; they apply in order.
    bool logout();

private:
    std::shared_ptr<AuthApi> api_;
    std::shared_ptr<AccountPreferences> preferences_;
};

}  // namespace qd::framework
