#include "tessary/stores/permission_store.h"

#include "tessary/core/logging.h"
#include "tessary/core/permission/default_permissions.h"

#include <QPointer>

namespace qd::tessary {

PermissionStore::PermissionStore(QObject* parent) : QObject(parent) {
    initPermissionSystem();
}

void PermissionStore::initPermissionSystem() {
    globalPermission_.set(DefaultPermissions::defaults());
    qCInfo(lcTessary) << "Permission system initialized with default rules";
}

std::function<std::optional<PermissionRuleset>()> PermissionStore::rulesSource() {
    return [store = QPointer<PermissionStore>(this)]() -> std::optional<PermissionRuleset> {
        return store ? store->globalPermission_.get() : std::nullopt;
    };
}

}  // namespace qd::tessary
