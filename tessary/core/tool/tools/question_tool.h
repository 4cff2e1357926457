#pragma once

#include "tessary/core/tool/question_request.h"
#include "tessary/core/tool/tool_definition.h"

#include <functional>

namespace qd::tessary {

// "question": the model asks the user and waits for the answer. The chat's message store connects
// the ask-user callback; without one the tool says so and the model carries on.
class QuestionTool final : public ToolDefinition {
public:
    using AskUser = std::function<QCoro::Task<QString>(QuestionRequest)>;

    explicit QuestionTool(AskUser askUser = {}) : askUser_(std::move(askUser)) {}

    void setAskUser(AskUser askUser) { askUser_ = std::move(askUser); }
    bool isConfigured() const { return bool(askUser_); }

    QString id() const override { return QStringLiteral("question"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;

    static QString formatAnswer(const QString& question, const QString& answer, const std::optional<QStringList>& options);

private:
    AskUser askUser_;
};

}  // namespace qd::tessary
