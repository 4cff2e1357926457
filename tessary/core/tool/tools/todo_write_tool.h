#pragma once

#include "tessary/core/tool/tool_definition.h"

#include <memory>

#include <optional>

namespace qd::tessary {

class TodoListStore;
struct TodoTime;

// "todowrite": adds, updates and removes to-do items, one operation or a batch. Added items are
// drafts for the user to review; results carry the metadata the chat pane recognises.
class TodoWriteTool : public ToolDefinition {
public:
    explicit TodoWriteTool(std::shared_ptr<TodoListStore> store) : store_(std::move(store)) {}

    QString id() const override { return QStringLiteral("todowrite"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;

    static bool validateSingleOperation(const framework::Json& operation);
    static std::optional<QString> parseOptionalString(const framework::Json* value);
    static std::optional<TodoTime> parseDateTime(const framework::Json* value);
    static std::optional<qint64> parseInt(const framework::Json* value);

private:
    struct Outcome;
    Outcome runSingle(const QString& action, const framework::Json& p, std::optional<int> batchIndex);
    ToolExecutionResult executeBatch(const framework::Json& operations);

    std::shared_ptr<TodoListStore> store_;
};

}  // namespace qd::tessary
