#include "tessary/core/tool/tool_access_policy.h"

namespace qd::tessary {

bool ToolAccessPolicy::allows(const QString& id) const {
    if (deniedTools.contains(id)) {
        return false;
    }
    return allowedTools.isEmpty() || allowedTools.contains(id);
}

QString ToolAccessPolicy::denialMessage(const QString& id) const {
    return QStringLiteral("工具 `%1` 被策略 %2@%3 拒绝：%4")
        .arg(id, policyId, QString::number(version), reason);
}

}  // namespace qd::tessary
