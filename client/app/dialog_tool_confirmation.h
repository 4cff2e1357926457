#pragma once

#include "tessary/core/tool/tool_confirmation.h"

namespace qd::client {

// Answers the agent's permission questions with the application's confirmation dialog.
class DialogToolConfirmation : public tessary::ToolConfirmation {
public:
    QCoro::Task<bool> confirm(tessary::PermissionPrompt prompt) override;
};

}  // namespace qd::client
