#include "tessary/core/permission/permission_action.h"

namespace qd::tessary {

QString toString(PermissionAction action) {
    switch (action) {
        case PermissionAction::allow:
            return QStringLiteral("allow");
        case PermissionAction::deny:
            return QStringLiteral("deny");
        case PermissionAction::ask:
            return QStringLiteral("ask");
    }
    return {};
}

PermissionAction permissionActionFromString(const QString& text) {
    const QString lower = text.toLower();
    if (lower == u"allow") {
        return PermissionAction::allow;
    }
    if (lower == u"deny") {
        return PermissionAction::deny;
    }
    if (lower == u"ask") {
        return PermissionAction::ask;
    }
    throw PermissionFormatError(QStringLiteral("Invalid permission action: ") + text);
}

}  // namespace qd::tessary
