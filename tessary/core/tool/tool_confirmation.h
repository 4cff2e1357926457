#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qd::tessary {

// What the user is asked before a tool whose permission rule says "ask" runs.
struct PermissionPrompt {
    QString toolName;
    // "read", "write", "create", "bash" or "tool".
    QString category;
    // Workspace-relative paths, the command line, or the tool id.
    QStringList subjects;
    // The question as shown to the user.
    QString message;
};

// Asks the user. The client answers with a confirmation dialog, tests answer directly.
class ToolConfirmation {
public:
    virtual ~ToolConfirmation();
    // True runs the tool; false (or a dismissed question) refuses it.
    virtual QCoro::Task<bool> confirm(PermissionPrompt prompt) = 0;
};

}  // namespace qd::tessary
