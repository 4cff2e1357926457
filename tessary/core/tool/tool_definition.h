#pragma once

#include "framework/core/json.h"
#include "tessary/core/tool/tool_context.h"
#include "tessary/core/tool/tool_execution_result.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qd::tessary {

// Every tool the agent can call. `execute` reports expected failures as ToolExecutionResult::error,
// never by throwing; `validateParameters` may throw ToolArgumentTypeError for a value of the wrong type.
class ToolDefinition {
public:
    virtual ~ToolDefinition();

    virtual QString id() const = 0;
    virtual QString description() const = 0;
    virtual framework::Json inputSchema() const = 0;
    virtual QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) = 0;
    virtual bool validateParameters(const framework::Json& params) const = 0;

    // {"type": "function", "function": {"name", "description", "parameters"}}
    virtual framework::Json toOpenAIFunction() const;

    // The canonical host paths a call would read or change, for the permission check and for dropping
    // stale cached reads; paths that cannot be resolved are left out (the call itself reports them).
    virtual QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const;
};

}  // namespace qd::tessary
