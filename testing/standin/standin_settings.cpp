#include "testing/standin/standin_settings.h"

#include "framework/core/errors.h"
#include "framework/data/api/auth_api_settings.h"

#include <QRegularExpression>

namespace qd::test {

bool StandInSettings::isValidSmsCode(const QString& code) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(code).hasMatch();
}

bool StandInSettings::isValidPassword(const QString& password) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[a-zA-Z0-9!@#$%^&*()_+={}\[\]:;"<>,.?/-]{6,15}$)"));
    return pattern.match(password).hasMatch();
}

StandInSettings StandInSettings::load(const QProcessEnvironment& environment) {
    StandInSettings settings;
    settings.refreshSignSalt = framework::AuthApiSettings::load(environment).refreshSignSalt;
    if (environment.contains(QStringLiteral("QD_STANDIN_SMS_CODE"))) {
        settings.smsCode = environment.value(QStringLiteral("QD_STANDIN_SMS_CODE")).trimmed();
        if (!isValidSmsCode(settings.smsCode)) {
            throw framework::Error(QStringLiteral("QD_STANDIN_SMS_CODE must be six digits"));
        }
    }
    if (environment.contains(QStringLiteral("QD_STANDIN_SAMPLE_PASSWORD"))) {
        settings.samplePassword = environment.value(QStringLiteral("QD_STANDIN_SAMPLE_PASSWORD"));
        if (!isValidPassword(settings.samplePassword)) {
            throw framework::Error(
                QStringLiteral("QD_STANDIN_SAMPLE_PASSWORD must be 6 to 15 letters, digits or the "
                               "registration form's symbols"));
        }
    }
    const QString approve = environment.value(QStringLiteral("QD_STANDIN_AUTO_APPROVE")).trimmed().toLower();
    settings.autoApprove = approve == QLatin1String("1") || approve == QLatin1String("true");
    return settings;
}

}  // namespace qd::test
