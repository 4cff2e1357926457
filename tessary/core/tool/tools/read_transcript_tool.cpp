#include "tessary/core/tool/tools/read_transcript_tool.h"

namespace qd::tessary {

QString ReadTranscriptTool::description() const {
    return QStringLiteral(
        "Read the transcript snapshot authorized for the current execution. It does not search for "
        "other or newer transcripts.");
}

QCoro::Task<ToolExecutionResult> ReadTranscriptTool::execute(framework::Json, ToolContext context) {
    const TranscriptExecutionBinding* binding = bindingFor(context);
    if (!binding || !binding->transcriptSnapshot) {
        co_return ToolExecutionResult::error(QStringLiteral("transcript.input_binding_missing"),
                                             QStringLiteral("Transcript Input Unavailable"));
    }
    co_return ToolExecutionResult::success(*binding->transcriptSnapshot, QStringLiteral("Transcript"));
}

}  // namespace qd::tessary
