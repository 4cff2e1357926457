#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

#include <memory>

namespace qd::tessary {

class OutputTruncator;

// "read_file": numbered lines in a <file> frame, images and PDFs as attachments.
class ReadTool : public ToolDefinition {
public:
    static constexpr int defaultLimit = 2000;
    static constexpr int maxLineLength = 2000;
    static constexpr int maxCharsPerRead = 204800;
    static constexpr qint64 maxAttachmentBytes = 32LL * 1024 * 1024;

    ReadTool(HostScope scope, std::shared_ptr<const OutputTruncator> truncator);

    QString id() const override { return QStringLiteral("read_file"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

    static QString mimeType(const QString& path);
    static bool isBinaryFile(const QString& path);
    static QString stripSpacesFromFilename(const QString& path);

private:
    ToolExecutionResult readPath(const QString& path, qint64 offset, qint64 limit, const ToolContext& context,
                                 bool retried) const;
    ToolExecutionResult readTextFile(const QString& hostPath, const QString& path, qint64 offset,
                                     qint64 limit, const ToolContext& context) const;
    ToolExecutionResult readImageOrPdf(const QString& hostPath, const QString& path, const QString& mime,
                                       const ToolContext& context) const;
    std::optional<ToolExecutionResult> trySkillMdFallback(const QString& path,
                                                          const ToolContext& context) const;
    QStringList suggestions(const QString& path, const QString& hostPath, const ToolContext& context) const;
    QString shownPath(const QString& hostPath, const QString& path, const ToolContext& context) const;

    HostScope scope_;
    std::shared_ptr<const OutputTruncator> truncator_;
};

}  // namespace qd::tessary
