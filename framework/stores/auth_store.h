#pragma once

#include "framework/core/observable.h"
#include "framework/core/reaction.h"
#include "framework/models/account/user_info.h"
#include "framework/models/account/user_permissions.h"
#include "framework/models/account/verify_sms_resp.h"
#include "framework/models/app/init_data.h"
#include "framework/models/navigation/flow_index_node_data.h"
#include "framework/models/navigation/side_bar_tiles.h"
#include "framework/stores/auth_error_store.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {

class AuthRepository;
class Clock;
struct AuthApiSettings;
struct DeploymentSettings;

// What the account store takes from the installation.
struct AuthStoreSettings {
    // The makers' test merchant: its accounts see every sidebar tile. Empty: no merchant is.
    QString testMerchant;
    // The channel an account without one belongs to (also what registration sends).
    QString defaultChannel = QStringLiteral("desktop");
    // The avatar image host and the hosts older avatar addresses may still name.
    QString imageHost;
    QStringList formerImageHosts;

    static AuthStoreSettings from(const DeploymentSettings& deployment, const AuthApiSettings& auth);
};

// What the account store reaches beyond its repository; every hook may be left empty.
struct AuthStoreHooks {
    // The user has picked an edition on the chooser at least once; empty: taken as picked.
    std::function<bool()> editionChosen;
    // Closes the process's websocket connection.
    std::function<void()> closeSocket;
    // Takes down the per-account services; run by the user's own logout.
    std::function<void()> teardownAccount;
};

// The signed-in account: who it is, what it may open, and the inputs of the login screens. Its
// actions carry out every account operation (start-up restore, code / password / account login,
// registration, token refresh, permissions, nickname, account switch, logout) and then route the
// user: into the application ("loginSuccess", then "routerGo" with the home page or the edition
// chooser) or to "/login/review/<status>" for an account that may not enter yet.
//
// Stored account state goes through the repository. A login action changes nothing before its
// reply has been read; the login-success writes are awaited one after the other, so the token and
// the user id are stored before "loginSuccess" is emitted. Account-bound state (user id,
// permission reply, sidebar tiles, account record) never outlives its account: it is cleared at
// logout and whenever a different account is signed in. Tokens and passwords are never logged.
// UI thread only.
class AuthStore : public QObject {
    Q_OBJECT

public:
    static constexpr int kAuthSuccessPulseMs = 200;

    AuthStore(std::shared_ptr<AuthRepository> repository, Clock& clock, AuthStoreSettings settings = {},
              AuthStoreHooks hooks = {}, QObject* parent = nullptr);
    ~AuthStore() override;

    // Observables.
    const Observable<bool>& authSuccess() const { return authSuccess_; }
    const Observable<bool>& checked() const { return checked_; }
    const Observable<QString>& phone() const { return phone_; }
    const Observable<QString>& code() const { return code_; }
    const Observable<QString>& inviteCode() const { return inviteCode_; }
    const Observable<QString>& merchant() const { return merchant_; }
    const Observable<QString>& channel() const { return channel_; }
    const Observable<qint64>& userId() const { return userId_; }
    const Observable<qint64>& time() const { return time_; }
    const Observable<int>& userStatus() const { return userStatus_; }
    const Observable<int>& userType() const { return userType_; }
    const Observable<int>& productLine() const { return productLine_; }
    const Observable<std::optional<UserInfo>>& userInfo() const { return userInfo_; }
    const Observable<QString>& macAddress() const { return macAddress_; }
    const Observable<std::optional<UserPermissions>>& userPermissions() const { return userPermissions_; }
    const Observable<QList<SideBarTiles>>& sidebarTiles() const { return sidebarTiles_; }

    // Computed values.
    QList<QString> pages() const;
    QMap<QString, qint64> jsons() const;
    QString productName() const;
    bool isCrvTestMerchant() const;
    // "/" and the first permitted page, or Config::homeRoute without one.
    QString homePage() const;
    // No action replaces the shared, already completed login future.
    bool isLoading() const { return false; }

    // Plain getters.
    bool isAdmin() const { return userType_.get() == 0; }
    bool isSuper() const { return userType_.get() == 1000; }
    bool isAdminOrSuper() const { return isAdmin() || isSuper(); }
    bool isAdvanced() const;
    bool isTester() const { return userType_.get() == 500; }
    QString userTypeStr() const;
    // Status 1 (normal) or 7 (on trial).
    bool allowEnter() const;
    // "佚名" without an account record.
    QString nickName() const;
    QString avatar() const;

    // Plain fields. `isLoggedIn` follows the stored flag once read, then every login, restore and
    // logout; `initStarted` is set by the loading screen and by init().
    bool isLoggedIn = false;
    bool initStarted = false;
    AuthErrorStore& errorStore() { return errorStore_; }
    const AuthErrorStore& errorStore() const { return errorStore_; }

    // Start-up restore: reads the start data and restores the account or starts the login check;
    // a failed start call routes to `route` (through the repository), logs "App init failed" and
    // fails. See the class comment for the routing.
    QCoro::Task<InitData> init(QString route);
    // A new session token for the current account, stored (also when empty) and returned.
    QCoro::Task<QString> refreshToken();
    QCoro::Task<QString> sendSms(QString phone, QString inviteCode, bool needRegister);
    // Code login with the store's phone, code, invite code and merchant.
    QCoro::Task<VerifySmsResp> verifySms();
    QCoro::Task<VerifySmsResp> loginByPwd(QString phone, QString pwd);
    QCoro::Task<VerifySmsResp> loginByAccount(QString account, QString pwd);
    // Age, gender and work unit are left out of the request when absent.
    QCoro::Task<VerifySmsResp> registerByPwd(QString phone, QString pwd, QString nickName, std::optional<int> age,
                                             std::optional<int> gender, std::optional<QString> workUnit);
    QCoro::Task<UserInfo> updateNickName(QString nickName);
    // The cached reply unless `forceRefresh`; otherwise asks the backend and caches the reply.
    QCoro::Task<UserPermissions> queryMyPermission(bool forceRefresh = false);

    // Signs out: forgets the account (record, id, permissions, tiles), clears the stored login,
    // closes the websocket and takes down the per-account services. The caller routes.
    void logout();
    // Signs in as a remembered account.
    void switchUser(const UserInfo& userInfo);
    void setPhone(const QString& value) { phone_.set(value); }
    void setCode(const QString& value) { code_.set(value); }
    void setMerchant(const QString& value) { merchant_.set(value); }
    void setChecked(bool value) { checked_.set(value); }
    void setInviteCode(const QString& value) { inviteCode_.set(value); }
    void validatePhone(const QString& value);
    void validateCode(const QString& value);

    // `userId` when at least 1, else the stored id (-1 when none).
    QCoro::Task<qint64> getUserId();
    // `productLine` when at least 2, else the stored one (1 when none).
    QCoro::Task<int> getProductLine();
    // Sets the observable at once, then stores a present record; the result is the store's.
    QCoro::Task<bool> setUserInfo(std::optional<UserInfo> userInfo);
    // The status the server now reports: sets userStatus and, with an account record, stores the
    // record with the new "status".
    QCoro::Task<bool> updateUserStatus(int status);
    // Marks the account authorised and routes it by `status` (always the current userStatus).
    void onAuth(int status);
    bool hasPermission(const QString& key) const;
    bool hasCtrlPermission(qint64 userId) const;
    QList<FlowIndexNodeData> getIndexByGroup() const;
    qint64 getJsonId() const;
    QMap<QString, UserInfo> getUserList() const;
    QList<SideBarTiles> resetSidebarTileList(const QList<SideBarTiles>& tiles);
    // Forgets the account-bound state: user id, account record, permission reply and tiles.
    void clearAccountState();
    // Stops the store's reactions.
    void dispose();

    QString description() const;

private:
    QCoro::Task<VerifySmsResp> login(QCoro::Task<VerifySmsResp> call);
    QCoro::Task<> onLoginSuccess(VerifySmsResp reply);
    QCoro::Task<> checkLogin();
    // Switches the account-bound state to `id`, dropping what belonged to another account.
    void enterAccount(qint64 id);
    void startStoringUserInfo(const UserInfo& record);
    void readStoredLoggedIn();

    std::shared_ptr<AuthRepository> repository_;
    AuthStoreSettings settings_;
    AuthStoreHooks hooks_;
    AuthErrorStore errorStore_;

    Observable<bool> authSuccess_{false};
    Observable<bool> checked_{false};
    Observable<QString> phone_;
    Observable<QString> code_;
    Observable<QString> inviteCode_;
    Observable<QString> merchant_;
    Observable<QString> channel_;
    Observable<qint64> userId_{-1};
    Observable<qint64> time_;
    Observable<int> userStatus_{1};
    Observable<int> userType_{2};
    Observable<int> productLine_;
    Observable<std::optional<UserInfo>> userInfo_;
    Observable<QString> macAddress_;
    Observable<std::optional<UserPermissions>> userPermissions_;
    Observable<QList<SideBarTiles>> sidebarTiles_;

    // Counts the changes of authSuccess. The pulse's reset reaction tracks this count rather than the
    // flag, so that an authorisation that comes while the previous reset is still being checked
    // gets its own reset instead of leaving the flag set.
    quint64 authSuccessChanges_ = 0;
    Subscription countAuthSuccessChanges_;
    DelayedReaction<quint64> authSuccessReaction_;
    Subscription phoneValidation_;
    Subscription codeValidation_;
};

}  // namespace qd::framework
