#pragma once

#include "framework/data/preferences/environment_flags.h"

#include <QString>
#include <QStringList>

namespace qd::framework {

// The catalogue of preference key names. Account-related keys carry an environment prefix, so the
// internal network, the external network and development each keep their own login, token and
// cache state on one machine. The prefix is worked out from the flags at every call and never
// cached: a key built after an environment switch belongs to the new family.
//
// The flags come from a process-wide source that the start-up installs once over the static
// configuration, e.g. setEnvironmentSource([] { return EnvironmentFlags{Config::isDev,
// Config::isInternal, Config::isInternalDemo}; }); until then the configuration's initial values
// apply (development: "dev_").
class Preferences {
public:
    Preferences() = delete;

    // An empty source puts back the initial values.
    static void setEnvironmentSource(EnvironmentFlagsSource source);
    static EnvironmentFlags environment();

    // "dev_" when developing; else "external_" outside the internal network or in its demo;
    // else "internal_".
    static QString prefixFor(const EnvironmentFlags& flags);
    // The three families, for code that must look at every one of them.
    static const QStringList& allPrefixes();

    // The current prefix followed by `name`.
    static QString key(const QString& name);

    static QString auth_token();
    static QString user_id();
    static QString user_info();
    static QString project_simple();
    static QString device_info_list_temp();
    static QString merchant();
    static QString app_code();
    static QString is_auth();
    static QString is_logged_in();
    static QString def_scholar_project();
    static QString product_line();
    static QString user_list();
    static QString channel();
    static QString user_type();
    static QString def_group();
    static QString def_proj();
    static QString harness_install_state();
    static QString moravel_user_level();
    static QString moravel_onboarding_completed();
    static QString is_expert();
    static QString expert_token();
    static QString chat_cache();
    // The caller lower-cases the edition code.
    static QString user_mode_context(const QString& edition);
    static QString user_mode_active(const QString& edition);
    static QString kivoPluginHub(const QString& workspaceId);
    static QString kivoPluginAgents(const QString& a, const QString& b);
};

}  // namespace qd::framework
