#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace qd::tessary {

struct LineDiffCounts {
    int additions = 0;
    int deletions = 0;
};

// Lines added and deleted between two texts (split at "\n"), by longest common subsequence.
LineDiffCounts countLineChanges(const QString& newContent, const QString& oldContent);

// "--- Original", "- " per old line, "+++ Modified", "+ " per new line, trimmed.
QString simpleDiff(const QString& oldText, const QString& newText);

// One hunk of a unified diff; `content` holds its lines (marker and text) joined by "\n".
struct DiffHunk {
    int oldStart = 1;
    int oldLines = 0;
    int newStart = 1;
    int newLines = 0;
    QString content;

    framework::Json toJson() const;
    bool operator==(const DiffHunk&) const = default;
};

struct FileDiff {
    QString path;
    int additions = 0;
    int deletions = 0;
    QString diffContent;
    QList<DiffHunk> hunks;

    framework::Json toJson() const;
    // "FileDiff(path: p, +a/-d)"
    QString toString() const;
};

// Line diff of two file contents with up to three lines of leading context per hunk. Up to
// `maxTableCells` comparisons it fills the whole comparison table; beyond that it finds a longest
// common subsequence in linear space (same counts, possibly other but equally short hunks), so two
// large files never need a table of their product.
class DiffCalculator {
public:
    static constexpr qint64 maxTableCells = 4'000'000;

    static FileDiff calculateDiff(const QString& newContent, const QString& oldContent, const QString& path);

    // "" has no lines; one trailing empty piece (a final line end) is dropped.
    static QStringList splitLines(const QString& text);
    // The lines of one longest common subsequence, in order.
    static QStringList longestCommonSubsequence(const QStringList& oldLines, const QStringList& newLines);
};

}  // namespace qd::tessary
