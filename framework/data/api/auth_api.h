#pragma once

#include "framework/data/api/auth_api_settings.h"
#include "framework/data/api/base_api.h"
#include "framework/models/account/auth_check.h"
#include "framework/models/account/user_info.h"
#include "framework/models/account/user_permissions.h"
#include "framework/models/account/verify_sms_resp.h"
#include "framework/models/app/init_data.h"

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {

// The account operations of the backend. Every operation fails as its call or its decoding fails,
// after BaseAPI::onError has recorded it. Passwords and signatures are sent, never logged.
class AuthApi : public BaseAPI {
public:
    explicit AuthApi(std::shared_ptr<DioClient> dio, AuthApiSettings settings = AuthApiSettings::load());

    // The new session token. Signed with the shared salt; 5-second send and receive limits.
    QCoro::Task<QString> refreshToken(qint64 userId);
    // The account status.
    QCoro::Task<int> queryStatus(qint64 userId);
    QCoro::Task<InitData> appInit();
    QCoro::Task<AuthCheckResp> authCheck();
    // True exactly when the reply's data is the boolean true.
    QCoro::Task<bool> verifyPassword(qint64 userId, QString password);
    QCoro::Task<VerifySmsResp> verifySms(QString phone, QString code, int userType, bool needReview,
                                         QString inviteCode, QString merchant);
    QCoro::Task<QString> sendSms(QString phone, QString inviteCode, QString merchant, bool needRegister);
    QCoro::Task<VerifySmsResp> loginByPwd(QString phone, QString pwd, int userType, bool needReview,
                                          QString inviteCode, QString merchant);
    QCoro::Task<VerifySmsResp> loginByAccount(QString account, QString pwd, int userType, bool needReview,
                                              QString inviteCode, QString merchant);
    // Age, gender and work unit are sent only when given (the review version does not ask them).
    QCoro::Task<VerifySmsResp> registerByPwd(QString phone, QString pwd, int userType, bool needReview,
                                             QString merchant, QString nickName, std::optional<int> age,
                                             std::optional<int> gender, std::optional<QString> workUnit,
                                             int productLine);
    // Posts `jsonText` as it is.
    QCoro::Task<UserInfo> updateUserInfo(QString jsonText);
    QCoro::Task<UserInfo> updateNickName(QString nickName);
    // Posted to the permission address followed by "/" and the edition's language type.
    QCoro::Task<UserPermissions> queryMyPermission();

    // Lower-case hex MD5 of appCode "&" userId "&" timestamp "&" salt, in UTF-8.
    static QString refreshSignature(const QString& appCode, qint64 userId, qint64 timestamp,
                                    const QString& salt);

    const AuthApiSettings& settings() const { return settings_; }

private:
    AuthApiSettings settings_;
};

}  // namespace qd::framework
