#include "client/app/harness_wiring.h"

#include "client/harness/harness_bundled_bootstrap_service.h"
#include "client/logging.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "models/api/harness_api.h"
#include "plat/services/preferences.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/services/harness_store.h"
#include "tessary/services/harness_sync_service.h"

namespace qd::client {

namespace {

using framework::Locator;
using tessary::HarnessMultiLangSyncService;
using tessary::HarnessStore;
using tessary::HarnessSyncService;

QCoro::Task<> initialSync(std::shared_ptr<HarnessStore> store, int languageType) {
    try {
        co_await store->sync(languageType);
    } catch (const std::exception& error) {
        qCWarning(lcClient).noquote() << "Harness initial sync failed:" << error.what();
    }
}

// The other editions of the language store, synced with one request; each edition that did not
// fail gets its system namespace reloaded.
QCoro::Task<> multiLanguageSync(std::shared_ptr<HarnessMultiLangSyncService> service,
                                QList<qint64> otherTypes) {
    try {
        const auto results = co_await service->syncManifests(otherTypes);
        Locator& locator = Locator::instance();
        if (!locator.isReady<tessary::ResourceRegistry>()) {
            co_return;
        }
        const auto registry = locator.get<tessary::ResourceRegistry>();
        for (const auto& [type, result] : results) {
            if (result.result == QLatin1String("FAILED")) {
                continue;
            }
            co_await registry->reloadNamespace(
                tessary::ResourceNamespace::system(framework::LanguageType::toCode(int(type)).toLower()));
        }
    } catch (const std::exception& error) {
        qCWarning(lcClient).noquote() << "Harness multi-lang sync failed (non-fatal):" << error.what();
    }
}

}  // namespace

QCoro::Task<> setUpHarness(Locator& locator) {
    if (!locator.isReady<models::HarnessApi>() || !locator.isReady<framework::LanguageStore>()) {
        qCWarning(lcClient)
            << "Harness services not set up: the harness client or the language store is missing";
        co_return;
    }
    const auto api = locator.get<models::HarnessApi>();
    const std::shared_ptr<plat::Preferences> preferences = co_await locator.getAsync<plat::Preferences>();
    const auto registry =
        locator.isReady<tessary::ResourceRegistry>() ? locator.get<tessary::ResourceRegistry>() : nullptr;
    const auto sync = std::make_shared<HarnessSyncService>(api, preferences, registry);
    locator.registerSingleton<HarnessSyncService>(sync);
    const auto store = std::make_shared<HarnessStore>(sync);
    locator.registerSingleton<HarnessStore>(store);
    const auto bootstrap = std::make_shared<HarnessBundledBootstrapService>(sync, preferences);
    locator.registerSingleton<HarnessBundledBootstrapService>(bootstrap);
    const auto multi =
        std::make_shared<HarnessMultiLangSyncService>(std::make_shared<HarnessSyncService>(api, preferences));
    locator.registerSingleton<HarnessMultiLangSyncService>(multi);

    const auto language = locator.get<framework::LanguageStore>();
    const int current = framework::LanguageType::toType(language->code().get());
    try {
        co_await bootstrap->installForLanguage(current);
    } catch (const std::exception& error) {
        qCWarning(lcClient).noquote() << "Bundled Harness bootstrap failed:" << error.what();
    }
    framework::detachTask(initialSync(store, current), QStringLiteral("the harness sync"));
    QList<qint64> others;
    for (const framework::Language& edition : language->languages) {
        const qint64 type = framework::LanguageType::toType(edition.code.toLower());
        if (type != current && !others.contains(type)) {
            others.append(type);
        }
    }
    if (!others.isEmpty()) {
        framework::detachTask(multiLanguageSync(multi, others),
                              QStringLiteral("the multi-language harness sync"));
    }
}

void tearDownHarness(Locator& locator) {
    // Syncs still running end without touching the backend again.
    if (locator.isReady<HarnessSyncService>()) {
        locator.get<HarnessSyncService>()->dispose();
    }
    if (locator.isReady<HarnessMultiLangSyncService>()) {
        locator.get<HarnessMultiLangSyncService>()->service().dispose();
    }
    if (locator.isRegistered<HarnessBundledBootstrapService>()) {
        locator.unregister<HarnessBundledBootstrapService>();
    }
    if (locator.isRegistered<HarnessStore>()) {
        locator.unregister<HarnessStore>();
    }
    if (locator.isRegistered<HarnessSyncService>()) {
        locator.unregister<HarnessSyncService>();
    }
    if (locator.isRegistered<HarnessMultiLangSyncService>()) {
        locator.unregister<HarnessMultiLangSyncService>();
    }
}

}  // namespace qd::client
