#include "client/app/sandbox_wiring.h"

#include "client/app/api_key_setup.h"
#include "client/app/dialog_tool_confirmation.h"
#include "framework/config/deployment_settings.h"
#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/sandbox/sandbox_manager.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/core/tool/tools/web_tool_settings.h"
#include "tessary/stores/permission_store.h"
#include "tessary/stores/todo_list_store.h"

namespace qd::client {

namespace {

// The web-search key saved at start-up (settings, environment) or by the user, read at each search.
QCoro::Task<std::optional<QString>> storedSearchKey(std::weak_ptr<ProviderKeyTarget> keys,
                                                    QString providerId) {
    const std::shared_ptr<ProviderKeyTarget> target = keys.lock();
    if (!target) {
        co_return std::nullopt;
    }
    co_return co_await target->storedKey(std::move(providerId));
}

// The deployment's web settings with the search key taken from the provider key storage.
std::shared_ptr<tessary::WebToolSettings> webToolSettings(framework::Locator& locator) {
    auto settings = std::make_shared<tessary::WebToolSettings>(
        tessary::WebToolSettings::fromDeployment(framework::DeploymentSettings::load()));
    if (locator.isReady<ProviderKeyTarget>()) {
        settings->keyLookup = [keys = std::weak_ptr(locator.get<ProviderKeyTarget>())](QString providerId) {
            return storedSearchKey(keys, std::move(providerId));
        };
    }
    return settings;
}

}  // namespace

void registerSandboxServices(framework::Locator& locator, framework::Clock& clock) {
    const auto confirmation = std::make_shared<DialogToolConfirmation>();
    locator.registerSingleton<tessary::ToolConfirmation>(confirmation);

    // Every tool manager's web tools, the sandboxes' too.
    const std::shared_ptr<tessary::WebToolSettings> web = webToolSettings(locator);
    locator.registerSingleton(web);

    const auto todos = std::make_shared<tessary::TodoListStore>();
    locator.registerSingleton(todos);
    const auto tools = std::make_shared<tessary::ToolManager>(clock);
    tools->setTodoListStore(todos);
    tools->setConfirmation(confirmation);
    tools->setWebToolSettings(*web);
    if (locator.isReady<tessary::PermissionStore>()) {
        tools->setPermissionSource(locator.get<tessary::PermissionStore>()->rulesSource());
    }
    locator.registerSingleton(tools);

    framework::RegisterOptions<tessary::SandboxManager> options;
    // Nothing in a scope's disposal waits, so the sandboxes are gone when this returns.
    options.dispose = [](tessary::SandboxManager& manager) {
        framework::detachTask(manager.dispose(), QStringLiteral("the sandbox manager's disposal"));
    };
    locator.registerSingleton(
        std::make_shared<tessary::SandboxManager>(locator, tessary::SandboxEnvironment{&clock, nullptr}),
        std::move(options));
}

QCoro::Task<> clearAccountSandboxes(framework::Locator& locator) {
    if (!locator.isReady<tessary::SandboxManager>()) {
        co_return;
    }
    const std::shared_ptr<tessary::SandboxManager> manager = locator.get<tessary::SandboxManager>();
    co_await manager->clearAll();
}

}  // namespace qd::client
