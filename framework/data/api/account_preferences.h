#pragma once

#include "framework/data/network/token_source.h"
#include "framework/models/account/user_info.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::framework {

// The account entries of the preference store that the account repository reads and writes, under
// the current environment's key prefix. The preference helper implements it; writes report the
// store's result.
class AccountPreferences : public TokenSource {
public:
    // -1 when none is stored.
    virtual QCoro::Task<qint64> userId() = 0;
    virtual QCoro::Task<bool> saveUserId(qint64 id) = 0;
    // The account record as JSON text.
    virtual QCoro::Task<bool> setUserInfo(QString json) = 0;
    virtual QCoro::Task<bool> removeUserInfo() = 0;
    // false when none is stored.
    virtual QCoro::Task<bool> isAuth() = 0;
    virtual QCoro::Task<bool> saveIsAuth(bool flag) = 0;
    // false when none is stored.
    virtual QCoro::Task<bool> isLoggedIn() = 0;
    virtual QCoro::Task<bool> saveIsLoggedIn(bool flag) = 0;
    virtual QCoro::Task<bool> saveMerchant(QString code) = 0;
    virtual QCoro::Task<bool> removeMerchant() = 0;
    virtual QCoro::Task<bool> saveChannel(QString code) = 0;
    virtual QCoro::Task<bool> saveUserType(int type) = 0;
    // 1 when none is stored.
    virtual QCoro::Task<int> productLine() = 0;
    virtual QCoro::Task<bool> removeAppCode() = 0;
    virtual QCoro::Task<bool> removeDeviceInfoList() = 0;
    virtual QCoro::Task<bool> removeProjectSimple() = 0;
    virtual QCoro::Task<bool> saveExpertToken(QString token) = 0;
    // Sets the expert login flag.
    virtual QCoro::Task<bool> saveExpertLoginStatus() = 0;
    // The remembered accounts by merchant code, "-" and phone number.
    virtual QMap<QString, UserInfo> getUserList() = 0;
    virtual QCoro::Task<bool> addUserInfo(UserInfo record) = 0;
};

}  // namespace qd::framework
