#pragma once

#include <QString>

namespace qd::tessary {

struct LineDiffCounts {
    int additions = 0;
    int deletions = 0;
};

// Lines added and deleted between two texts (split at "\n"), by longest common subsequence over the
// part between the common head and tail. Very large middles count every middle line as changed.
LineDiffCounts countLineChanges(const QString& newContent, const QString& oldContent);

// "--- Original", "- " per old line, "+++ Modified", "+ " per new line, trimmed.
QString simpleDiff(const QString& oldText, const QString& newText);

}  // namespace qd::tessary
