#include "framework/data/api/auth_api_settings.h"

#include "framework/data/network/network_logging.h"

#include <QFileInfo>
#include <QSettings>

namespace qd::framework {

namespace {

struct Setting {
    const char* fileKey;
    const char* environmentKey;
    QString AuthApiSettings::*member;
};

const Setting kSettings[] = {
    {"auth/refreshSignSalt", "QD_REFRESH_SIGN_SALT", &AuthApiSettings::refreshSignSalt},
    {"auth/registrationChannel", "QD_REGISTRATION_CHANNEL", &AuthApiSettings::registrationChannel},
};

void apply(AuthApiSettings& settings, const Setting& setting, const QString& value, const QString& source) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) {
        qCWarning(lcNetwork).noquote() << "setting" << source << "is empty; keeping the default";
        return;
    }
    if (setting.member == &AuthApiSettings::refreshSignSalt && trimmed.size() != 16) {
        qCWarning(lcNetwork).noquote() << "setting" << source << "is not 16 characters long";
    }
    settings.*setting.member = trimmed;
}

}  // namespace

AuthApiSettings AuthApiSettings::load(const QProcessEnvironment& environment, const QString& filePath) {
    AuthApiSettings settings;
    if (!filePath.isEmpty() && QFileInfo::exists(filePath)) {
        const QSettings file(filePath, QSettings::IniFormat);
        for (const Setting& setting : kSettings) {
            const QString key = QString::fromLatin1(setting.fileKey);
            if (file.contains(key)) {
                apply(settings, setting, file.value(key).toString(), filePath + u' ' + key);
            }
        }
    }
    for (const Setting& setting : kSettings) {
        const QString key = QString::fromLatin1(setting.environmentKey);
        if (environment.contains(key)) {
            apply(settings, setting, environment.value(key), key);
        }
    }
    return settings;
}

}  // namespace qd::framework
