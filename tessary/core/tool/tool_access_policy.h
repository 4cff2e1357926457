#pragma once

#include <QSet>
#include <QString>

namespace qd::tessary {

// A host page's limit on the tools of a run.
struct ToolAccessPolicy {
    QString policyId;
    int version = 0;
    // Empty means every tool.
    QSet<QString> allowedTools;
    QSet<QString> deniedTools;
    QString reason;

    bool allows(const QString& id) const;
    QString denialMessage(const QString& id) const;
};

}  // namespace qd::tessary
