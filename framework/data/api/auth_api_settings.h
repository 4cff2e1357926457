#pragma once

#include "framework/config/deployment_settings.h"

#include <QProcessEnvironment>
#include <QString>

#include <chrono>

namespace qd::framework {

class Clock;

// What the account client sends that belongs to the installation rather than the program: the
// salt shared with the backend for the token refresh signature and the registration channel code.
// Values come from the environment, then from the deployment settings file, then from the defaults.
//
// Settings file: [auth] refreshSignSalt, registrationChannel.
// Environment: QD_REFRESH_SIGN_SALT, QD_REGISTRATION_CHANNEL.
// The salt is signing material: it is never logged, not even when it is rejected.
struct AuthApiSettings {
    // 16 characters, as the backend expects.
    QString refreshSignSalt = QStringLiteral("Qd7Refresh2Sign9");
    QString registrationChannel = QStringLiteral("desktop");
    // Send and receive limit of the refresh request.
    std::chrono::milliseconds refreshTimeout{5'000};
    // Source of the refresh timestamp; null: the system clock.
    Clock* clock = nullptr;

    static AuthApiSettings load(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& filePath = DeploymentSettings::defaultFilePath());
};

}  // namespace qd::framework
