#pragma once

#include <QString>

namespace qd::tessary {

// Which namespaces the debug inspector's skill tab lists. Each page that places a chat pane picks
// one: the assistant-workspace chat page `kivo`, every other page `all`.
enum class DebugSkillScope { kivo, system, all };

// "DebugSkillScope.kivo" and so on.
inline QString debugSkillScopeText(DebugSkillScope scope) {
    switch (scope) {
    case DebugSkillScope::kivo:
        return QStringLiteral("DebugSkillScope.kivo");
    case DebugSkillScope::system:
        return QStringLiteral("DebugSkillScope.system");
    case DebugSkillScope::all:
        break;
    }
    return QStringLiteral("DebugSkillScope.all");
}

}  // namespace qd::tessary
