#include "tessary/core/tool/line_diff.h"

#include <QStringList>

#include <vector>

namespace qd::tessary {

LineDiffCounts countLineChanges(const QString& newContent, const QString& oldContent) {
    const QStringList a = oldContent.split(u'\n');
    const QStringList b = newContent.split(u'\n');
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    const qsizetype n = a.size() - head - tail;
    const qsizetype m = b.size() - head - tail;
    if (n == 0 || m == 0 || n * m > 4'000'000) {
        return {int(m), int(n)};
    }
    std::vector<int> previous(size_t(m + 1), 0);
    std::vector<int> current(size_t(m + 1), 0);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            current[size_t(j)] = a[head + i - 1] == b[head + j - 1]
                                     ? previous[size_t(j - 1)] + 1
                                     : std::max(previous[size_t(j)], current[size_t(j - 1)]);
        }
        std::swap(previous, current);
    }
    const int common = previous[size_t(m)];
    return {int(m) - common, int(n) - common};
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

}  // namespace qd::tessary
