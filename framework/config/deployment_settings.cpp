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

enum class AddressKind { Web, Socket, Host, Port };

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
    {"site/imageHost", "QD_IMAGE_HOST", &DeploymentSettings::imageHost, AddressKind::Host},
    {"site/formerImageHosts", "QD_FORMER_IMAGE_HOSTS", &DeploymentSettings::formerImageHosts, std::nullopt},
    {"site/cardImageUrl", "QD_CARD_IMAGE_URL", &DeploymentSettings::cardImageUrl, AddressKind::Web},
    {"merchant/default", "QD_DEFAULT_MERCHANT", &DeploymentSettings::defaultMerchant, std::nullopt},
    {"merchant/test", "QD_TEST_MERCHANT", &DeploymentSettings::testMerchant, std::nullopt},
    {"merchant/tenant", "QD_DEFAULT_TENANT", &DeploymentSettings::defaultTenant, std::nullopt},
    {"merchant/rows", "QD_MERCHANT_ROWS", &DeploymentSettings::merchantRows, std::nullopt},
    {"intranet/restHost", "QD_INTRANET_REST_HOST", &DeploymentSettings::intranetRestHost, AddressKind::Host},
    {"intranet/socketHost", "QD_INTRANET_SOCKET_HOST", &DeploymentSettings::intranetSocketHost,
     AddressKind::Host},
    {"persona/fullName", "QD_ASSISTANT_FULL_NAME", &DeploymentSettings::assistantFullName, std::nullopt},
    {"developer/pages", "QD_DEVELOPER_PAGES", &DeploymentSettings::developerPages, std::nullopt},
    {"web/searchUrl", "QD_WEB_SEARCH_URL", &DeploymentSettings::webSearchUrl, AddressKind::Web},
    {"web/fetchAllowedHosts", "QD_WEBFETCH_ALLOWED_HOSTS", &DeploymentSettings::webFetchAllowedHosts, std::nullopt},
};

struct PortSetting {
    const char* fileKey;
    const char* environmentKey;
    int DeploymentSettings::*member;
};

const PortSetting kPortSettings[] = {
    {"intranet/restPort", "QD_INTRANET_REST_PORT", &DeploymentSettings::intranetRestPort},
    {"intranet/socketPort", "QD_INTRANET_SOCKET_PORT", &DeploymentSettings::intranetSocketPort},
};

// A bare host name or address: nothing that would change the URL it is put into.
std::optional<QString> normalisedHost(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'/') || trimmed.contains(u'@') || trimmed.contains(u'?') ||
        trimmed.contains(u'#') || trimmed.contains(u':')) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

// The address without trailing slashes, or none when it is not usable as a base address.
std::optional<QString> normalisedAddress(const QString& text, AddressKind kind) {
    if (kind == AddressKind::Host) {
        return normalisedHost(text);
    }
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

void applyPort(DeploymentSettings& settings, const PortSetting& setting, const QString& value,
               const QString& source) {
    bool ok = false;
    const int port = value.trimmed().toInt(&ok);
    if (ok && port >= 1 && port <= 65535) {
        settings.*setting.member = port;
        return;
    }
    qCWarning(lcFramework).noquote() << "deployment setting" << source << "is not a port; keeping"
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
                    // INI turns an unquoted value with commas into a list.
                    const QVariant value = file.value(key);
                    const QString text = value.typeId() == QMetaType::QStringList
                                             ? value.toStringList().join(u',')
                                             : value.toString();
                    apply(settings, setting, text, filePath + QStringLiteral(" ") + key);
                }
            }
            for (const PortSetting& setting : kPortSettings) {
                const QString key = QString::fromLatin1(setting.fileKey);
                if (file.contains(key)) {
                    applyPort(settings, setting, file.value(key).toString(),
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
    for (const PortSetting& setting : kPortSettings) {
        const QString key = QString::fromLatin1(setting.environmentKey);
        if (environment.contains(key)) {
            applyPort(settings, setting, environment.value(key), key);
        }
    }
    return settings;
}

bool DeploymentSettings::showsDeveloperPages() const {
    const QString value = developerPages.trimmed().toLower();
    return value == QStringLiteral("1") || value == QStringLiteral("true");
}

QStringList DeploymentSettings::formerImageHostList() const {
    QStringList hosts;
    for (const QString& host : formerImageHosts.split(u',', Qt::SkipEmptyParts)) {
        if (!host.trimmed().isEmpty()) {
            hosts << host.trimmed();
        }
    }
    return hosts;
}

QString DeploymentSettings::defaultFilePath() {
    const QString named = qEnvironmentVariable("QD_DEPLOYMENT_FILE");
    if (!named.isEmpty()) {
        return named;
    }
    return QStandardPaths::locate(QStandardPaths::AppConfigLocation, QStringLiteral("deployment.ini"));
}

}  // namespace qd::framework
