#pragma once

#include "tessary/core/tool/tool_definition.h"

#include <memory>

#include <QList>

namespace qd::tessary {

class TodoListStore;
struct TodoItem;

// "todoread": the to-do list as text or as JSON.
class TodoReadTool : public ToolDefinition {
public:
    explicit TodoReadTool(std::shared_ptr<TodoListStore> store) : store_(std::move(store)) {}

    QString id() const override { return QStringLiteral("todoread"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;

    // The list as indented JSON; every control character escaped, so it always parses.
    QString formatJson(const QList<TodoItem>& items) const;
    static QString jsonValue(const framework::Json& value);
    static QString escapeJson(const QString& text);

private:
    std::shared_ptr<TodoListStore> store_;
};

}  // namespace qd::tessary
