#pragma once

#include "tessary/core/tool/tools/read_transcript_tool.h"

namespace qd::tessary {

struct BaselineExecutionBinding {
    QString documentPath;
    QString baselineText;
};

// "read_document_baseline": the baseline of the document authorised for the current execution.
class ReadDocumentBaselineTool : public BoundInputTool<BaselineExecutionBinding> {
public:
    QString id() const override { return QStringLiteral("read_document_baseline"); }
    QString description() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
};

}  // namespace qd::tessary
