#include "tessary/core/tool/line_diff.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

// l1 … l30, one per line, with a final line end.
QStringList thirty() {
    QStringList lines;
    for (int i = 1; i <= 30; ++i) {
        lines.append(QStringLiteral("l%1").arg(i));
    }
    return lines;
}

QString text(const QStringList& lines) {
    return lines.join(u'\n') + u'\n';
}

QString header(const DiffHunk& hunk) {
    const auto range = [](int start, int count) {
        return count == 1 ? QString::number(start) : QStringLiteral("%1,%2").arg(start).arg(count);
    };
    return range(hunk.oldStart, hunk.oldLines) + u' ' + range(hunk.newStart, hunk.newLines);
}

TEST(DiffCalculator, TheThirtyLineCases) {
    const struct {
        const char* name;
        std::function<QStringList(QStringList)> change;
        QStringList headers;  // "old new" per hunk
        int additions;
        int deletions;
    } cases[] = {
        {"replace line 5", [](QStringList l) { l[4] = "x"; return l; }, {"2,6 2,6"}, 1, 1},
        {"delete line 5", [](QStringList l) { l.removeAt(4); return l; }, {"2,7 2,6"}, 0, 1},
        {"insert after line 5", [](QStringList l) { l.insert(5, "x"); return l; }, {"3,6 3,7"}, 1, 0},
        {"replace lines 5-9",
         [](QStringList l) {
             for (int i = 4; i < 9; ++i) l[i] = QStringLiteral("x%1").arg(i);
             return l;
         },
         {"2,8 2,8"}, 5, 5},
        {"two replacements five apart",
         [](QStringList l) { l[4] = "x"; l[10] = "y"; return l; }, {"2,10 2,10"}, 2, 2},
        {"two replacements six apart",
         [](QStringList l) { l[4] = "x"; l[11] = "y"; return l; }, {"2,6 2,6", "9,6 9,6"}, 2, 2},
        {"two deletions six apart",
         [](QStringList l) { l.removeAt(11); l.removeAt(4); return l; }, {"2,11 2,9"}, 0, 2},
        {"two deletions seven apart",
         [](QStringList l) { l.removeAt(12); l.removeAt(4); return l; }, {"2,7 2,6", "10,7 9,6"}, 0, 2},
        {"first line replaced", [](QStringList l) { l[0] = "x"; return l; }, {"1,3 1,3"}, 1, 1},
        {"plus and minus texts",
         [](QStringList l) { l[4] = "++x"; l[9] = "--y"; return l; }, {"2,9 2,9"}, 2, 2},
    };
    for (const auto& c : cases) {
        const FileDiff diff = DiffCalculator::calculateDiff(text(c.change(thirty())), text(thirty()), "a.md");
        QStringList headers;
        for (const DiffHunk& hunk : diff.hunks) {
            headers.append(header(hunk));
        }
        EXPECT_EQ(headers, c.headers) << c.name;
        EXPECT_EQ(diff.additions, c.additions) << c.name;
        EXPECT_EQ(diff.deletions, c.deletions) << c.name;
    }
}

TEST(DiffCalculator, ContentAndUnifiedText) {
    QStringList changed = thirty();
    changed[4] = "five";
    const FileDiff diff = DiffCalculator::calculateDiff(text(changed), text(thirty()), "notes/a.md");
    ASSERT_EQ(diff.hunks.size(), 1);
    EXPECT_EQ(diff.hunks[0].content, " l2\n l3\n l4\n-l5\n+five\n l6\n l7");
    EXPECT_EQ(diff.diffContent,
              "--- a/notes/a.md\n+++ b/notes/a.md\n@@ -2,6 +2,6 @@\n l2\n l3\n l4\n-l5\n+five\n l6\n l7\n");
    EXPECT_EQ(diff.toString(), "FileDiff(path: notes/a.md, +1/-1)");
    const framework::Json json = diff.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "additions", "deletions", "diffContent", "hunks"}));
    EXPECT_EQ(json["hunks"][0].dump(),
              R"({"oldStart":2,"oldLines":6,"newStart":2,"newLines":6,"content":" l2\n l3\n l4\n-l5\n+five\n l6\n l7"})");
}

TEST(DiffCalculator, EmptyOldTextFinalLineEndAndSingleOldLine) {
    const FileDiff added = DiffCalculator::calculateDiff("a\nb\nc\n", "", "x");
    ASSERT_EQ(added.hunks.size(), 1);
    EXPECT_EQ(header(added.hunks[0]), "1,0 1,3");
    EXPECT_EQ(added.hunks[0].content, "+a\n+b\n+c");
    EXPECT_EQ(added.additions, 3);

    const FileDiff same = DiffCalculator::calculateDiff("a\nb\n", "a\nb", "x");
    EXPECT_TRUE(same.hunks.isEmpty());
    EXPECT_TRUE(same.diffContent.isEmpty());
    EXPECT_EQ(same.additions + same.deletions, 0);

    const FileDiff one = DiffCalculator::calculateDiff("b\n", "a\n", "x");
    EXPECT_EQ(one.diffContent, "--- a/x\n+++ b/x\n@@ -1 +1 @@\n-a\n+b\n");
    EXPECT_EQ(DiffCalculator::splitLines("a\n\n"), (QStringList{"a", ""}));
}

// Past the table's cap the linear-space search gives the same counts as the full table would.
TEST(DiffCalculator, LargeInputsKeepExactCountsWithoutTheTable) {
    QStringList oldLines;
    QStringList newLines;
    for (int i = 0; i < 6000; ++i) {
        oldLines.append(QStringLiteral("line %1").arg(i));
        newLines.append(i % 97 == 0 ? QStringLiteral("changed %1").arg(i) : QStringLiteral("line %1").arg(i));
        if (i % 501 == 0) {
            newLines.append(QStringLiteral("inserted %1").arg(i));
        }
    }
    oldLines.removeAt(3000);  // a deletion in the middle
    const FileDiff diff = DiffCalculator::calculateDiff(text(newLines), text(oldLines), "big");
    // 62 changed lines (one of them removed from the old text) and 12 inserted.
    const int changed = (6000 + 96) / 97;
    EXPECT_EQ(diff.deletions, changed);
    EXPECT_EQ(diff.additions, changed + 12 + 1);
    EXPECT_EQ(countLineChanges("a\nb\nc", "a\nc").additions, 1);
}

}  // namespace
}  // namespace qd::tessary
