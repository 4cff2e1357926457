#include "framework/stores/auth_store.h"

#include "framework/config/config.h"
#include "framework/config/deployment_settings.h"
#include "framework/constants/product_line.h"
#include "framework/constants/user_status.h"
#include "framework/constants/user_type.h"
#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/logging.h"
#include "framework/core/text_checks.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/api/auth_api_settings.h"
#include "framework/data/api/auth_repository.h"
#include "framework/stores/store_description.h"

#include <QPointer>

#include <array>

namespace qd::framework {

namespace {

const QString kDefaultAvatarPath = QStringLiteral("/icons/emoji/emoji-84.svg");
constexpr int kPermissionIndexGroup = 3;

// Tiles every account sees, whatever its permitted pages.
constexpr std::array<QStringView, 7> kAlwaysShownTiles{
    u"dashboard", u"project", u"solution", u"subject", u"data", u"creative-bench", u"device"};

// A login-success write the store refused stops the steps there.
void require(bool stored, const char* what) {
    if (!stored) {
        throw Error(QStringLiteral("Cannot store the login (%1)").arg(QLatin1String(what)));
    }
}

QCoro::Task<> applyStoredLoggedIn(QPointer<AuthStore> store, QCoro::Task<bool> stored) {
    const bool flag = co_await std::move(stored);
    if (store) {
        store->isLoggedIn = flag;
    }
}

QString describeRecord(bool present, const char* type) {
    return present ? QStringLiteral("Instance of '%1'").arg(QLatin1String(type)) : QStringLiteral("null");
}

}  // namespace

AuthStoreSettings AuthStoreSettings::from(const DeploymentSettings& deployment, const AuthApiSettings& auth) {
    AuthStoreSettings settings;
    settings.testMerchant = deployment.testMerchant;
    settings.defaultChannel = auth.registrationChannel;
    settings.imageHost = deployment.imageHost;
    settings.formerImageHosts = deployment.formerImageHostList();
    return settings;
}

AuthStore::AuthStore(std::shared_ptr<AuthRepository> repository, Clock& clock, AuthStoreSettings settings,
                     AuthStoreHooks hooks, QObject* parent)
    : QObject(parent),
      repository_(std::move(repository)),
      settings_(std::move(settings)),
      hooks_(std::move(hooks)),
      merchant_(Config::merchant),
      channel_(settings_.defaultChannel),
      time_(clock.nowMs()),
      productLine_(Config::productLine),
      countAuthSuccessChanges_(observe(authSuccess_, nullptr, [this] { ++authSuccessChanges_; })),
      authSuccessReaction_(
          clock, kAuthSuccessPulseMs, {&authSuccess_}, [this] { return authSuccessChanges_; },
          [this](const quint64&) { authSuccess_.set(false); }),
      phoneValidation_(observe(phone_, this, [this] { validatePhone(phone_.get()); })),
      codeValidation_(observe(code_, this, [this] { validateCode(code_.get()); })) {
    readStoredLoggedIn();
}

AuthStore::~AuthStore() = default;

void AuthStore::readStoredLoggedIn() {
    detachTask(applyStoredLoggedIn(this, repository_->isLoggedIn()),
               QStringLiteral("reading the logged-in flag"));
}

// --- Computed values and getters -------------------------------------------------------------

QList<QString> AuthStore::pages() const {
    const auto& permissions = userPermissions_.get();
    return permissions ? permissions->pages : QList<QString>();
}

QMap<QString, qint64> AuthStore::jsons() const {
    const auto& permissions = userPermissions_.get();
    return permissions ? permissions->jsons : QMap<QString, qint64>();
}

QString AuthStore::productName() const {
    return ProductLine::toName(productLine_.get());
}

bool AuthStore::isCrvTestMerchant() const {
    return !settings_.testMerchant.isEmpty() && merchant_.get() == settings_.testMerchant;
}

QString AuthStore::homePage() const {
    const QList<QString> permitted = pages();
    if (!permitted.isEmpty()) {
        return u'/' + permitted.first();
    }
    return Config::homeRoute;
}

bool AuthStore::isAdvanced() const {
    const int type = userType_.get();
    return type == 0 || type == 100 || type == 1000;
}

QString AuthStore::userTypeStr() const {
    return UserType::toName(userType_.get());
}

bool AuthStore::allowEnter() const {
    const int status = userStatus_.get();
    return status == 1 || status == 7;
}

QString AuthStore::nickName() const {
    const auto& record = userInfo_.get();
    return record ? record->nickName : QStringLiteral("佚名");
}

QString AuthStore::avatar() const {
    const auto& record = userInfo_.get();
    if (record) {
        return record->formatAvatar(settings_.imageHost, settings_.formerImageHosts);
    }
    return QStringLiteral("https://") + settings_.imageHost + kDefaultAvatarPath;
}

// --- Actions ---------------------------------------------------------------------------------

QCoro::Task<InitData> AuthStore::init(QString route) {
    QPointer<AuthStore> self(this);
    initStarted = true;
    const int productLine = co_await getProductLine();
    if (!self) {
        throw Error(QStringLiteral("The account store is gone"));
    }
    productLine_.set(productLine);

    std::exception_ptr failure;
    InitData reply;
    try {
        reply = co_await repository_->appInit(std::move(route));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCCritical(lcFramework).noquote() << "App init failed" << describeError(failure);
        std::rethrow_exception(failure);
    }
    if (!self) {
        co_return reply;
    }
    time_.set(reply.time);

    if (reply.wechat.autologin) {
        detachTask(repository_->saveIsLoggedIn(false), QStringLiteral("storing the logged-in flag"));
        detachTask(checkLogin(), QStringLiteral("the login check"));
        co_return reply;
    }

    detachTask(repository_->saveIsLoggedIn(true), QStringLiteral("storing the logged-in flag"));
    detachTask(repository_->saveUserId(reply.wechat.userId), QStringLiteral("storing the user id"));
    enterAccount(reply.wechat.userId);
    userType_.set(reply.type);
    userStatus_.set(reply.status);
    if (reply.userInfo) {
        const UserInfo& record = *reply.userInfo;
        startStoringUserInfo(record);
        phone_.set(record.phoneNumber.value_or(QString()));
        merchant_.set(record.merchant.value_or(Config::merchant));
        channel_.set(record.channel.value_or(settings_.defaultChannel));
        detachTask(repository_->saveUserType(reply.type), QStringLiteral("storing the user type"));
        detachTask(repository_->saveMerchant(merchant_.get()), QStringLiteral("storing the merchant"));
        detachTask(repository_->saveChannel(channel_.get()), QStringLiteral("storing the channel"));
        detachTask(repository_->addUserInfo(record), QStringLiteral("remembering the account"));
    }
    isLoggedIn = true;
    onAuth(userStatus_.get());
    co_return reply;
}

QCoro::Task<> AuthStore::checkLogin() {
    QPointer<AuthStore> self(this);
    std::shared_ptr<AuthRepository> repository = repository_;
    AuthCheckResp reply;
    try {
        reply = co_await repository->authCheck();
    } catch (...) {
        qCCritical(lcFramework).noquote() << "Auth check failed" << describeError(std::current_exception());
        co_return;
    }
    if (!self) {
        co_return;
    }
    if (reply.guide) {
        detachTask(repository->saveIsLoggedIn(false), QStringLiteral("storing the logged-in flag"));
        detachTask(repository->saveAuthToken(QString()), QStringLiteral("clearing the token"));
        detachTask(repository->saveUserId(-1), QStringLiteral("clearing the user id"));
        detachTask(repository->saveUserType(2), QStringLiteral("storing the user type"));
        detachTask(repository->saveIsAuth(false), QStringLiteral("clearing the auth flag"));
        isLoggedIn = false;
        enterAccount(-1);
        authSuccess_.set(false);
        Application::emitEvent(QStringLiteral("onAuthFail"));
        co_return;
    }
    detachTask(repository->saveIsLoggedIn(true), QStringLiteral("storing the logged-in flag"));
    detachTask(repository->saveAuthToken(reply.token), QStringLiteral("storing the token"));
    detachTask(repository->saveUserId(reply.userId), QStringLiteral("storing the user id"));
    isLoggedIn = true;
    enterAccount(reply.userId);
    // The reply's own status and record are not applied: the current status decides.
    onAuth(userStatus_.get());
}

QCoro::Task<QString> AuthStore::refreshToken() {
    QPointer<AuthStore> self(this);
    std::shared_ptr<AuthRepository> repository = repository_;
    const qint64 id = co_await getUserId();
    if (self) {
        userId_.set(id);
    }
    QString token = co_await repository->refreshToken(id);
    co_await repository->saveAuthToken(token);
    co_return token;
}

QCoro::Task<QString> AuthStore::sendSms(QString phone, QString inviteCode, bool needRegister) {
    qCDebug(lcFramework) << "Sending a verification code";
    return repository_->sendSms(std::move(phone), std::move(inviteCode), merchant_.get(), needRegister);
}

QCoro::Task<VerifySmsResp> AuthStore::verifySms() {
    return login(repository_->verifySms(phone_.get(), code_.get(), Config::userType, Config::needReview,
                                        inviteCode_.get(), merchant_.get()));
}

QCoro::Task<VerifySmsResp> AuthStore::loginByPwd(QString phone, QString pwd) {
    return login(repository_->loginByPwd(std::move(phone), std::move(pwd), Config::userType,
                                         Config::needReview, inviteCode_.get(), merchant_.get()));
}

QCoro::Task<VerifySmsResp> AuthStore::loginByAccount(QString account, QString pwd) {
    return login(repository_->loginByAccount(std::move(account), std::move(pwd), Config::userType,
                                             Config::needReview, inviteCode_.get(), merchant_.get()));
}

QCoro::Task<VerifySmsResp> AuthStore::registerByPwd(QString phone, QString pwd, QString nickName,
                                                    std::optional<int> age, std::optional<int> gender,
                                                    std::optional<QString> workUnit) {
    return login(repository_->registerByPwd(std::move(phone), std::move(pwd), Config::userType,
                                            Config::needReview, merchant_.get(), std::move(nickName), age,
                                            gender, std::move(workUnit), Config::productLine));
}

QCoro::Task<VerifySmsResp> AuthStore::login(QCoro::Task<VerifySmsResp> call) {
    VerifySmsResp reply = co_await std::move(call);
    co_await onLoginSuccess(reply);
    co_return reply;
}

QCoro::Task<> AuthStore::onLoginSuccess(VerifySmsResp reply) {
    QPointer<AuthStore> self(this);
    std::shared_ptr<AuthRepository> repository = repository_;
    const UserInfo record = reply.userInfo;
    const QString merchant = record.merchant.value_or(Config::merchant);
    const QString channel = record.channel.value_or(settings_.defaultChannel);

    require(co_await repository->saveIsLoggedIn(true), "isLoggedIn");
    require(co_await repository->saveAuthToken(reply.token), "authToken");
    require(co_await repository->saveUserId(reply.userId), "userId");
    require(co_await repository->saveUserType(record.type), "userType");
    co_await repository->saveExpertLogged(record.type, reply.token);
    require(co_await repository->saveMerchant(merchant), "merchant");
    require(co_await repository->saveChannel(channel), "channel");
    // Kept only with a merchant and a phone number; a false answer is not a failure.
    co_await repository->addUserInfo(record);
    if (!self) {
        co_return;
    }

    isLoggedIn = true;
    enterAccount(reply.userId);
    startStoringUserInfo(record);
    userType_.set(record.type);
    // The reply's status decides, not the record's.
    userStatus_.set(reply.status);
    phone_.set(record.phoneNumber.value_or(QString()));
    merchant_.set(merchant);
    channel_.set(channel);
    onAuth(userStatus_.get());
}

QCoro::Task<UserInfo> AuthStore::updateNickName(QString nickName) {
    QPointer<AuthStore> self(this);
    UserInfo record = co_await repository_->updateNickName(std::move(nickName));
    if (self) {
        co_await setUserInfo(record);
    }
    co_return record;
}

QCoro::Task<UserPermissions> AuthStore::queryMyPermission(bool forceRefresh) {
    if (!forceRefresh && userPermissions_.get()) {
        co_return *userPermissions_.get();
    }
    QPointer<AuthStore> self(this);
    UserPermissions reply = co_await repository_->queryMyPermission();
    if (self) {
        userPermissions_.set(reply);
        startStoringUserInfo(reply.userInfo);
    }
    co_return reply;
}

void AuthStore::logout() {
    isLoggedIn = false;
    clearAccountState();
    repository_->logout();
    if (hooks_.closeSocket) {
        hooks_.closeSocket();
    }
    if (hooks_.teardownAccount) {
        hooks_.teardownAccount();
    }
}

void AuthStore::switchUser(const UserInfo& userInfo) {
    const QString merchant = userInfo.merchant.value_or(Config::merchant);
    const QString channel = userInfo.channel.value_or(settings_.defaultChannel);
    const QString token = userInfo.token.value_or(QString());

    enterAccount(userInfo.userId);
    userType_.set(userInfo.type);
    userStatus_.set(userInfo.status);
    merchant_.set(merchant);
    channel_.set(channel);
    phone_.set(userInfo.phoneNumber.value_or(QString()));
    startStoringUserInfo(userInfo);

    detachTask(repository_->saveIsLoggedIn(true), QStringLiteral("storing the logged-in flag"));
    detachTask(repository_->saveAuthToken(token), QStringLiteral("storing the token"));
    detachTask(repository_->saveUserId(userInfo.userId), QStringLiteral("storing the user id"));
    detachTask(repository_->saveUserType(userInfo.type), QStringLiteral("storing the user type"));
    detachTask(repository_->saveExpertLogged(userInfo.type, token),
               QStringLiteral("storing the expert login"));
    detachTask(repository_->saveMerchant(merchant), QStringLiteral("storing the merchant"));
    detachTask(repository_->saveChannel(channel), QStringLiteral("storing the channel"));

    if (hooks_.closeSocket) {
        hooks_.closeSocket();
    }
    onAuth(userStatus_.get());
}

void AuthStore::validatePhone(const QString& value) {
    if (value.isEmpty()) {
        errorStore_.setPhone(Config::isInternal ? QStringLiteral("请输入账号")
                                                : QStringLiteral("请输入手机号码"));
        return;
    }
    // Internal accounts are names, so any non-empty value passes there.
    if (!Config::isInternal && !isMobileNumber(value)) {
        errorStore_.setPhone(QStringLiteral("请输入正确的手机号码"));
        return;
    }
    errorStore_.setPhone(std::nullopt);
}

void AuthStore::validateCode(const QString& value) {
    if (value.isEmpty()) {
        errorStore_.setCode(QStringLiteral("请输入验证码"));
        return;
    }
    if (!isNumeric(value)) {
        errorStore_.setCode(QStringLiteral("请输入正确的验证码"));
        return;
    }
    errorStore_.setCode(std::nullopt);
}

// --- Other operations ------------------------------------------------------------------------

QCoro::Task<qint64> AuthStore::getUserId() {
    if (userId_.get() >= 1) {
        co_return userId_.get();
    }
    co_return co_await repository_->getUserId();
}

QCoro::Task<int> AuthStore::getProductLine() {
    if (productLine_.get() >= 2) {
        co_return productLine_.get();
    }
    co_return co_await repository_->getProductLine();
}

QCoro::Task<bool> AuthStore::setUserInfo(std::optional<UserInfo> userInfo) {
    userInfo_.set(userInfo);
    if (!userInfo) {
        co_return true;
    }
    co_return co_await repository_->saveUserInfo(*userInfo);
}

QCoro::Task<bool> AuthStore::updateUserStatus(int status) {
    userStatus_.set(status);
    if (!userInfo_.get()) {
        co_return true;
    }
    Json json = toJson(*userInfo_.get());
    json["status"] = status;
    co_return co_await setUserInfo(fromJson<UserInfo>(json));
}

void AuthStore::startStoringUserInfo(const UserInfo& record) {
    detachTask(setUserInfo(record), QStringLiteral("storing the account record"));
}

void AuthStore::onAuth(int status) {
    authSuccess_.set(true);
    detachTask(repository_->saveIsAuth(true), QStringLiteral("storing the auth flag"));
    if (status == 1 || status == 7) {
        Application::emitEvent(QStringLiteral("loginSuccess"));
        const bool editionChosen = !hooks_.editionChosen || hooks_.editionChosen();
        if (Config::appCode == Config::kResearchDesktopAppCode && !editionChosen) {
            Application::emitEvent(QStringLiteral("routerGo"), QStringLiteral("/appSelection"));
            return;
        }
        Application::emitEvent(QStringLiteral("routerGo"), homePage());
        return;
    }
    Application::emitEvent(QStringLiteral("toast"), UserStatus::toName(status));
    Application::emitEvent(QStringLiteral("routerGo"),
                           QStringLiteral("/login/review/") + QString::number(status));
}

bool AuthStore::hasPermission(const QString& key) const {
    // A permission the reply lists as false is withheld, not granted.
    const auto& permissions = userPermissions_.get();
    return permissions && permissions->permissions.value(key, false);
}

bool AuthStore::hasCtrlPermission(qint64 userId) const {
    return userId == userId_.get() || isAdmin();
}

QList<FlowIndexNodeData> AuthStore::getIndexByGroup() const {
    const auto& permissions = userPermissions_.get();
    return permissions ? permissions->indexes.value(kPermissionIndexGroup) : QList<FlowIndexNodeData>();
}

qint64 AuthStore::getJsonId() const {
    return jsons().value(QStringLiteral("bench-preinquiry-v2"), -1);
}

QMap<QString, UserInfo> AuthStore::getUserList() const {
    return repository_->getUserInfoList();
}

QList<SideBarTiles> AuthStore::resetSidebarTileList(const QList<SideBarTiles>& tiles) {
    const QList<QString> permitted = pages();
    const bool testMerchant = isCrvTestMerchant();
    QList<SideBarTiles> shown;
    for (const SideBarTiles& tile : tiles) {
        const bool always = std::find(kAlwaysShownTiles.begin(), kAlwaysShownTiles.end(),
                                      QStringView(tile.key)) != kAlwaysShownTiles.end();
        if (always || testMerchant || permitted.contains(tile.key)) {
            shown << tile;
        }
    }
    sidebarTiles_.set(shown);
    return shown;
}

void AuthStore::enterAccount(qint64 id) {
    if (id != userId_.get()) {
        clearAccountState();
    }
    userId_.set(id);
}

void AuthStore::clearAccountState() {
    userInfo_.set(std::nullopt);
    userPermissions_.set(std::nullopt);
    sidebarTiles_.set({});
    userId_.set(-1);
}

void AuthStore::dispose() {
    authSuccessReaction_.dispose();
    countAuthSuccessChanges_.disconnect();
    phoneValidation_.disconnect();
    codeValidation_.disconnect();
}

QString AuthStore::description() const {
    QStringList tileKeys;
    for (const SideBarTiles& tile : sidebarTiles_.get()) {
        tileKeys << tile.key;
    }
    QStringList jsonEntries;
    const auto entries = jsons();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        jsonEntries << it.key() + QStringLiteral(": ") + QString::number(it.value());
    }
    return StoreDescription()
        .add(u"authSuccess", describeValue(authSuccess_.get()))
        .add(u"checked", describeValue(checked_.get()))
        .add(u"phone", phone_.get())
        .add(u"code", code_.get())
        .add(u"inviteCode", inviteCode_.get())
        .add(u"merchant", merchant_.get())
        .add(u"channel", channel_.get())
        .add(u"userId", describeValue(userId_.get()))
        .add(u"time", describeValue(time_.get()))
        .add(u"userStatus", describeValue(userStatus_.get()))
        .add(u"userType", describeValue(userType_.get()))
        .add(u"productLine", describeValue(productLine_.get()))
        .add(u"userInfo", describeRecord(userInfo_.get().has_value(), "UserInfo"))
        .add(u"loginFuture", QStringLiteral("Instance of 'ObservableFuture<bool>'"))
        .add(u"macAddress", macAddress_.get())
        .add(u"userPermissions", describeRecord(userPermissions_.get().has_value(), "UserPermissions"))
        .add(u"sidebarTiles", u'[' + tileKeys.join(QStringLiteral(", ")) + u']')
        .add(u"pages", u'[' + pages().join(QStringLiteral(", ")) + u']')
        .add(u"jsons", u'{' + jsonEntries.join(QStringLiteral(", ")) + u'}')
        .add(u"productName", productName())
        .add(u"isCrvTestMerchant", describeValue(isCrvTestMerchant()))
        .add(u"homePage", homePage())
        .add(u"isLoading", describeValue(isLoading()))
        .text();
}

}  // namespace qd::framework
