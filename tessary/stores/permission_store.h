#pragma once

#include "framework/core/observable.h"
#include "tessary/core/permission/permission_ruleset.h"

#include <QObject>

#include <functional>
#include <optional>

namespace qd::tessary {

// The permission rules in force for one sandbox (or, for the process, the global store). A new store
// holds DefaultPermissions::defaults(). UI thread only.
class PermissionStore : public QObject {
    Q_OBJECT

public:
    explicit PermissionStore(QObject* parent = nullptr);

    framework::Observable<std::optional<PermissionRuleset>>& globalPermission() { return globalPermission_; }
    const framework::Observable<std::optional<PermissionRuleset>>& globalPermission() const {
        return globalPermission_;
    }
    void initPermissionSystem();

    // What the tool manager's check reads at every call; none once the store is gone.
    std::function<std::optional<PermissionRuleset>()> rulesSource();

private:
    framework::Observable<std::optional<PermissionRuleset>> globalPermission_;
};

}  // namespace qd::tessary
