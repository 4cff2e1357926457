#include "framework/data/preferences/preferences.h"

#include <utility>

namespace qd::framework {

namespace {

EnvironmentFlagsSource& environmentSource() {
    static EnvironmentFlagsSource source;
    return source;
}

}  // namespace

void Preferences::setEnvironmentSource(EnvironmentFlagsSource source) {
    environmentSource() = std::move(source);
}

EnvironmentFlags Preferences::environment() {
    const auto& source = environmentSource();
    return source ? source() : EnvironmentFlags{};
}

QString Preferences::prefixFor(const EnvironmentFlags& flags) {
    if (flags.isDev) {
        return QStringLiteral("dev_");
    }
    // The in-hospital demonstration shares the external family.
    if (!flags.isInternal || flags.isInternalDemo) {
        return QStringLiteral("external_");
    }
    return QStringLiteral("internal_");
}

const QStringList& Preferences::allPrefixes() {
    static const QStringList prefixes{QStringLiteral("dev_"), QStringLiteral("internal_"),
                                      QStringLiteral("external_")};
    return prefixes;
}

QString Preferences::key(const QString& name) {
    return prefixFor(environment()) + name;
}

QString Preferences::auth_token() {
    return key(QStringLiteral("authToken"));
}

QString Preferences::user_id() {
    return key(QStringLiteral("userId"));
}

QString Preferences::user_info() {
    return key(QStringLiteral("userInfo"));
}

QString Preferences::project_simple() {
    return key(QStringLiteral("projectSimple"));
}

QString Preferences::device_info_list_temp() {
    return key(QStringLiteral("deviceInfoListTemp"));
}

QString Preferences::merchant() {
    return key(QStringLiteral("merchant"));
}

QString Preferences::app_code() {
    return key(QStringLiteral("appCode"));
}

QString Preferences::is_auth() {
    return key(QStringLiteral("isAuth"));
}

QString Preferences::is_logged_in() {
    return key(QStringLiteral("isLoggedIn"));
}

QString Preferences::def_scholar_project() {
    return key(QStringLiteral("defScholarProject"));
}

QString Preferences::product_line() {
    return key(QStringLiteral("productLine"));
}

QString Preferences::user_list() {
    return key(QStringLiteral("userList"));
}

QString Preferences::channel() {
    return key(QStringLiteral("channel"));
}

QString Preferences::user_type() {
    return key(QStringLiteral("userType"));
}

QString Preferences::def_group() {
    return key(QStringLiteral("defGroup"));
}

QString Preferences::def_proj() {
    return key(QStringLiteral("defProj"));
}

QString Preferences::harness_install_state() {
    return key(QStringLiteral("harnessInstallStateV1"));
}

QString Preferences::moravel_user_level() {
    return key(QStringLiteral("moravelUserLevelV1"));
}

QString Preferences::moravel_onboarding_completed() {
    return key(QStringLiteral("moravelOnboardingCompletedV1"));
}

QString Preferences::is_expert() {
    return key(QStringLiteral("isExpert"));
}

QString Preferences::expert_token() {
    return key(QStringLiteral("expertToken"));
}

QString Preferences::chat_cache() {
    return key(QStringLiteral("chatCache"));
}

QString Preferences::user_mode_context(const QString& edition) {
    return key(QStringLiteral("userModeContext_") + edition);
}

QString Preferences::user_mode_active(const QString& edition) {
    return key(QStringLiteral("userModeActive_") + edition);
}

QString Preferences::kivoPluginHub(const QString& workspaceId) {
    return key(QStringLiteral("kivoPluginHub_") + workspaceId);
}

QString Preferences::kivoPluginAgents(const QString& a, const QString& b) {
    return key(QStringLiteral("kivoPluginAgents_") + a + QLatin1Char('_') + b);
}

}  // namespace qd::framework
