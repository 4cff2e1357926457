#pragma once

#include "framework/core/json.h"

#include <QString>

#include <optional>

namespace qd::tessary {

struct TruncationResult {
    QString content;
    bool truncated = false;
    // The saved full output; empty text when saving failed; none when nothing was cut.
    std::optional<QString> outputPath;

    framework::Json toJson() const;
};

// Keeps a tool output within 10000 lines and 102400 characters; a cut output is saved whole to a
// private folder (0700, files 0600 with random names) and a notice says where.
class OutputTruncator {
public:
    static constexpr int maxLines = 10000;
    static constexpr int maxChars = 102400;

    // `folder`: where full outputs go; empty means "tool-output" in the application's cache folder.
    explicit OutputTruncator(QString folder = {});

    TruncationResult truncate(const QString& content) const;
    static QString truncationNotice(qsizetype totalLines, qsizetype totalChars, qsizetype shownLines,
                                    const QString& outputPath);
    // The saved file's path, or empty text.
    QString saveToTempFile(const QString& content) const;
    QString folder() const;

private:
    QString folder_;
};

}  // namespace qd::tessary
