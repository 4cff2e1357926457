#pragma once

#include "framework/core/json.h"
#include "framework/models/account/user_info.h"
#include "testing/standin/password_check_throttle.h"
#include "testing/standin/standin_data.h"
#include "testing/standin/standin_settings.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <span>

namespace qd::framework {
class Clock;
class FileLock;
}  // namespace qd::framework

namespace qd::test {

struct HttpRequest;
class RestGateway;
class RestReply;

// The backend that the application signs in to when no real one is at hand: the account,
// start-up and framework endpoints, answered with the backend's envelope {code, errorMsg, data}
// from accounts kept in one JSON file. Tests install it on their own RestGateway; the
// quillondesk-standin program serves it on 127.0.0.1.
//
// What it keeps: accounts (passwords as salted PBKDF2 hashes), session tokens (as SHA-256 only) and
// the next account id, written atomically after every change. Requested SMS codes live in memory;
// the code is the one of the settings, valid for a limited time and a limited number of tries.
//
// The signed token refresh renews a session only for a token issued to the same account: a live
// one, or an expired one within the settings' renewal window; each token renews once. Any other
// token is refused with 401; a request without a token gets an empty token (no session). Refused
// renewals are logged with the account id and the reason, never with the token or signature.
//
// Errors answer with codes the client shows or acts on: 400 for a refused request (message in
// errorMsg), 401 for a missing or expired session token and a refused token refresh, 403 for an
// operation on someone else's account, 404 for an unknown account, 500 when the data could not be
// saved (nothing changed then).
class StandInBackend : public QObject {
    Q_OBJECT

public:
    struct SampleAccount {
        qint64 userId;
        const char* phone;
        const char* account;  // name for the account-and-password login
        const char* nickName;
        int type;
        int status;
    };
    // Seeded into a new data file, all with the settings' sample password.
    static std::span<const SampleAccount> sampleAccounts();
    static constexpr auto kSampleMerchant = "Quenby";

    // Opens the data file, creating it with the sample accounts when it does not exist yet, and
    // locks it for the lifetime of this object. An empty path keeps the data in memory only.
    // Throws framework::Error with the path and the fault when another stand-in holds the file or
    // the file cannot be used; the file is then left exactly as it was.
    explicit StandInBackend(StandInSettings settings, QString dataFile = {}, QObject* parent = nullptr);
    ~StandInBackend() override;

    // Serves the endpoints under the gateway's base path and the agreement pages of the product web
    // site beside it ("/user.html", "/private.html" and the same under "/assist/").
    void install(RestGateway& gateway);

    // The account whose live session `token` is.
    std::optional<framework::UserInfo> accountForToken(const QString& token) const;

    const StandInData& data() const { return data_; }

    // The sample records of the item, library, device, export and comment endpoints
    // (standin_catalogue.h), one section per merchant.
    const framework::Json& catalogue() const { return data_.catalogue; }
    // Changes the catalogue on a copy and keeps it once saved, like every other change.
    void changeCatalogue(const std::function<void(framework::Json&)>& change);
    // The one research sample: projects, groups, subjects and every record that points at a
    // subject (standin_research.h).
    const framework::Json& research() const { return data_.research; }
    // Changes the research sample on a copy and keeps it once saved.
    void changeResearch(const std::function<void(framework::Json&)>& change);
    // Answers `request` with `handler`'s data in an envelope; refusals (refuseRequest), malformed
    // bodies and failed saves answer with their codes, as every endpoint does.
    RestReply answerWith(const HttpRequest& request, const std::function<framework::Json(const HttpRequest&)>& handler);
    [[noreturn]] static void refuseRequest(int code, const QString& message);
    // The account of the request's session token; 401 without a live one.
    const StandInAccount& sessionOf(const HttpRequest& request) const { return requireSession(request); }
    // One workbench request while it is answered (defined beside its handlers).
    struct WorkbenchCall;
    const StandInSettings& settings() const { return settings_; }
    // The stand-in's clock, in milliseconds since the epoch.
    qint64 now() const;
    const QString& dataFile() const { return dataFile_; }

signals:
    // The phone number with its middle digits masked, and the code that now opens it.
    void smsCodeSent(const QString& maskedPhone, const QString& code);
    // Every API request once answered, with the envelope code (never a body: bodies carry
    // passwords and tokens).
    void requestAnswered(const QByteArray& method, const QString& path, int code);

private:
    using Handler = framework::Json (StandInBackend::*)(const HttpRequest&);

    struct PendingCode {
        qint64 expiresAtMs = 0;
        int attemptsLeft = 0;
        bool mayCreateAccount = false;
    };

    RestReply answer(const HttpRequest& request, Handler handler);
    void seed();
    template <class Change>
    auto mutate(Change&& change);
    const StandInAccount& requireSession(const HttpRequest& request) const;
    const StandInAccount* sessionAccount(const QString& token) const;
    framework::Json signIn(StandInData& data, qint64 userId);
    framework::Json passwordLogin(const StandInAccount* account, const QString& password,
                                  const QString& refusal);
    StandInAccount& createAccount(StandInData& data, const framework::Json& body, const QString& phone);
    void requireAccess(const StandInAccount& caller, qint64 userId) const;
    [[noreturn]] void refuseRenewal(qint64 userId, const char* reason, const QString& message) const;

    framework::Json sendSms(const HttpRequest& request);
    framework::Json verifySms(const HttpRequest& request);
    framework::Json loginByPwd(const HttpRequest& request);
    framework::Json loginByAccount(const HttpRequest& request);
    framework::Json registerByPwd(const HttpRequest& request);
    framework::Json refreshToken(const HttpRequest& request);
    framework::Json appInit(const HttpRequest& request);
    framework::Json checkAuth(const HttpRequest& request);
    framework::Json queryUserStatus(const HttpRequest& request);
    framework::Json verifyPassword(const HttpRequest& request);
    framework::Json queryMyPermission(const HttpRequest& request);
    framework::Json updateNickName(const HttpRequest& request);
    framework::Json updateUserInfo(const HttpRequest& request);
    framework::Json checkUpgrade(const HttpRequest& request);
    framework::Json queryEmbedding(const HttpRequest& request);
    framework::Json queryIdEmbeddings(const HttpRequest& request);
    framework::Json merchantConfig(const HttpRequest& request);
    framework::Json allMerchantConfig(const HttpRequest& request);
    framework::Json merchantConfigOf(const QString& merchant) const;
    framework::Json getOssFilePath(const HttpRequest& request);

    // The workbench endpoints (standin_workbench.cpp): assistant workspaces, harness, sessions and
    // retrieval chunks, studio, tools documents and praxis resources, one row and handler each.
    using WorkbenchHandler = std::function<framework::Json(WorkbenchCall&)>;
    void installWorkbench(RestGateway& gateway);
    RestReply answerWorkbench(const HttpRequest& request, const QString& routePath,
                              const WorkbenchHandler& handler);
    // Gives an older data file, or a new one, the workbench sample.
    void ensureWorkbenchSample();
    // Gives a version-1 data file the research sample and the current version, and a sample written
    // before it held the subject screens' records those records.
    void ensureResearchSample();

    StandInSettings settings_;
    QString dataFile_;
    std::unique_ptr<framework::FileLock> lock_;
    framework::Clock* clock_;
    StandInData data_;
    QHash<QString, PendingCode> codes_;
    PasswordCheckThrottle passwordChecks_;
};

}  // namespace qd::test
