#include "tessary/core/tool/tools/read_document_baseline_tool.h"

namespace qd::tessary {

QString ReadDocumentBaselineTool::description() const {
    return QStringLiteral(
        "Read the document baseline authorized for the current execution. It never searches the workspace.");
}

QCoro::Task<ToolExecutionResult> ReadDocumentBaselineTool::execute(framework::Json, ToolContext context) {
    const BaselineExecutionBinding* binding = bindingFor(context);
    if (!binding) {
        co_return ToolExecutionResult::error(QStringLiteral("document_baseline.input_binding_missing"),
                                             QStringLiteral("Document Baseline Unavailable"));
    }
    ToolMetadata metadata;
    metadata.extra = framework::Json{{"documentPath", binding->documentPath.toStdString()}};
    co_return ToolExecutionResult::success(binding->baselineText, QStringLiteral("Document Baseline"),
                                           std::move(metadata));
}

}  // namespace qd::tessary
