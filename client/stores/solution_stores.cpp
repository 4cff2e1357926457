#include "client/stores/solution_stores.h"

namespace qd::client {

std::optional<ConfigurationCapability> ConfigurationCapabilityStore::capabilityOf(ConfigurationModule module) const {
    for (const ConfigurationCapability& capability : capabilities_) {
        if (capability.module == module) {
            return capability;
        }
    }
    return std::nullopt;
}

NormAdminStore::NormAdminStore(ConfigurationCapabilityStore* capabilities, QObject* parent)
    : QObject(parent), capabilities_(capabilities) {
    connection_ = connect(capabilities_, &ConfigurationCapabilityStore::changed, this,
                          &NormAdminStore::onCapabilitiesChanged);
}

void NormAdminStore::invalidateMutation() {
    ++mutationRequests_;
    mutationRunning_ = false;
    mutationSucceeded_ = false;
    mutationRecordId_.reset();
    mutationError_.reset();
    mutationMessage_.reset();
}

void NormAdminStore::onCapabilitiesChanged() {
    invalidateMutation();
    const auto norms = capabilities_->capabilityOf(ConfigurationModule::Norms);
    if (!norms || !norms->canRead) {
        ++listRequests_;
        ++detailRequests_;
        ++versionRequests_;
        records_.clear();
        error_ = QStringLiteral("常模管理未接入当前服务");
    }
    emit changed();
}

void NormAdminStore::dispose() {
    invalidateMutation();
    disconnect(connection_);
    disconnect(this, &NormAdminStore::changed, nullptr, nullptr);
}

std::function<void()> NormAdminStore::disposeCallback() {
    return [self = QPointer<NormAdminStore>(this)] {
        if (self) {
            self->dispose();
        }
    };
}

}  // namespace qd::client
