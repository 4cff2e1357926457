#pragma once

#include "framework/core/errors.h"

#include <QString>

namespace qd::tessary {

// A permission value that cannot be read.
class PermissionFormatError : public framework::Error {
public:
    using Error::Error;
};

enum class PermissionAction { allow, deny, ask };

// "allow", "deny" or "ask".
QString toString(PermissionAction action);
// Case-insensitive; anything else raises PermissionFormatError "Invalid permission action: " + text.
PermissionAction permissionActionFromString(const QString& text);

}  // namespace qd::tessary
