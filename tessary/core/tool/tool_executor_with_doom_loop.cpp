#include "tessary/core/tool/tool_executor_with_doom_loop.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"

namespace qd::tessary {

ToolExecutorWithDoomLoopDetection::ToolExecutorWithDoomLoopDetection(DoomLoopCallback onDoomLoop)
    : onDoomLoop_(std::move(onDoomLoop)) {}

QCoro::Task<ToolExecutionResult> ToolExecutorWithDoomLoopDetection::executeWithDetection(framework::Json arguments,
                                                                                         Run run, QString toolName) {
    if (const std::optional<DoomLoopResult> loop = detector_.checkToolCall(arguments, toolName)) {
        qCWarning(lcTessary) << "🔄 Doom loop detected before execution";
        qCWarning(lcTessary).noquote() << "Tool: " + toolName;
        qCWarning(lcTessary).noquote() << QStringLiteral("Count: %1/%2").arg(loop->count).arg(loop->threshold);
        const bool goOn = co_await onDoomLoop_(*loop);
        if (!goOn) {
            qCInfo(lcTessary) << "User chose to stop execution";
            co_return ToolExecutionResult::error(QStringLiteral("User stopped execution"),
                                                 "Execution stopped due to doom loop: " + loop->description(),
                                                 ToolErrorContinuation::haltConversation);
        }
        qCInfo(lcTessary) << "User chose to continue despite doom loop";
    }
    qCDebug(lcTessary).noquote() << "✅ Executing tool: " + toolName;
    std::exception_ptr failure;
    try {
        co_return co_await run();
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = framework::describeError(failure);
    qCWarning(lcTessary).noquote() << "Tool execution failed: " + toolName << text;
    co_return ToolExecutionResult::error(text, "Tool execution failed: " + toolName);
}

void ToolExecutorWithDoomLoopDetection::clearHistory() {
    detector_.clear();
    qCDebug(lcTessary) << "Doom loop detection history cleared";
}

}  // namespace qd::tessary
