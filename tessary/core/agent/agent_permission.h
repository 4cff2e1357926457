#pragma once

#include "tessary/core/permission/permission_checker.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// The answer for an operation of an agent that brings rules of its own. Agent files come from
// packages and plug-ins, so their rules may only narrow the sandbox's: the stricter of the two
// answers holds (deny over ask over allow), and categories the agent does not mention (nor "*")
// keep the sandbox's answer. A packaged agent cannot allow itself bash.
PermissionAction narrowedPermission(const PermissionChecker& sandbox,
                                    const std::optional<PermissionRuleset>& agentRules,
                                    const QString& category, const QStringList& subjects,
                                    PermissionSubjectKind kind = PermissionSubjectKind::path);

}  // namespace qd::tessary
