#include "framework/config/deployment_settings.h"

#include "framework/core/logging.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace qd::framework {

namespace {

enum class AddressKind { Web, Socket };

struct Setting {
    const char* fileKey;
    const char* environmentKey;
    QString DeploymentSettings::*member;
    std::optional<AddressKind> address;  // none: free text
};

const Setting kSettings[] = {
    {"backend/restUrl", "QD_REST_URL", &DeploymentSettings::restUrl, AddressKind::Web},
    {"backend/uploadUrl", "QD_UPLOAD_URL", &DeploymentSettings::uploadUrl, AddressKind::Web},
    {"backend/socketUrl", "QD_SOCKET_URL", &DeploymentSettings::socketUrl, AddressKind::Socket},
    {"site/productUrl", "QD_PRODUCT_SITE_URL", &DeploymentSettings::productSiteUrl, AddressKind::Web},
    {"merchant/default", "QD_DEFAULT_MERCHANT", &DeploymentSettings::defaultMerchant, std::nullopt},
};

// The address without trailing slashes, or none when it is not usable as a base address.
std::optional<QString> normalisedAddress(const QString& text, AddressKind kind) {
    QString trimmed = text.trimmed();
    while (trimmed.endsWith(u'/')) {
        trimmed.chop(1);
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    const QStringList schemes = kind == AddressKind::Web
                                    ? QStringList{QStringLiteral("http"), QStringLiteral("https")}
                                    : QStringList{QStringLiteral("ws"), QStringLiteral("wss")};
    // Credentials in an address would end up in logs and request lines.
    if (!url.isValid() || !schemes.contains(url.scheme()) || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        return std::nullopt;
    }
    return trimmed;
}

void apply(DeploymentSettings& settings, const Setting& setting, const QString& value,
           const QString& source) {
    if (!setting.address) {
        settings.*setting.member = value.trimmed();
        return;
    }
    if (const auto address = normalisedAddress(value, *setting.address)) {
        settings.*setting.member = *address;
        return;
    }
    // The value itself stays out of the log: it may hold what it should not.
    qCWarning(lcFramework).noquote() << "deployment setting" << source << "is not a usable address; keeping"
                                     << settings.*setting.member;
}

}  // namespace

DeploymentSettings DeploymentSettings::load(const QProcessEnvironment& environment, const QString& filePath) {
    DeploymentSettings settings;
    if (!filePath.isEmpty()) {
        if (!QFileInfo::exists(filePath)) {
            qCWarning(lcFramework).noquote() << "deployment settings file not found:" << filePath;
        } else {
            const QSettings file(filePath, QSettings::IniFormat);
            if (file.status() != QSettings::NoError) {
                qCWarning(lcFramework).noquote() << "deployment settings file is unreadable:" << filePath;
            }
            for (const Setting& setting : kSettings) {
                const QString key = QString::fromLatin1(setting.fileKey);
                if (file.contains(key)) {
                    apply(settings, setting, file.value(key).toString(),
                          filePath + QStringLiteral(" ") + key);
                }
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

QString DeploymentSettings::defaultFilePath() {
    const QString named = qEnvironmentVariable("QD_DEPLOYMENT_FILE");
    if (!named.isEmpty()) {
        return named;
    }
    return QStandardPaths::locate(QStandardPaths::AppConfigLocation, QStringLiteral("deployment.ini"));
}

}  // namespace qd::framework
