#pragma once

#include "framework/core/json.h"

#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::plat {
class SecureStore;
}

namespace qd::models {
class ItemConfigApi;
struct MerchantConfigData;
}  // namespace qd::models

namespace qd::client {

// The provider keys built into an installation: deployment settings, never part of the program.
// Values come from the environment, then from the deployment settings file, then stay empty (an
// empty built-in key leaves its provider without one).
//
// Settings file: [apiKeys] aliyun, volcengine, pllm, bocha; and the provider layer's key table
// under its own names ([apiKeys] DASHSCOPE_API_KEY, OPENAI_API_KEY, ...: the file only, since a
// variable of that name in the environment is the user's own key, not the installation's).
// Environment: QD_ALIYUN_API_KEY, QD_VOLCENGINE_API_KEY, QD_PLLM_API_KEY, QD_BOCHA_API_KEY.
// BOCHA_API_KEY (environment only) stands in for the web-search key: when it is set, its trimmed
// value is used even when that is empty. No key is ever logged.
struct ApiKeySettings {
    struct Entry {
        QString providerId;
        QString key;
    };
    // "aliyun", "volcengine", "pllm", "bocha", in this order.
    QList<Entry> builtInKeys;
    std::optional<QString> bochaEnvironmentKey;
    // The provider layer's key table (tessary::BuiltInKeys), by table name; empty entries left out.
    QHash<QString, QString> keyTable;

    static ApiKeySettings load(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& filePath = {});
};

// What the key step needs of the LLM provider layer; the provider layer implements it.
class ProviderKeyTarget {
public:
    virtual ~ProviderKeyTarget();

    // The key stored for the provider now; none when none is.
    virtual QCoro::Task<std::optional<QString>> storedKey(QString providerId) = 0;
    // Saves the key of an LLM provider (the provider store's save, which also marks the provider as
    // custom) or, for the web-search service, through the provider manager.
    virtual QCoro::Task<> saveApiKey(QString providerId, QString key, bool webSearch) = 0;
    // Rebuilds the providers and models from the merchant's provider configuration text.
    virtual QCoro::Task<> refreshFromProviderConfigJson(QString json) = 0;
    // One diagnostic line about the provider after its key was saved (whether it has a key, its
    // models); never the key itself.
    virtual QString keyReport(const QString& providerId) const;
};

// The parts of the merchant configuration that the key step applies.
struct MerchantProviderConfig {
    struct Option {
        QString text;
        QString value;
    };
    // The provider node's configuration text; empty when there is none.
    QString providerConfig;
    QList<Option> providerOptions;
    framework::Json packages = framework::Json::array();
    framework::Json maps = framework::Json::array();

    // From the merchant configuration; an option value that is not text is written as JSON text,
    // the packages and maps by their writers.
    static MerchantProviderConfig from(const models::MerchantConfigData& merchant);
};

// The merchant configuration of application `appId` (ItemConfigApi::queryAllMerchantConfig) as
// the key step applies it. A reply the configuration reader refuses (one without departments, for
// one) fails here, and the key step then keeps the built-in keys and no packages or maps.
QCoro::Task<MerchantProviderConfig> fetchMerchantProviderConfig(std::shared_ptr<models::ItemConfigApi> api,
                                                                qint64 appId);

struct ApiKeySetupContext {
    ApiKeySettings settings;
    // None: nothing is applied (the provider layer is not wired).
    std::shared_ptr<ProviderKeyTarget> target;
    // Where the start-up notes a digest of each key it saved, so that the next start can tell its
    // own key from one the user saved since. None: every stored key counts as the user's.
    plat::SecureStore* marks = nullptr;
    // None: the merchant configuration is not asked for.
    std::function<QCoro::Task<MerchantProviderConfig>()> fetchMerchantConfig;
    // Hands the merchant's assistant-workspace packages and maps on (the item store), before the
    // keys are saved. A throw counts as a failed configuration: logged, and no merchant key applied.
    std::function<void(const framework::Json& packages, const framework::Json& maps)> applyMerchantItems;
};

// Gives the LLM providers and the web-search service their keys. Precedence, highest first: an
// option of the merchant configuration; for "bocha" BOCHA_API_KEY; the built-in key. A built-in key
// never replaces a key the user saved (a stored key the start-up did not save itself).
//
// Applies the built-in and environment keys and returns; the merchant configuration is asked for
// without waiting, and when its reply arrives the providers are rebuilt from it and the merged keys
// applied again with its options on top. Never fails: every failure is logged and skipped.
QCoro::Task<> setupTessaryAPIKeys(ApiKeySetupContext context);

// The two halves, for callers that want to wait for the reply.
QCoro::Task<> applyLocalApiKeys(ApiKeySetupContext context);
QCoro::Task<> applyMerchantApiKeys(ApiKeySetupContext context);

}  // namespace qd::client
