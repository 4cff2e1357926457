#include "tessary/core/provider/config/provider_addresses.h"

#include "framework/config/deployment_settings.h"
#include "tessary/core/logging.h"
#include "tessary/core/provider/models/provider.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <optional>

namespace qd::tessary {

namespace {

std::optional<QString> usableAddress(QString text) {
    text = text.trimmed();
    while (text.endsWith(u'/')) {
        text.chop(1);
    }
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http");
    if (!url.isValid() || !web || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

ProviderAddresses::ProviderAddresses()
    : urls_{
          {QStringLiteral("anthropic"), QStringLiteral("https://api.anthropic.com")},
          {QStringLiteral("openai"), QStringLiteral("https://api.openai.com/v1")},
          {QStringLiteral("google"), QStringLiteral("https://generativelanguage.googleapis.com")},
          {QStringLiteral("deepseek"), QStringLiteral("https://api.deepseek.com")},
          {QStringLiteral("alibaba"), QStringLiteral("https://dashscope.aliyuncs.com")},
          {QStringLiteral("volcengine"), QStringLiteral("https://ark.cn-beijing.volces.com/api/v3")},
      } {}

QString ProviderAddresses::defaultFilePath() {
    return framework::DeploymentSettings::defaultFilePath();
}

ProviderAddresses ProviderAddresses::load(const QProcessEnvironment& environment, const QString& filePath) {
    ProviderAddresses addresses;
    const QStringList ids = addresses.urls_.keys();
    const auto apply = [&addresses](const QString& id, const QString& value, const QString& source) {
        if (const auto url = usableAddress(value)) {
            addresses.urls_.insert(id, *url);
        } else {
            qCWarning(lcTessary).noquote() << "provider address" << source
                                           << "is not a usable address; keeping" << addresses.urls_.value(id);
        }
    };
    if (!filePath.isEmpty() && QFileInfo::exists(filePath)) {
        const QSettings file(filePath, QSettings::IniFormat);
        for (const QString& id : ids) {
            const QString key = QStringLiteral("provider_urls/") + id;
            if (file.contains(key)) {
                apply(id, file.value(key).toString(), filePath + u' ' + key);
            }
        }
    }
    for (const QString& id : ids) {
        const QString key = QStringLiteral("QD_PROVIDER_URL_") + id.toUpper();
        if (environment.contains(key)) {
            apply(id, environment.value(key), key);
        }
    }
    return addresses;
}

QString getEffectiveBaseUrl(const Provider& provider, const ProviderAddresses& addresses) {
    return provider.options.baseURL ? *provider.options.baseURL : addresses.defaultBaseUrl(provider.id);
}

}  // namespace qd::tessary
