#include "tessary/core/scenario/plugin/scenario_app_activator.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/scenario/plugin/scenario_app_composition.h"
#include "tessary/core/scenario/plugin/scenario_app_failure.h"

#include <exception>
#include <vector>

namespace qd::tessary {

namespace {

using ProviderList = std::vector<std::shared_ptr<ScenarioCapabilityProvider>>;

QCoro::Task<ScenarioAppActivation> activateAll(ProviderList providers) {
    ScenarioRunHandle handle;
    std::exception_ptr failure;
    try {
        for (const auto& provider : providers) {
            handle.add(co_await provider->activate());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            co_await handle.dispose();
        } catch (...) {
            // A failing release must not hide why activation failed.
        }
        try {
            std::rethrow_exception(failure);
        } catch (const ScenarioAppFailure&) {
            throw;
        } catch (...) {
            throw ScenarioAppFailure(
                ScenarioAppFailureCode::activationFailed,
                QStringLiteral("Scenario activation failed: ") + framework::describeError(failure));
        }
    }
    ScenarioActivationReceipt receipt;
    for (const auto& provider : providers) {
        receipt.activatedProviders.append(provider->descriptor().id);
    }
    co_return ScenarioAppActivation{std::move(handle), std::move(receipt)};
}

}  // namespace

QCoro::Task<ScenarioAppActivation> ScenarioAppActivator::activate(
    const ScenarioAppComposition& composition) const {
    ProviderList providers;
    for (const auto& [kind, provider] : composition.providers) {
        providers.push_back(provider);
    }
    return activateAll(std::move(providers));
}

}  // namespace qd::tessary
