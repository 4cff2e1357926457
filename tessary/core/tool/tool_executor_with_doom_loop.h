#pragma once

#include "framework/core/json.h"
#include "tessary/core/agent/doom_loop_detector.h"
#include "tessary/core/tool/tool_execution_result.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace qd::tessary {

// Runs tool calls behind a repetition guard: the third identical call in a row asks `onDoomLoop`
// whether to go on; anything but yes stops the call with an error result that halts the turn.
// Failures of the run become error results that go back to the model, so it never raises
// (except when `onDoomLoop` itself fails).
class ToolExecutorWithDoomLoopDetection {
public:
    using DoomLoopCallback = std::function<QCoro::Task<bool>(DoomLoopResult)>;
    using Run = std::function<QCoro::Task<ToolExecutionResult>()>;

    explicit ToolExecutorWithDoomLoopDetection(DoomLoopCallback onDoomLoop);

    QCoro::Task<ToolExecutionResult> executeWithDetection(framework::Json arguments, Run run, QString toolName);
    void clearHistory();

    const DoomLoopDetector& detector() const { return detector_; }

private:
    DoomLoopCallback onDoomLoop_;
    DoomLoopDetector detector_;
};

}  // namespace qd::tessary
