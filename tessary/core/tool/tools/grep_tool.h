#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

class QRegularExpression;

namespace qd::tessary {

// "grep": lines matching a regular expression in the files under a root.
class GrepTool : public ToolDefinition {
public:
    // Larger files are skipped, like files that are not UTF-8 text.
    static constexpr qint64 maxFileBytes = 16LL * 1024 * 1024;

    explicit GrepTool(HostScope scope);

    QString id() const override { return QStringLiteral("grep"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

    struct Match {
        QString path;
        qint64 line = 0;
        QString text;
    };

    // The candidate files under `root`: with a file pattern the strict walk filtered by it, without one
    // every file, following folder links that stay inside `boundary` (never twice into one folder).
    static QStringList filesToSearch(const QString& root, const QString& filePattern,
                                     const PathBoundary& boundary);
    // Matching lines of one file, at most `remaining`; unreadable, non-UTF-8 and oversized files give none.
    static QList<Match> searchFile(const QString& file, const QString& reportedPath,
                                   const QRegularExpression& regex, qint64 remaining);

private:
    HostScope scope_;
};

}  // namespace qd::tessary
