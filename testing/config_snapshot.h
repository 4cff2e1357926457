#pragma once

#include "framework/config/config.h"
#include "framework/config/endpoints.h"

#include <tuple>

namespace qd::test {

namespace detail {

// Every member of the static configuration, by reference.
inline auto configMembers() {
    using framework::Config;
    using framework::Endpoints;
    return std::tie(Config::versionCode, Config::appId, Config::languageType, Config::merchant,
                    Config::institute, Config::appCode, Config::appName, Config::assistantName,
                    Config::homeRoute, Config::userType, Config::productLine, Config::inReview,
                    Config::needReview, Config::needRegister, Config::showMerchants, Config::showNetwork,
                    Config::isInternal, Config::isInternalDemo, Config::enablePwdLogin, Config::isDev,
                    Config::devWorkflowId, Config::prodWorkflowId, Config::userAgreementUrl,
                    Config::privacyPolicyUrl, Config::windowSize, Config::connectivityResult,
                    Endpoints::baseUrl, Endpoints::uploadUrl, Endpoints::socketUrl);
}

template <class... Refs>
std::tuple<std::remove_reference_t<Refs>...> copyOf(const std::tuple<Refs...>& refs) {
    return refs;
}

}  // namespace detail

// Keeps the whole static configuration (Config and the three base addresses) and puts it back when
// it goes, so a test can change any of it.
class ConfigSnapshot {
public:
    ConfigSnapshot() : saved_(detail::copyOf(detail::configMembers())) {}
    ~ConfigSnapshot() { detail::configMembers() = saved_; }
    ConfigSnapshot(const ConfigSnapshot&) = delete;
    ConfigSnapshot& operator=(const ConfigSnapshot&) = delete;

private:
    decltype(detail::copyOf(detail::configMembers())) saved_;
};

}  // namespace qd::test
