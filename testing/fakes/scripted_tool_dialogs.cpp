#include "testing/fakes/scripted_tool_dialogs.h"

#include "framework/core/errors.h"

namespace qd::test {

QCoro::Task<std::optional<QString>> ScriptedToolDialogs::ask(tessary::ToolDialogRequest request) {
    requests_.append(std::move(request));
    if (failNext_) {
        failNext_ = false;
        throw framework::Error(QStringLiteral("the dialog cannot be shown"));
    }
    if (answers_.empty()) {
        co_return std::nullopt;
    }
    std::optional<QString> answer = answers_.front();
    answers_.pop_front();
    co_return answer;
}

}  // namespace qd::test
