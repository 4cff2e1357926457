#pragma once

#include <QString>

namespace qd::tessary {

// The access a resolved path requires; only `none` is ever assigned.
enum class PermissionLevel { none };

// "PermissionLevel.none"
inline QString toString(PermissionLevel) {
    return QStringLiteral("PermissionLevel.none");
}

}  // namespace qd::tessary
