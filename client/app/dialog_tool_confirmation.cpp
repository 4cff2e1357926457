#include "client/app/dialog_tool_confirmation.h"

#include "client/app/global.h"

namespace qd::client {

QCoro::Task<bool> DialogToolConfirmation::confirm(tessary::PermissionPrompt prompt) {
    ConfirmOptions options;
    options.confirmButtonText = QStringLiteral("允许");
    co_return co_await Global::showConfirm(prompt.message, {}, options);
}

}  // namespace qd::client
