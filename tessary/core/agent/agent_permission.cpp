#include "tessary/core/agent/agent_permission.h"

namespace qd::tessary {

PermissionAction narrowedPermission(const PermissionChecker& sandbox,
                                    const std::optional<PermissionRuleset>& agentRules,
                                    const QString& category, const QStringList& subjects,
                                    PermissionSubjectKind kind) {
    const PermissionAction base = sandbox.evaluate(category, subjects, kind);
    if (!agentRules || (!agentRules->category(category) && !agentRules->category(QStringLiteral("*")))) {
        return base;
    }
    const PermissionAction own = PermissionChecker(*agentRules).evaluate(category, subjects, kind);
    return stricterAction(base, own);
}

}  // namespace qd::tessary
