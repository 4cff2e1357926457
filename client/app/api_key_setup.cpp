#include "client/app/api_key_setup.h"

#include "client/app/after_first_frame.h"

#include "client/logging.h"
#include "framework/core/canonical_json.h"
#include "framework/core/errors.h"
#include "framework/core/uncaught_error.h"
#include "models/api/item_config_api.h"
#include "models/item/merchant_config_data.h"
#include "plat/services/secure_store.h"
#include "tessary/core/provider/auth/built_in_keys.h"

#include <QFileInfo>
#include <QSettings>

#include <array>

namespace qd::client {

namespace {

using framework::Json;

const QString kWebSearchProvider = QStringLiteral("bocha");
const QString kMarkPrefix = QStringLiteral("provider_api_key_origin_");

struct KeySetting {
    const char* providerId;
    const char* fileKey;
    const char* environmentKey;
};

constexpr std::array<KeySetting, 4> kKeySettings{{
    {"aliyun", "apiKeys/aliyun", "QD_ALIYUN_API_KEY"},
    {"volcengine", "apiKeys/volcengine", "QD_VOLCENGINE_API_KEY"},
    {"pllm", "apiKeys/pllm", "QD_PLLM_API_KEY"},
    {"bocha", "apiKeys/bocha", "QD_BOCHA_API_KEY"},
}};

enum class Origin { BuiltIn, Environment, Merchant };

struct KeyEntry {
    QString providerId;
    QString key;
    Origin origin;
};

QString textOf(const Json& value) {
    if (value.is_string()) {
        return framework::toQString(value.get<std::string>());
    }
    if (value.is_null()) {
        return {};
    }
    return framework::toQString(value.dump());
}

// The map of the key step: built-in keys, BOCHA_API_KEY for the web search, then the merchant's
// options replacing entries or appending new ones.
QList<KeyEntry> mergedKeys(const ApiKeySettings& settings, const MerchantProviderConfig* merchant) {
    QList<KeyEntry> entries;
    for (const ApiKeySettings::Entry& builtIn : settings.builtInKeys) {
        if (builtIn.providerId == kWebSearchProvider && settings.bochaEnvironmentKey) {
            entries.append({builtIn.providerId, *settings.bochaEnvironmentKey, Origin::Environment});
        } else {
            entries.append({builtIn.providerId, builtIn.key, Origin::BuiltIn});
        }
    }
    if (merchant == nullptr) {
        return entries;
    }
    for (const MerchantProviderConfig::Option& option : merchant->providerOptions) {
        const QString id = option.text.trimmed();
        const QString key = option.value.trimmed();
        if (id.isEmpty() || key.isEmpty()) {
            continue;
        }
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const KeyEntry& entry) { return entry.providerId == id; });
        if (found != entries.end()) {
            *found = {id, key, Origin::Merchant};
        } else {
            entries.append({id, key, Origin::Merchant});
        }
    }
    return entries;
}

QString digestOf(const QString& key) {
    return QString::fromLatin1(framework::sha256Hex(key.toUtf8()));
}

// A stored key the start-up did not save itself is the user's.
QCoro::Task<bool> isUsersKey(ApiKeySetupContext context, QString providerId) {
    const std::optional<QString> stored = co_await context.target->storedKey(providerId);
    if (!stored || stored->isEmpty()) {
        co_return false;
    }
    if (context.marks == nullptr) {
        co_return true;
    }
    const std::optional<QString> mark = co_await context.marks->read(kMarkPrefix + providerId);
    co_return !mark || *mark != digestOf(*stored);
}

QCoro::Task<> saveKey(ApiKeySetupContext context, KeyEntry entry) {
    if (entry.origin == Origin::BuiltIn && co_await isUsersKey(context, entry.providerId)) {
        qCInfo(lcClient).noquote() << "Keeping the API key the user saved for" << entry.providerId;
        co_return;
    }
    co_await context.target->saveApiKey(entry.providerId, entry.key, entry.providerId == kWebSearchProvider);
    if (context.marks != nullptr) {
        co_await context.marks->write(kMarkPrefix + entry.providerId, digestOf(entry.key));
    }
    const QString report = context.target->keyReport(entry.providerId);
    qCInfo(lcClient).noquote() << "API key saved for" << entry.providerId << report;
}

QCoro::Task<> applyKeys(ApiKeySetupContext context, QList<KeyEntry> entries) {
    // The web-search key first, then the LLM providers in map order.
    const auto webSearch = std::find_if(entries.begin(), entries.end(), [](const KeyEntry& entry) {
        return entry.providerId == kWebSearchProvider;
    });
    if (webSearch != entries.end()) {
        const KeyEntry entry = *webSearch;
        entries.erase(webSearch);
        if (!entry.key.trimmed().isEmpty()) {
            try {
                co_await saveKey(context, entry);
            } catch (...) {
                qCCritical(lcClient).noquote() << "Saving the web-search API key failed:"
                                               << framework::describeError(std::current_exception());
            }
        }
    }
    for (const KeyEntry& entry : entries) {
        if (entry.key.isEmpty()) {
            qCWarning(lcClient).noquote() << "No API key for" << entry.providerId;
            continue;
        }
        try {
            co_await saveKey(context, entry);
        } catch (...) {
            qCCritical(lcClient).noquote() << "Saving the API key of" << entry.providerId
                                           << "failed:" << framework::describeError(std::current_exception());
        }
    }
}

}  // namespace

ApiKeySettings ApiKeySettings::load(const QProcessEnvironment& environment, const QString& filePath) {
    ApiKeySettings settings;
    std::optional<QSettings> file;
    if (!filePath.isEmpty() && QFileInfo::exists(filePath)) {
        file.emplace(filePath, QSettings::IniFormat);
    }
    for (const KeySetting& setting : kKeySettings) {
        QString key;
        const QString fileKey = QString::fromLatin1(setting.fileKey);
        if (file && file->contains(fileKey)) {
            key = file->value(fileKey).toString().trimmed();
        }
        const QString environmentKey = QString::fromLatin1(setting.environmentKey);
        if (environment.contains(environmentKey)) {
            key = environment.value(environmentKey).trimmed();
        }
        settings.builtInKeys.append({QString::fromLatin1(setting.providerId), key});
    }
    if (environment.contains(QStringLiteral("BOCHA_API_KEY"))) {
        settings.bochaEnvironmentKey = environment.value(QStringLiteral("BOCHA_API_KEY")).trimmed();
    }
    for (const QString& name : tessary::BuiltInKeys::names()) {
        const QString fileKey = QStringLiteral("apiKeys/") + name;
        const QString key =
            file && file->contains(fileKey) ? file->value(fileKey).toString().trimmed() : QString();
        if (!key.isEmpty()) {
            settings.keyTable.insert(name, key);
        }
    }
    return settings;
}

ProviderKeyTarget::~ProviderKeyTarget() = default;

QString ProviderKeyTarget::keyReport(const QString& /*providerId*/) const {
    return {};
}

MerchantProviderConfig MerchantProviderConfig::from(const models::MerchantConfigData& merchant) {
    MerchantProviderConfig config;
    config.packages = framework::listToJson(merchant.packages);
    config.maps = framework::listToJson(merchant.maps);
    config.providerConfig = merchant.providerConfig();
    for (const framework::OptionItem& option : merchant.providerOptions()) {
        config.providerOptions.append({option.text.value_or(QString()), textOf(option.value)});
    }
    return config;
}

QCoro::Task<MerchantProviderConfig> fetchMerchantProviderConfig(std::shared_ptr<models::ItemConfigApi> api,
                                                                qint64 appId) {
    co_return MerchantProviderConfig::from(co_await api->queryAllMerchantConfig(appId));
}

QCoro::Task<> applyLocalApiKeys(ApiKeySetupContext context) {
    if (!context.target) {
        qCInfo(lcClient) << "No provider layer is wired; API keys are not applied";
        co_return;
    }
    co_await applyKeys(context, mergedKeys(context.settings, nullptr));
}

QCoro::Task<> applyMerchantApiKeys(ApiKeySetupContext context) {
    if (!context.target || !context.fetchMerchantConfig) {
        co_return;
    }
    MerchantProviderConfig merchant;
    try {
        merchant = co_await context.fetchMerchantConfig();
        if (!merchant.providerConfig.isEmpty()) {
            co_await context.target->refreshFromProviderConfigJson(merchant.providerConfig);
        }
        // Packages or maps the item store cannot read fail the configuration like a bad reply.
        if (context.applyMerchantItems) {
            context.applyMerchantItems(merchant.packages, merchant.maps);
        }
    } catch (...) {
        qCWarning(lcClient).noquote() << "The merchant provider configuration failed to load:"
                                      << framework::describeError(std::current_exception());
        co_return;
    }
    co_await applyKeys(context, mergedKeys(context.settings, &merchant));
}

QCoro::Task<> setupTessaryAPIKeys(ApiKeySetupContext context) {
    co_await applyLocalApiKeys(context);
    // The window does not wait for the merchant's reply: it is applied whenever it arrives. The
    // request goes out once the first frame is painted, which need not wait for the network stack.
    AfterFirstFrame::whenPainted(nullptr, [context = std::move(context)] {
        framework::detachTask(applyMerchantApiKeys(context), QStringLiteral("the merchant API keys"));
    });
}

}  // namespace qd::client
