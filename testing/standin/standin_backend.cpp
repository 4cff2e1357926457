#include "testing/standin/standin_backend.h"

#include "framework/config/endpoints.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/text_checks.h"
#include "framework/data/api/auth_api.h"
#include "framework/models/account/auth_check.h"
#include "framework/models/account/user_permissions.h"
#include "framework/models/account/verify_sms_resp.h"
#include "framework/models/app/check_update.h"
#include "framework/models/app/init_data.h"
#include "framework/storage/file_lock.h"
#include "testing/http_request.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/standin/password_hash.h"
#include "testing/standin/standin_catalogue.h"
#include "testing/standin/standin_hospital.h"
#include "testing/standin/standin_research.h"
#include "testing/standin/standin_pages.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>

Q_LOGGING_CATEGORY(lcStandIn, "quillondesk.standin")

namespace qd::test {

using framework::Json;
using framework::UserInfo;

namespace {

// A request the stand-in refuses: the envelope code and the message the client shows.
struct Refusal {
    int code;
    QString message;
};

[[noreturn]] void refuse(int code, const QString& message) {
    throw Refusal{code, message};
}

constexpr StandInBackend::SampleAccount kSamples[] = {
    {1001, "13800000001", "researcher", "林研究员", 100, 1},
    {1002, "13800000002", "trial", "试用研究员", 100, 7},
    {1003, "13800000003", "pending", "待审核研究员", 100, 5},
    {1004, "13800000004", "disabled", "已停用研究员", 100, 2},
    {1005, "13800000005", "admin", "系统管理员", 0, 1},
};

// Accounts may sign themselves up only as these user types; administrators and testers are made
// by an administrator.
constexpr int kSelfServiceTypes[] = {2, 100, 101, 200, 210};

constexpr qint64 kFirstUserId = 1001;
constexpr int kNickNameMaxLength = 20;
constexpr int kWorkUnitMaxLength = 30;
constexpr int kEmbeddingSize = 16;

QString maskedPhone(const QString& phone) {
    return phone.size() == 11 ? phone.left(3) + QStringLiteral("****") + phone.right(4) : phone;
}

QString tokenDigest(const QString& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool isAdministrator(const UserInfo& user) {
    return user.type == 0 || user.type == 1000;
}

Json bodyOf(const HttpRequest& request) {
    Json body = request.json();
    if (!body.is_object()) {
        refuse(400, QStringLiteral("请求格式错误"));
    }
    return body;
}

QString textField(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        return {};
    }
    if (it->is_string()) {
        return framework::toQString(it->get<std::string>());
    }
    if (it->is_number()) {
        return framework::toQString(it->dump());
    }
    refuse(400, QStringLiteral("参数 %1 格式错误").arg(QLatin1String(key)));
}

// A number keeps its integer part; decimal text is read too, since form values arrive as text.
std::optional<qint64> integerField(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<qint64>();
    }
    if (it->is_number_float() && std::isfinite(it->get<double>()) && std::abs(it->get<double>()) < 9e15) {
        return qint64(std::trunc(it->get<double>()));
    }
    if (it->is_string()) {
        bool ok = false;
        const qint64 value = framework::toQString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) {
            return value;
        }
    }
    refuse(400, QStringLiteral("参数 %1 格式错误").arg(QLatin1String(key)));
}

bool flagField(const Json& body, const char* key, bool fallback) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        return fallback;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    if (it->is_number()) {
        return it->get<double>() != 0;
    }
    refuse(400, QStringLiteral("参数 %1 格式错误").arg(QLatin1String(key)));
}

void checkNewPassword(const QString& password) {
    if (!StandInSettings::isValidPassword(password)) {
        refuse(400, QStringLiteral("密码须为 6 到 15 位字母、数字或符号"));
    }
}

QString newToken() {
    return QString::fromLatin1(
        secureRandomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QStringList pagesFor(const UserInfo& user) {
    QStringList pages{QStringLiteral("dashboard"), QStringLiteral("project"), QStringLiteral("subject"),
                      QStringLiteral("schedule"),  QStringLiteral("data"),    QStringLiteral("scholar"),
                      QStringLiteral("evaluator"), QStringLiteral("device"),  QStringLiteral("resource"),
                      QStringLiteral("solution"),  QStringLiteral("harness")};
    if (isAdministrator(user)) {
        pages << QStringLiteral("permission");
    }
    return pages;
}

UserInfo withToken(UserInfo user, const QString& token) {
    user.token = token;
    return user;
}

// A fixed unit vector per text, so that equal texts compare equal and the client's similarity
// search has something to rank. Every element is a JSON real, as the client insists.
Json embeddingOf(const QString& text) {
    std::array<double, kEmbeddingSize> vector{};
    for (qsizetype i = 0; i < text.size(); ++i) {
        vector[std::size_t((text[i].unicode() * 31u + quint32(i)) % kEmbeddingSize)] += 1.0;
    }
    double norm = 0;
    for (double value : vector) {
        norm += value * value;
    }
    Json list = Json::array();
    for (double value : vector) {
        list.push_back(norm > 0 ? value / std::sqrt(norm) : 0.0);
    }
    return list;
}

// A merchant without sample records: no departments, packages, maps or provider settings.
Json merchantConfigData() {
    return Json{{"inpatientDept", Json::array()},
                {"outpatientDept", Json::array()},
                {"packages", Json::array()},
                {"maps", Json::array()}};
}

}  // namespace

std::span<const StandInBackend::SampleAccount> StandInBackend::sampleAccounts() {
    return kSamples;
}

StandInBackend::StandInBackend(StandInSettings settings, QString dataFile, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      dataFile_(std::move(dataFile)),
      clock_(settings_.clock != nullptr ? settings_.clock : &framework::Clock::system()) {
    if (!StandInSettings::isValidSmsCode(settings_.smsCode)) {
        throw framework::Error(QStringLiteral("the stand-in's SMS code must be six digits"));
    }
    if (!StandInSettings::isValidPassword(settings_.samplePassword)) {
        throw framework::Error(
            QStringLiteral("the stand-in's sample password does not meet the password rules"));
    }
    if (dataFile_.isEmpty()) {
        seed();
        return;
    }
    dataFile_ = QFileInfo(dataFile_).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(dataFile_).absolutePath())) {
        throw framework::IoError(QStringLiteral("cannot create the folder of %1").arg(dataFile_), dataFile_);
    }
    lock_ = std::make_unique<framework::FileLock>(dataFile_ + QStringLiteral(".lock"));
    if (!lock_->tryLock()) {
        throw framework::Error(QStringLiteral("%1 is in use by another stand-in backend").arg(dataFile_));
    }
    if (QFileInfo::exists(dataFile_)) {
        data_ = StandInData::load(dataFile_);
        if (data_.catalogue.is_null()) {
            // A file of an earlier stand-in keeps its accounts and gains the sample records.
            changeCatalogue([this](Json& catalogue) { catalogue = standInCatalogueSample(now()); });
        } else if (Json folded = data_.catalogue; foldCatalogueSubjects(folded, now())) {
            // A file from before the one research sample gives up the catalogue's own subjects.
            changeCatalogue([&folded](Json& catalogue) { catalogue = std::move(folded); });
        }
        ensureWorkbenchSample();
        ensureResearchSample();
        return;
    }
    seed();
    data_.save(dataFile_);
    // Password hashes are nobody else's business; later writes keep these permissions.
    QFile::setPermissions(dataFile_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

StandInBackend::~StandInBackend() = default;

qint64 StandInBackend::now() const {
    return clock_->nowMs();
}

void StandInBackend::seed() {
    data_ = StandInData();
    for (const SampleAccount& sample : kSamples) {
        StandInAccount account;
        UserInfo& user = account.user;
        user.userId = sample.userId;
        user.account = QString::fromUtf8(sample.account);
        user.nickName = QString::fromUtf8(sample.nickName);
        user.type = sample.type;
        user.status = sample.status;
        user.code = QStringLiteral("QD%1").arg(sample.userId);
        user.phoneNumber = QString::fromUtf8(sample.phone);
        user.merchant = QString::fromLatin1(kSampleMerchant);
        user.createTime = now();
        user.registerTime = now();
        account.passwordHash = hashPassword(settings_.samplePassword, settings_.passwordIterations);
        data_.accounts << account;
        data_.nextUserId = std::max(data_.nextUserId, sample.userId + 1);
    }
    data_.nextUserId = std::max(data_.nextUserId, kFirstUserId);
    data_.catalogue = standInCatalogueSample(now());
    data_.research = standInResearchSample(now());
    ensureWorkbenchSample();
}

template <class Change>
auto StandInBackend::mutate(Change&& change) {
    // Work on a copy, so that a failed save leaves both the file and the served data as they were.
    StandInData next = data_;
    auto result = change(next);
    if (!dataFile_.isEmpty()) {
        next.save(dataFile_);
    }
    data_ = std::move(next);
    return result;
}

void StandInBackend::install(RestGateway& gateway) {
    using framework::AdminEndpoints;
    using framework::Endpoints;
    struct Route {
        const char* method;
        framework::Endpoint endpoint;
        Handler handler;
        const char* suffix;
    };
    const Route routes[] = {
        {"POST", Endpoints::sendSms, &StandInBackend::sendSms, ""},
        {"POST", Endpoints::verifySms, &StandInBackend::verifySms, ""},
        {"POST", Endpoints::loginByPwd, &StandInBackend::loginByPwd, ""},
        {"POST", Endpoints::loginByAccount, &StandInBackend::loginByAccount, ""},
        {"POST", Endpoints::registerByPwd, &StandInBackend::registerByPwd, ""},
        {"POST", Endpoints::refreshToken, &StandInBackend::refreshToken, ""},
        {"GET", Endpoints::appInit, &StandInBackend::appInit, ""},
        {"POST", Endpoints::checkAuth, &StandInBackend::checkAuth, ""},
        {"POST", Endpoints::queryUserStatus, &StandInBackend::queryUserStatus, ""},
        {"POST", Endpoints::verifyPassword, &StandInBackend::verifyPassword, ""},
        // The client appends "/" and its edition type.
        {"POST", Endpoints::queryMyPermission, &StandInBackend::queryMyPermission, "/*"},
        {"POST", Endpoints::updateNickName, &StandInBackend::updateNickName, ""},
        {"POST", AdminEndpoints::updateUserInfo, &StandInBackend::updateUserInfo, ""},
        {"POST", Endpoints::checkUpgrade, &StandInBackend::checkUpgrade, ""},
        {"POST", Endpoints::queryEmbedding, &StandInBackend::queryEmbedding, ""},
        {"POST", Endpoints::queryIdEmbeddings, &StandInBackend::queryIdEmbeddings, ""},
        {"POST", Endpoints::queryAllMerchantConfig, &StandInBackend::allMerchantConfig, ""},
        {"GET", Endpoints::queryMerchantConfig, &StandInBackend::merchantConfig, ""},
        {"POST", Endpoints::getOssFilePath, &StandInBackend::getOssFilePath, ""},
    };
    for (const Route& route : routes) {
        const QPointer<StandInBackend> guard(this);
        const Handler handler = route.handler;
        gateway.on(route.method, route.endpoint.path() + QLatin1String(route.suffix),
                   RestReply::handler([guard, handler](const HttpRequest& request) {
                       if (guard.isNull()) {
                           return RestReply::envelope(503, std::nullopt, QStringLiteral("服务已停止"));
                       }
                       return guard->answer(request, handler);
                   }));
    }
    installCatalogueRoutes(*this, gateway);
    installResearchRoutes(*this, gateway);
    installHospitalRoutes(*this, gateway);
    installWorkbench(gateway);
    installAgreementPages(gateway);
}

RestReply StandInBackend::answer(const HttpRequest& request, Handler handler) {
    return answerWith(request, [this, handler](const HttpRequest& r) { return (this->*handler)(r); });
}

void StandInBackend::refuseRequest(int code, const QString& message) {
    refuse(code, message);
}

void StandInBackend::changeResearch(const std::function<void(Json&)>& change) {
    mutate([&change](StandInData& data) {
        change(data.research);
        return true;
    });
}

void StandInBackend::ensureResearchSample() {
    Json completed = data_.research;
    const bool gained = completeResearchSample(completed, now());
    if (!data_.research.is_null() && data_.version == StandInData::kVersion && !gained) {
        return;
    }
    // A file of the first version keeps everything it holds and gains the research sample; one
    // written before the sample held every subject gains the subjects' records.
    mutate([this, &completed](StandInData& data) {
        data.research = completed.is_null() ? standInResearchSample(now()) : std::move(completed);
        data.version = StandInData::kVersion;
        return true;
    });
}

void StandInBackend::changeCatalogue(const std::function<void(Json&)>& change) {
    mutate([&change](StandInData& data) {
        change(data.catalogue);
        return true;
    });
}

RestReply StandInBackend::answerWith(const HttpRequest& request,
                                     const std::function<Json(const HttpRequest&)>& handler) {
    int code = 200;
    RestReply reply;
    try {
        reply = RestReply::envelope(200, handler(request));
    } catch (const Refusal& refusal) {
        code = refusal.code;
        reply = RestReply::envelope(code, std::nullopt, refusal.message);
    } catch (const framework::JsonError&) {
        code = 400;
        reply = RestReply::envelope(code, std::nullopt, QStringLiteral("请求格式错误"));
    } catch (const framework::Error& error) {
        // A failed save: nothing changed, and the client hears so.
        qCWarning(lcStandIn).noquote() << "could not save the stand-in data:" << error.message();
        code = 500;
        reply = RestReply::envelope(code, std::nullopt, QStringLiteral("数据保存失败，请稍后重试"));
    } catch (const std::exception& error) {
        qCWarning(lcStandIn) << "request failed:" << error.what();
        code = 500;
        reply = RestReply::envelope(code, std::nullopt, QStringLiteral("服务异常"));
    }
    emit requestAnswered(request.method, request.path, code);
    return reply;
}

const StandInAccount* StandInBackend::sessionAccount(const QString& token) const {
    if (token.isEmpty()) {
        return nullptr;
    }
    const QString digest = tokenDigest(token);
    const qint64 time = now();
    for (const StandInSession& session : data_.sessions) {
        if (session.tokenSha256 == digest && !session.revoked && session.expiresAtMs > time) {
            return data_.findById(session.userId);
        }
    }
    return nullptr;
}

std::optional<UserInfo> StandInBackend::accountForToken(const QString& token) const {
    const StandInAccount* account = sessionAccount(token);
    return account != nullptr ? std::optional<UserInfo>(account->user) : std::nullopt;
}

const StandInAccount& StandInBackend::requireSession(const HttpRequest& request) const {
    const StandInAccount* account = sessionAccount(QString::fromUtf8(request.header("token")));
    if (account == nullptr) {
        refuse(401, QStringLiteral("登录已过期，请重新登录"));
    }
    return *account;
}

void StandInBackend::requireAccess(const StandInAccount& caller, qint64 userId) const {
    if (caller.user.userId != userId && !isAdministrator(caller.user)) {
        refuse(403, QStringLiteral("无权操作该账号"));
    }
    if (data_.findById(userId) == nullptr) {
        refuse(404, QStringLiteral("账号不存在"));
    }
}

Json StandInBackend::signIn(StandInData& data, qint64 userId) {
    const QString token = newToken();
    const qint64 time = now();
    // Records live on through the renewal window, then nothing can be done with them.
    data.sessions.removeIf([this, time](const StandInSession& session) {
        return session.expiresAtMs + settings_.renewalWindowMs <= time;
    });
    const auto heldBy = [userId](const StandInSession& session) {
        return session.userId == userId && !session.revoked;
    };
    qsizetype held = std::count_if(data.sessions.cbegin(), data.sessions.cend(), heldBy);
    for (qsizetype i = 0; i < data.sessions.size() && held >= settings_.sessionsPerAccount;) {
        if (heldBy(data.sessions[i])) {
            data.sessions.removeAt(i);
            --held;
        } else {
            ++i;
        }
    }
    data.sessions << StandInSession{tokenDigest(token), userId, time + settings_.tokenLifetimeMs};

    StandInAccount& account = *data.findById(userId);
    account.user.loginTime = time;
    framework::VerifySmsResp reply;
    reply.token = token;
    reply.unionId = account.user.unionId;
    reply.openId = account.user.openId;
    reply.phone = account.user.phoneNumber.value_or(QString());
    reply.userId = userId;
    reply.status = account.user.status;
    reply.userInfo = withToken(account.user, token);
    return framework::toJson(reply);
}

StandInAccount& StandInBackend::createAccount(StandInData& data, const Json& body, const QString& phone) {
    const int type = int(integerField(body, "userType").value_or(2));
    if (std::find(std::begin(kSelfServiceTypes), std::end(kSelfServiceTypes), type) ==
        std::end(kSelfServiceTypes)) {
        refuse(400, QStringLiteral("不支持的用户类型"));
    }
    const bool needReview = flagField(body, "needReview", true);
    const int admitted = int(integerField(body, "defaultStatus").value_or(1));
    StandInAccount account;
    UserInfo& user = account.user;
    user.userId = data.nextUserId++;
    user.type = type;
    user.status = settings_.autoApprove ? 1 : (needReview ? 5 : (admitted == 7 ? 7 : 1));
    user.phoneNumber = phone;
    user.nickName = QStringLiteral("用户") + phone.right(4);
    user.code = QStringLiteral("QD%1").arg(user.userId);
    if (const QString merchant = textField(body, "merchant"); !merchant.isEmpty()) {
        user.merchant = merchant;
    }
    if (const QString channel = textField(body, "channel"); !channel.isEmpty()) {
        user.channel = channel;
    }
    user.createTime = now();
    user.registerTime = now();
    data.accounts << account;
    return data.accounts.last();
}

Json StandInBackend::sendSms(const HttpRequest& request) {
    const Json body = bodyOf(request);
    const QString phone = textField(body, "phone");
    if (!framework::isMobileNumber(phone)) {
        refuse(400, QStringLiteral("请输入正确的手机号码"));
    }
    // Where registration is offered, a code opens only registered accounts; elsewhere the first
    // code login signs the number up.
    const bool needRegister = flagField(body, "needRegister", false);
    if (needRegister && data_.findByPhone(phone) == nullptr) {
        refuse(400, QStringLiteral("该手机号未注册，请先注册"));
    }
    codes_.insert(phone,
                  PendingCode{now() + settings_.smsCodeLifetimeMs, settings_.smsCodeAttempts, !needRegister});
    emit smsCodeSent(maskedPhone(phone), settings_.smsCode);
    return Json("验证码已发送");
}

Json StandInBackend::verifySms(const HttpRequest& request) {
    const Json body = bodyOf(request);
    const QString phone = textField(body, "phone");
    const QString code = textField(body, "code");
    const auto pending = codes_.find(phone);
    if (pending == codes_.end()) {
        refuse(400, QStringLiteral("请先获取验证码"));
    }
    if (pending->expiresAtMs <= now()) {
        codes_.erase(pending);
        refuse(400, QStringLiteral("验证码已过期，请重新获取"));
    }
    if (code != settings_.smsCode) {
        if (--pending->attemptsLeft <= 0) {
            codes_.erase(pending);
            refuse(400, QStringLiteral("验证码错误次数过多，请重新获取"));
        }
        refuse(400, QStringLiteral("验证码错误"));
    }
    const bool mayCreate = pending->mayCreateAccount;
    const Json reply = mutate([&](StandInData& data) {
        StandInAccount* account = data.findByPhone(phone);
        if (account == nullptr) {
            if (!mayCreate) {
                refuse(400, QStringLiteral("该手机号未注册，请先注册"));
            }
            account = &createAccount(data, body, phone);
        }
        return signIn(data, account->user.userId);
    });
    // A code opens one login.
    codes_.remove(phone);
    return reply;
}

Json StandInBackend::passwordLogin(const StandInAccount* account, const QString& password,
                                   const QString& refusal) {
    // One answer for an unknown account and a wrong password, so that it tells nothing about which.
    if (account == nullptr || !passwordMatches(password, account->passwordHash)) {
        refuse(400, refusal);
    }
    const qint64 userId = account->user.userId;
    return mutate([&](StandInData& data) { return signIn(data, userId); });
}

Json StandInBackend::loginByPwd(const HttpRequest& request) {
    const Json body = bodyOf(request);
    return passwordLogin(data_.findByPhone(textField(body, "phone")), textField(body, "pwd"),
                         QStringLiteral("手机号或密码错误"));
}

Json StandInBackend::loginByAccount(const HttpRequest& request) {
    const Json body = bodyOf(request);
    return passwordLogin(data_.findByAccountName(textField(body, "account")), textField(body, "pwd"),
                         QStringLiteral("账号或密码错误"));
}

Json StandInBackend::registerByPwd(const HttpRequest& request) {
    const Json body = bodyOf(request);
    const QString phone = textField(body, "phone");
    const QString password = textField(body, "pwd");
    const QString name = textField(body, "nickName").trimmed();
    if (!framework::isMobileNumber(phone)) {
        refuse(400, QStringLiteral("请输入正确的手机号码"));
    }
    checkNewPassword(password);
    if (name.isEmpty() || name.size() > kNickNameMaxLength) {
        refuse(400, QStringLiteral("请输入正确的姓名"));
    }
    // Age, gender and work unit are absent while the running version is under review.
    const std::optional<qint64> age = integerField(body, "age");
    if (age && (*age < 0 || *age > 150)) {
        refuse(400, QStringLiteral("请输入正确的年龄"));
    }
    const std::optional<qint64> gender = integerField(body, "gender");
    if (gender && *gender != 1 && *gender != 2) {
        refuse(400, QStringLiteral("请选择正确的性别"));
    }
    const QString workUnit = textField(body, "workUnit").trimmed();
    if (workUnit.size() > kWorkUnitMaxLength) {
        refuse(400, QStringLiteral("请输入正确的工作单位"));
    }
    if (data_.findByPhone(phone) != nullptr) {
        refuse(400, QStringLiteral("该手机号已注册，请直接登录"));
    }
    const QString hash = hashPassword(password, settings_.passwordIterations);
    return mutate([&](StandInData& data) {
        StandInAccount& account = createAccount(data, body, phone);
        account.user.nickName = name;
        account.passwordHash = hash;
        account.age = age ? std::optional<int>(int(*age)) : std::nullopt;
        account.workUnit = workUnit;
        if (gender) {
            account.user.gender = int(*gender);
        }
        return signIn(data, account.user.userId);
    });
}

void StandInBackend::refuseRenewal(qint64 userId, const char* reason, const QString& message) const {
    // Who and why only: the token and the signature stay out of every log.
    qCInfo(lcStandIn).noquote() << "token refresh refused for user" << userId << "-" << reason;
    refuse(401, message);
}

// The signature only shows that the caller knows the salt every client holds; the session is
// renewed only for a token this stand-in issued to that same account, live or expired within the
// renewal window, and not renewed before. The presented token is revoked by the renewal.
Json StandInBackend::refreshToken(const HttpRequest& request) {
    const Json body = bodyOf(request);
    const QString appCode = textField(body, "appCode");
    const qint64 userId = integerField(body, "userId").value_or(-1);
    const qint64 timestamp = integerField(body, "timestamp").value_or(0);
    const QString expected =
        framework::AuthApi::refreshSignature(appCode, userId, timestamp, settings_.refreshSignSalt);
    const QByteArray sign = textField(body, "sign").toLatin1();
    if (!constantTimeEquals(sign, expected.toLatin1())) {
        refuseRenewal(userId, "bad signature", QStringLiteral("签名无效"));
    }
    if (std::abs(now() - timestamp) > settings_.refreshSkewMs) {
        refuseRenewal(userId, "stale signature", QStringLiteral("签名已过期"));
    }
    if (data_.findById(userId) == nullptr) {
        refuseRenewal(userId, "unknown account", QStringLiteral("账号不存在"));
    }
    const QString token = QString::fromUtf8(request.header("token"));
    if (token.isEmpty()) {
        // Nothing to renew (a client whose token lived in memory only, say): an empty token, which
        // the client takes as "no session" and answers with its login page.
        qCInfo(lcStandIn).noquote() << "token refresh refused for user" << userId << "- no token";
        return Json("");
    }
    const QString expiredMessage = QStringLiteral("登录已过期，请重新登录");
    const QString digest = tokenDigest(token);
    const auto found =
        std::find_if(data_.sessions.cbegin(), data_.sessions.cend(),
                     [&digest](const StandInSession& session) { return session.tokenSha256 == digest; });
    if (found == data_.sessions.cend()) {
        refuseRenewal(userId, "token not issued here", expiredMessage);
    }
    if (found->userId != userId) {
        refuseRenewal(userId, "token of another account", expiredMessage);
    }
    if (found->revoked) {
        refuseRenewal(userId, "revoked token", expiredMessage);
    }
    if (found->expiresAtMs + settings_.renewalWindowMs <= now()) {
        refuseRenewal(userId, "token past the renewal window", expiredMessage);
    }
    const qsizetype index = found - data_.sessions.cbegin();
    return mutate([&](StandInData& data) {
        data.sessions[index].revoked = true;
        return signIn(data, userId).at("token");
    });
}

Json StandInBackend::appInit(const HttpRequest& request) {
    const QString token = QString::fromUtf8(request.header("token"));
    framework::InitData reply;
    reply.time = now();
    if (const StandInAccount* account = sessionAccount(token)) {
        reply.status = account->user.status;
        reply.type = account->user.type;
        reply.userId = account->user.userId;
        reply.userInfo = withToken(account->user, token);
        reply.wechat.userId = account->user.userId;
        reply.wechat.openId = account->user.openId;
        return framework::toJson(reply);
    }
    // No session: the client must confirm the login first, and that check sends it to the login
    // screen. A restore here would admit whoever asks.
    reply.status = 0;
    reply.type = 2;
    reply.userId = 0;
    reply.wechat.autologin = true;
    return framework::toJson(reply);
}

Json StandInBackend::checkAuth(const HttpRequest& request) {
    const QString token = QString::fromUtf8(request.header("token"));
    framework::AuthCheckResp reply;
    if (const StandInAccount* account = sessionAccount(token)) {
        reply.guide = false;
        reply.openId = account->user.openId;
        reply.userId = account->user.userId;
        reply.status = account->user.status;
        reply.token = token;
        reply.userInfo = withToken(account->user, token);
    } else {
        reply.guide = true;
    }
    return framework::toJson(reply);
}

Json StandInBackend::queryUserStatus(const HttpRequest& request) {
    const StandInAccount& caller = requireSession(request);
    const qint64 userId = integerField(bodyOf(request), "userId").value_or(caller.user.userId);
    requireAccess(caller, userId);
    return data_.findById(userId)->user.status;
}

Json StandInBackend::verifyPassword(const HttpRequest& request) {
    const StandInAccount& caller = requireSession(request);
    const Json body = bodyOf(request);
    const qint64 userId = integerField(body, "userId").value_or(caller.user.userId);
    requireAccess(caller, userId);
    if (!passwordChecks_.allows(userId, now())) {
        refuse(429, QStringLiteral("密码错误次数过多，请稍后再试"));
    }
    const bool matches = passwordMatches(textField(body, "password"), data_.findById(userId)->passwordHash);
    passwordChecks_.record(userId, matches, now());
    return matches;
}

Json StandInBackend::queryMyPermission(const HttpRequest& request) {
    const StandInAccount& caller = requireSession(request);
    framework::UserPermissions reply;
    reply.userInfo = withToken(caller.user, QString::fromUtf8(request.header("token")));
    reply.pages = pagesFor(caller.user);
    for (const QString& page : reply.pages) {
        reply.permissions.insert(page, true);
    }
    // Research groups are made and changed by administrators and admitted researchers; the trial
    // account only looks.
    const bool groups = isAdministrator(caller.user) || (caller.user.type == 100 && caller.user.status == 1);
    reply.permissions.insert(QStringLiteral("group:create"), groups);
    reply.permissions.insert(QStringLiteral("group:edit"), groups);
    // The same accounts make projects and edit the ones they made.
    reply.permissions.insert(QStringLiteral("project:create"), groups);
    reply.permissions.insert(QStringLiteral("project:edit"), groups);
    return framework::toJson(reply);
}

Json StandInBackend::updateNickName(const HttpRequest& request) {
    const qint64 userId = requireSession(request).user.userId;
    const QString name = textField(bodyOf(request), "nickName").trimmed();
    if (name.isEmpty()) {
        refuse(400, QStringLiteral("昵称不能为空"));
    }
    if (name.size() > kNickNameMaxLength) {
        refuse(400, QStringLiteral("昵称不能超过%1个字符").arg(kNickNameMaxLength));
    }
    const QString token = QString::fromUtf8(request.header("token"));
    return mutate([&](StandInData& data) {
        StandInAccount& account = *data.findById(userId);
        account.user.nickName = name;
        return framework::toJson(withToken(account.user, token));
    });
}

Json StandInBackend::updateUserInfo(const HttpRequest& request) {
    const StandInAccount& caller = requireSession(request);
    const Json body = bodyOf(request);
    const qint64 userId = integerField(body, "userId").value_or(caller.user.userId);
    requireAccess(caller, userId);
    const StandInAccount& target = *data_.findById(userId);
    const bool byAdministrator = isAdministrator(caller.user);

    // Type, status and merchant decide what an account may do: only an administrator changes them.
    const auto type = integerField(body, "type");
    const auto status = integerField(body, "status");
    const QString merchant = textField(body, "merchant");
    const bool privilegedChange =
        (type && *type != target.user.type) || (status && *status != target.user.status) ||
        (!merchant.isEmpty() && merchant != target.user.merchant.value_or(QString()));
    if (privilegedChange && !byAdministrator) {
        refuse(403, QStringLiteral("无权修改账号类型、状态或商户"));
    }

    const QString password = textField(body, "password");
    QString hash;
    if (!password.isEmpty()) {
        if (body.contains("confirmPassword") && textField(body, "confirmPassword") != password) {
            refuse(400, QStringLiteral("两次密码输入不一致"));
        }
        checkNewPassword(password);
        // Someone holding only a session token must not be able to take the account over.
        const bool ownChange = caller.user.userId == userId;
        if (ownChange && !target.passwordHash.isEmpty() &&
            !passwordMatches(textField(body, "oldPassword"), target.passwordHash)) {
            refuse(400, QStringLiteral("旧密码错误"));
        }
        hash = hashPassword(password, settings_.passwordIterations);
    }
    const QString nickName = textField(body, "nickName").trimmed();
    if (nickName.size() > kNickNameMaxLength) {
        refuse(400, QStringLiteral("昵称不能超过%1个字符").arg(kNickNameMaxLength));
    }
    const QString token = QString::fromUtf8(request.header("token"));
    const bool self = caller.user.userId == userId;
    return mutate([&](StandInData& data) {
        StandInAccount& account = *data.findById(userId);
        if (!nickName.isEmpty()) {
            account.user.nickName = nickName;
        }
        if (type) {
            account.user.type = int(*type);
        }
        if (status) {
            account.user.status = int(*status);
        }
        if (!merchant.isEmpty()) {
            account.user.merchant = merchant;
        }
        if (!hash.isEmpty()) {
            account.passwordHash = hash;
        }
        return framework::toJson(self ? withToken(account.user, token) : account.user);
    });
}

Json StandInBackend::checkUpgrade(const HttpRequest& request) {
    const qint64 running = integerField(bodyOf(request), "versionCode").value_or(0);
    framework::CheckUpdate reply;
    reply.code = 200;
    reply.versionCode = settings_.offeredVersionCode > 0 ? settings_.offeredVersionCode : int(running);
    reply.msg =
        reply.versionCode > running ? QStringLiteral("发现新版本") : QStringLiteral("当前已是最新版本");
    reply.updateStatus = settings_.offeredUpdateStatus;
    reply.versionName = settings_.offeredVersionName;
    reply.modifyContent = QStringLiteral("本地演示服务");
    reply.uploadTime = QDateTime::fromMSecsSinceEpoch(now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    reply.downloadUrl = settings_.offeredDownloadUrl;
    return framework::toJson(reply);
}

Json StandInBackend::queryEmbedding(const HttpRequest& request) {
    requireSession(request);
    return embeddingOf(textField(bodyOf(request), "input"));
}

Json StandInBackend::queryIdEmbeddings(const HttpRequest& request) {
    requireSession(request);
    bodyOf(request);
    return Json::array();
}

Json StandInBackend::allMerchantConfig(const HttpRequest& request) {
    // Asked during start-up, before anyone has signed in: the configuration of the merchant the
    // stand-in runs for.
    bodyOf(request);
    return merchantConfigOf(QString::fromLatin1(kSampleMerchant));
}

Json StandInBackend::merchantConfig(const HttpRequest& request) {
    return merchantConfigOf(requireSession(request).user.merchant.value_or(QString()));
}

Json StandInBackend::merchantConfigOf(const QString& merchant) const {
    const auto section = data_.catalogue.is_object() ? data_.catalogue.find(framework::toStdString(merchant))
                                                     : data_.catalogue.end();
    if (section == data_.catalogue.end() || !section->contains("merchantConfig")) {
        return merchantConfigData();
    }
    return (*section)["merchantConfig"];
}

Json StandInBackend::getOssFilePath(const HttpRequest& request) {
    requireSession(request);
    // The stand-in keeps no object store: a stored address is already readable as it is.
    return Json(framework::toStdString(QString::fromUtf8(request.body).trimmed()));
}

}  // namespace qd::test
