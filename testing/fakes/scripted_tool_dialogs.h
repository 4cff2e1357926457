#pragma once

#include "tessary/core/tool/tool_dialog_service.h"

#include <QList>

#include <deque>
#include <optional>

namespace qd::test {

// Answers the agent loop's questions from a script, in turn: a button id, or none for a dismissed
// dialog. Past the script every question is dismissed. Every question is kept.
class ScriptedToolDialogs : public tessary::ToolDialogService {
public:
    void script(const QList<std::optional<QString>>& answers) { answers_.assign(answers.begin(), answers.end()); }
    void failNext() { failNext_ = true; }

    QCoro::Task<std::optional<QString>> ask(tessary::ToolDialogRequest request) override;

    const QList<tessary::ToolDialogRequest>& requests() const { return requests_; }

private:
    std::deque<std::optional<QString>> answers_;
    QList<tessary::ToolDialogRequest> requests_;
    bool failNext_ = false;
};

}  // namespace qd::test
