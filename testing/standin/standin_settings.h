#pragma once

#include "framework/data/api/auth_api_settings.h"

#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>

namespace qd::framework {
class Clock;
}

namespace qd::test {

// How the stand-in backend behaves. Values come from the environment, then from the defaults; the
// refresh signature's salt is the application's own setting (AuthApiSettings), so both sides read
// it from the same place.
//
// Environment: QD_STANDIN_SMS_CODE, QD_STANDIN_SAMPLE_PASSWORD, QD_STANDIN_AUTO_APPROVE ("1"/"true"),
// QD_REFRESH_SIGN_SALT (or [auth] refreshSignSalt of the deployment settings file).
struct StandInSettings {
    // The one SMS code of the stand-in: six digits, since the code screen has six cells. It is
    // shown on the stand-in's console whenever a code is requested.
    QString smsCode = QStringLiteral("246810");
    qint64 smsCodeLifetimeMs = 5 * 60 * 1000;
    // Wrong entries after which a requested code is void.
    int smsCodeAttempts = 5;
    // Password of the sample accounts seeded into a new data file.
    QString samplePassword = QStringLiteral("standin123");
    // New accounts start admitted (status 1) even when the request asks for review.
    bool autoApprove = false;
    qint64 tokenLifetimeMs = 7LL * 24 * 60 * 60 * 1000;
    // How long after its expiry a token still renews its session (once).
    qint64 renewalWindowMs = 30LL * 24 * 60 * 60 * 1000;
    // Tokens kept per account (revoked ones not counted); the oldest go first.
    int sessionsPerAccount = 20;
    QString refreshSignSalt = framework::AuthApiSettings().refreshSignSalt;
    // How far the refresh request's timestamp may be from the stand-in's clock.
    qint64 refreshSkewMs = 5 * 60 * 1000;
    // PBKDF2 rounds of new password hashes; tests lower it.
    int passwordIterations = 100'000;

    // The build the upgrade check offers; 0 offers the caller's own version code (nothing newer).
    int offeredVersionCode = 0;
    QString offeredVersionName = QStringLiteral("1.0.0");
    // 1 marks the offered build as the one under review.
    int offeredUpdateStatus = 0;
    QString offeredDownloadUrl;

    // Source of the time; null: the system clock.
    framework::Clock* clock = nullptr;

    // Throws framework::Error naming the variable when a value is unusable (an SMS code that is
    // not six digits, a sample password outside the registration rules). Values are never
    // echoed, since they are secrets.
    static StandInSettings load(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // Six ASCII digits.
    static bool isValidSmsCode(const QString& code);
    // 6 to 15 characters of ASCII letters, digits and the symbols the registration form allows.
    static bool isValidPassword(const QString& password);
};

}  // namespace qd::test
