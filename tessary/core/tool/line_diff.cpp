#include "tessary/core/tool/line_diff.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace qd::tessary {

using framework::Json;

namespace {

using Ids = std::vector<int>;

// Lines as small integers, equal texts sharing one id, so comparisons are cheap.
std::pair<Ids, Ids> toIds(const QStringList& oldLines, const QStringList& newLines) {
    QHash<QString, int> ids;
    ids.reserve(oldLines.size() + newLines.size());
    const auto convertKeeping = [&ids](const QStringList& lines) {
        Ids out;
        out.reserve(size_t(lines.size()));
        for (const QString& line : lines) {
            auto it = ids.constFind(line);
            if (it == ids.constEnd()) {
                it = ids.insert(line, int(ids.size()));
            }
            out.push_back(*it);
        }
        return out;
    };
    Ids a = convertKeeping(oldLines);
    Ids b = convertKeeping(newLines);
    return {std::move(a), std::move(b)};
}

// The full comparison table, walked back from the end; on a tie the new side steps back first.
void tableSubsequence(const int* a, qsizetype n, const int* b, qsizetype m, Ids& out) {
    if (n == 0 || m == 0) {
        return;
    }
    const qsizetype width = m + 1;
    std::vector<quint32> table(size_t((n + 1) * width), 0);
    for (qsizetype i = 1; i <= n; ++i) {
        quint32* row = table.data() + i * width;
        const quint32* above = row - width;
        for (qsizetype j = 1; j <= m; ++j) {
            row[j] = a[i - 1] == b[j - 1] ? above[j - 1] + 1 : std::max(above[j], row[j - 1]);
        }
    }
    Ids reversed;
    qsizetype i = n;
    qsizetype j = m;
    while (i > 0 && j > 0) {
        if (a[i - 1] == b[j - 1]) {
            reversed.push_back(a[i - 1]);
            --i;
            --j;
        } else if (table[size_t(i * width + j - 1)] < table[size_t((i - 1) * width + j)]) {
            --i;
        } else {
            --j;
        }
    }
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

// A point on a shortest edit path through the middle of the edit graph (Myers' bisection), or none
// when the two sides share no line.
std::optional<std::pair<qsizetype, qsizetype>> middleSplit(const int* a, qsizetype n, const int* b, qsizetype m) {
    const qsizetype maxD = (n + m + 1) / 2;
    const qsizetype offset = maxD;
    const qsizetype length = 2 * maxD;
    std::vector<qsizetype> forward(size_t(length), -1);
    std::vector<qsizetype> backward(size_t(length), -1);
    forward[size_t(offset + 1)] = 0;
    backward[size_t(offset + 1)] = 0;
    const qsizetype delta = n - m;
    const bool odd = delta % 2 != 0;
    qsizetype k1start = 0, k1end = 0, k2start = 0, k2end = 0;
    for (qsizetype d = 0; d < maxD; ++d) {
        for (qsizetype k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
            const qsizetype k1o = offset + k1;
            qsizetype x1 = (k1 == -d || (k1 != d && forward[size_t(k1o - 1)] < forward[size_t(k1o + 1)]))
                               ? forward[size_t(k1o + 1)]
                               : forward[size_t(k1o - 1)] + 1;
            qsizetype y1 = x1 - k1;
            while (x1 < n && y1 < m && a[x1] == b[y1]) {
                ++x1;
                ++y1;
            }
            forward[size_t(k1o)] = x1;
            if (x1 > n) {
                k1end += 2;
            } else if (y1 > m) {
                k1start += 2;
            } else if (odd) {
                const qsizetype k2o = offset + delta - k1;
                if (k2o >= 0 && k2o < length && backward[size_t(k2o)] != -1 && x1 >= n - backward[size_t(k2o)]) {
                    return std::pair{x1, y1};
                }
            }
        }
        for (qsizetype k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
            const qsizetype k2o = offset + k2;
            qsizetype x2 = (k2 == -d || (k2 != d && backward[size_t(k2o - 1)] < backward[size_t(k2o + 1)]))
                               ? backward[size_t(k2o + 1)]
                               : backward[size_t(k2o - 1)] + 1;
            qsizetype y2 = x2 - k2;
            while (x2 < n && y2 < m && a[n - x2 - 1] == b[m - y2 - 1]) {
                ++x2;
                ++y2;
            }
            backward[size_t(k2o)] = x2;
            if (x2 > n) {
                k2end += 2;
            } else if (y2 > m) {
                k2start += 2;
            } else if (!odd) {
                const qsizetype k1o = offset + delta - k2;
                if (k1o >= 0 && k1o < length && forward[size_t(k1o)] != -1) {
                    const qsizetype x1 = forward[size_t(k1o)];
                    const qsizetype y1 = offset + x1 - k1o;
                    if (x1 >= n - x2) {
                        return std::pair{x1, y1};
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// Linear-space longest common subsequence: common ends first, small middles by table, large ones
// split at the middle of a shortest edit path.
void linearSubsequence(const int* a, qsizetype n, const int* b, qsizetype m, Ids& out) {
    qsizetype head = 0;
    while (head < n && head < m && a[head] == b[head]) {
        out.push_back(a[head]);
        ++head;
    }
    a += head;
    b += head;
    n -= head;
    m -= head;
    qsizetype tail = 0;
    while (tail < n && tail < m && a[n - 1 - tail] == b[m - 1 - tail]) {
        ++tail;
    }
    n -= tail;
    m -= tail;
    if (n > 0 && m > 0) {
        if (n * m <= 65'536) {
            tableSubsequence(a, n, b, m, out);
        } else if (const auto split = middleSplit(a, n, b, m)) {
            const auto [x, y] = *split;
            linearSubsequence(a, x, b, y, out);
            linearSubsequence(a + x, n - x, b + y, m - y, out);
        }
    }
    out.insert(out.end(), a + n, a + n + tail);
}

struct Line {
    QChar type;
    QString text;
    int oldNumber = 0;  // 0: none
    int newNumber = 0;
};

QString range(int start, int count) {
    return count == 1 ? QString::number(start) : QStringLiteral("%1,%2").arg(start).arg(count);
}

}  // namespace

LineDiffCounts countLineChanges(const QString& newContent, const QString& oldContent) {
    const QStringList a = oldContent.split(u'\n');
    const QStringList b = newContent.split(u'\n');
    const qsizetype common = DiffCalculator::longestCommonSubsequence(a, b).size();
    return {int(b.size() - common), int(a.size() - common)};
}

QString simpleDiff(const QString& oldText, const QString& newText) {
    QStringList lines{QStringLiteral("--- Original")};
    for (const QString& line : oldText.split(u'\n')) {
        lines.append(QStringLiteral("- ") + line);
    }
    lines.append(QStringLiteral("+++ Modified"));
    for (const QString& line : newText.split(u'\n')) {
        lines.append(QStringLiteral("+ ") + line);
    }
    return lines.join(u'\n').trimmed();
}

Json DiffHunk::toJson() const {
    return Json{{"oldStart", oldStart},
                {"oldLines", oldLines},
                {"newStart", newStart},
                {"newLines", newLines},
                {"content", content.toStdString()}};
}

Json FileDiff::toJson() const {
    Json list = Json::array();
    for (const DiffHunk& hunk : hunks) {
        list.push_back(hunk.toJson());
    }
    return Json{{"path", path.toStdString()},
                {"additions", additions},
                {"deletions", deletions},
                {"diffContent", diffContent.toStdString()},
                {"hunks", std::move(list)}};
}

QString FileDiff::toString() const {
    return QStringLiteral("FileDiff(path: %1, +%2/-%3)").arg(path).arg(additions).arg(deletions);
}

QStringList DiffCalculator::splitLines(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

QStringList DiffCalculator::longestCommonSubsequence(const QStringList& oldLines, const QStringList& newLines) {
    const auto [a, b] = toIds(oldLines, newLines);
    const qsizetype n = qsizetype(a.size());
    const qsizetype m = qsizetype(b.size());
    Ids common;
    if ((n + 1) * (m + 1) <= maxTableCells) {
        tableSubsequence(a.data(), n, b.data(), m, common);
    } else {
        linearSubsequence(a.data(), n, b.data(), m, common);
    }
    // Back from ids to texts through the old side, walking both in order.
    QStringList lines;
    lines.reserve(qsizetype(common.size()));
    qsizetype k = 0;
    for (const int id : common) {
        while (a[size_t(k)] != id) {
            ++k;
        }
        lines.append(oldLines[k++]);
    }
    return lines;
}

FileDiff DiffCalculator::calculateDiff(const QString& newContent, const QString& oldContent, const QString& path) {
    const QStringList oldLines = splitLines(oldContent);
    const QStringList newLines = splitLines(newContent);
    const QStringList lcs = longestCommonSubsequence(oldLines, newLines);
    const qsizetype n = oldLines.size();
    const qsizetype m = newLines.size();

    std::vector<Line> lines;
    lines.reserve(size_t(n + m));
    qsizetype i = 0, k = 0, j = 0;
    while (k < n || j < m) {
        const bool inCommon = i < lcs.size();
        if (inCommon && k < n && j < m && oldLines[k] == lcs[i] && newLines[j] == lcs[i]) {
            lines.push_back({u' ', oldLines[k], int(k + 1), int(j + 1)});
            ++i;
            ++k;
            ++j;
        } else if (k < n && (!inCommon || oldLines[k] != lcs[i])) {
            lines.push_back({u'-', oldLines[k], int(k + 1), 0});
            ++k;
        } else if (j < m) {
            lines.push_back({u'+', newLines[j], 0, int(j + 1)});
            ++j;
        } else {
            break;  // an old line equal to the next common one with no new lines left cannot occur
        }
    }

    FileDiff diff;
    diff.path = path;
    const qsizetype total = qsizetype(lines.size());
    const auto isChange = [&lines](qsizetype at) { return lines[size_t(at)].type != u' '; };
    qsizetype p = 0;
    while (p < total) {
        qsizetype c = p;
        while (c < total && !isChange(c)) {
            ++c;
        }
        if (c >= total) {
            break;
        }
        const qsizetype s = std::max<qsizetype>(0, c - 3);
        qsizetype e = std::min(total, c + 4);
        // The first change within the next four lines; the hunk grows until four quiet lines follow.
        while (e < total) {
            bool changeAhead = false;
            for (qsizetype at = e; at < std::min(total, e + 4); ++at) {
                if (isChange(at)) {
                    changeAhead = true;
                    break;
                }
            }
            if (!changeAhead) {
                break;
            }
            ++e;
        }
        DiffHunk hunk;
        QStringList content;
        std::optional<int> oldStart;
        std::optional<int> newStart;
        for (qsizetype at = s; at < e; ++at) {
            const Line& line = lines[size_t(at)];
            content.append(line.type + line.text);
            if (line.type != u'+') {
                ++hunk.oldLines;
                if (!oldStart) {
                    oldStart = line.oldNumber;
                }
            }
            if (line.type != u'-') {
                ++hunk.newLines;
                if (!newStart) {
                    newStart = line.newNumber;
                }
            }
            diff.additions += line.type == u'+' ? 1 : 0;
            diff.deletions += line.type == u'-' ? 1 : 0;
        }
        hunk.oldStart = oldStart.value_or(1);
        hunk.newStart = newStart.value_or(1);
        hunk.content = content.join(u'\n');
        diff.hunks.append(std::move(hunk));
        p = e;
    }

    if (!diff.hunks.isEmpty()) {
        QString text = QStringLiteral("--- a/") + path + QStringLiteral("\n+++ b/") + path + u'\n';
        for (const DiffHunk& hunk : diff.hunks) {
            text += QStringLiteral("@@ -") + range(hunk.oldStart, hunk.oldLines) + QStringLiteral(" +") +
                    range(hunk.newStart, hunk.newLines) + QStringLiteral(" @@\n") + hunk.content + u'\n';
        }
        diff.diffContent = std::move(text);
    }
    return diff;
}

}  // namespace qd::tessary
