#pragma once

#include "framework/config/deployment_settings.h"
#include "framework/stores/language.h"

#include <QList>

#include <functional>

namespace qd::client {

// What the environment refresh needs besides the services it finds in the locator (the shared
// preference helper, the REST client and the language store, each used only when registered).
struct NetworkRefreshContext {
    framework::DeploymentSettings settings;
    // Drops the path service's cached paths so the agent data root follows the new environment.
    std::function<void()> clearPathCache;
    // Starts reloading the provider definitions; not awaited. The provider store is not part of
    // the program yet, so whoever wires it passes this hook.
    std::function<void()> reloadProviders;
};

// Installs the context the three refreshes use; the start-up calls it before the first refresh.
void setNetworkRefreshContext(NetworkRefreshContext context);
const NetworkRefreshContext& networkRefreshContext();

// Applies Config::isInternal / isInternalDemo: stores both flags (not awaited; a failed write goes
// unnoticed), sets the merchant, identity, login switches and addresses of the environment,
// re-points the REST client, then refreshes editions and merchants and runs the two hooks.
void refreshNetwork();
// Rebuilds the merchant table for Config::isInternal.
void refreshMerchants();
// Gives the language store the three editions and settles its choice on one of them.
void refreshLanguages();

// The editions: "RES", "SCA", "QIZ".
QList<framework::Language> editions();

}  // namespace qd::client
