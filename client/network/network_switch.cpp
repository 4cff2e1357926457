#include "client/network/network_switch.h"

#include "client/logging.h"
#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/data/preferences/shared_preference_helper.h"

namespace qd::client {

namespace {

const QString kInternalUse = QStringLiteral("院内使用");
const QString kExternalUse = QStringLiteral("院外使用");
const QString kCancel = QStringLiteral("取消");

}  // namespace

NetworkSwitchPrompt NetworkSwitchPrompt::forEnvironment(NetworkEnvironment current) {
    NetworkSwitchPrompt prompt;
    prompt.title = QStringLiteral("提示");
    prompt.message = QStringLiteral("选择版本，确保网络正常，切换后应用需重新启动！");
    switch (current) {
        case NetworkEnvironment::External:
            prompt.confirm = {kInternalUse, NetworkEnvironment::Internal, 100};
            prompt.cancel = {kCancel, std::nullopt, 0};
            break;
        case NetworkEnvironment::InternalDemo:
            prompt.confirm = {kExternalUse, NetworkEnvironment::External, 0};
            prompt.cancel = {kInternalUse, NetworkEnvironment::Internal, 0};
            break;
        case NetworkEnvironment::Internal:
            prompt.confirm = {kExternalUse, NetworkEnvironment::External, 0};
            prompt.cancel = {kCancel, std::nullopt, 0};
            break;
    }
    return prompt;
}

NetworkSwitch::NetworkSwitch(std::shared_ptr<framework::SharedPreferenceHelper> preferences,
                             framework::Clock& clock, std::function<void(int)> exitProcess)
    : preferences_(std::move(preferences)), clock_(&clock), exitProcess_(std::move(exitProcess)) {}

QCoro::Task<> NetworkSwitch::switchTo(NetworkSwitch self, NetworkEnvironment target, int exitDelayMs) {
    const bool isInternal = target != NetworkEnvironment::External;
    const bool isInternalDemo = target == NetworkEnvironment::InternalDemo;
    framework::Config::isInternal = isInternal;
    framework::Config::isInternalDemo = isInternalDemo;
    if (!co_await self.preferences_->saveIsInternal(isInternal)) {
        qCWarning(lcClient) << "could not store the network choice (is_internal)";
    }
    if (!co_await self.preferences_->saveIsInternalDemo(isInternalDemo)) {
        qCWarning(lcClient) << "could not store the network choice (is_internal_demo)";
    }
    if (exitDelayMs > 0) {
        co_await framework::sleepFor(*self.clock_, exitDelayMs);
    }
    self.exitProcess_(0);
}

QCoro::Task<> NetworkSwitch::press(const NetworkSwitchButton& button) const {
    if (!button.target) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    return switchTo(*this, *button.target, button.exitDelayMs);
}

}  // namespace qd::client
