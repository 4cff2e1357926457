#include "tessary/core/tool/line_diff.h"
#include "tessary/core/tool/tools/html_to_markdown.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Goals for the write and web tools:
// - diffing two 10 000-line texts with 1 % of the lines changed stays within 10x of GNU `diff -u` on
//   the same files (the program's start-up included), and its peak memory stays under 64 MB;
// - converting a 2 MB page, and one of 50 000 unclosed <b> tags, stays within 20x of one
//   `<[^>]+>` strip pass over the same text.

namespace {

using namespace qd::tessary;

// "VmRSS" or "VmHWM" of this process, in bytes.
long long procStatus(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

// Resets the peak resident set to the current one (Linux).
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

struct DiffFixture {
    QTemporaryDir dir;
    QString oldText;
    QString newText;
    QString oldPath;
    QString newPath;

    DiffFixture() {
        QStringList oldLines;
        QStringList newLines;
        for (int i = 0; i < 10'000; ++i) {
            const QString line = QStringLiteral("    const value%1 = compute(%2, \"%3\");").arg(i % 37).arg(i).arg(i * 7);
            oldLines.append(line);
            newLines.append(i % 100 == 50 ? line + QStringLiteral(" // changed") : line);
        }
        oldText = oldLines.join(u'\n') + u'\n';
        newText = newLines.join(u'\n') + u'\n';
        oldPath = dir.filePath(QStringLiteral("old.txt"));
        newPath = dir.filePath(QStringLiteral("new.txt"));
        for (const auto& [path, text] : {std::pair{oldPath, oldText}, std::pair{newPath, newText}}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text.toUtf8());
        }
    }
};

DiffFixture& diffFixture() {
    static DiffFixture fixture;
    return fixture;
}

void BM_DiffCalculator10kLines(benchmark::State& state) {
    DiffFixture& f = diffFixture();
    long long peak = 0;
    for (auto _ : state) {
        resetPeak();
        const long long before = procStatus("VmRSS:");
        const FileDiff diff = DiffCalculator::calculateDiff(f.newText, f.oldText, QStringLiteral("a.txt"));
        benchmark::DoNotOptimize(diff.additions);
        peak = std::max(peak, procStatus("VmHWM:") - before);
        if (diff.additions != 100 || diff.deletions != 100) {
            state.SkipWithError("wrong counts");
        }
    }
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DiffCalculator10kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_GnuDiffUnified10kLines(benchmark::State& state) {
    DiffFixture& f = diffFixture();
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("diff"), {QStringLiteral("-u"), f.oldPath, f.newPath});
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
    }
}
BENCHMARK(BM_GnuDiffUnified10kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

QString twoMegabytePage() {
    QString page = QStringLiteral("<html><head><style>body{margin:0}</style><script>var x = 1;</script></head><body>");
    int i = 0;
    while (page.size() < 2 * 1024 * 1024) {
        page += QStringLiteral(
                    "<div class=\"section\"><h2 id=\"s%1\">Section %1</h2><p>Some <b>bold</b> and <em>emphasised</em> "
                    "text with a <a href=\"https://example.org/p/%1\" class=\"link\">link</a> &amp; an image "
                    "<img src=\"/img/%1.png\" alt=\"figure %1\"/>.</p><ul><li>first &lt;item&gt;</li><li>second "
                    "<code>x = %1</code></li></ul><blockquote>quoted <i>words</i></blockquote><br/></div>\n")
                    .arg(i++);
    }
    return page + QStringLiteral("</body></html>");
}

QString unclosedBold() {
    QString page;
    for (int i = 0; i < 50'000; ++i) {
        page += QStringLiteral("<b>word%1 ").arg(i);
    }
    return page;
}

void stripTags(benchmark::State& state, const QString& page) {
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    for (auto _ : state) {
        QString text = page;
        text.replace(tags, QString());
        benchmark::DoNotOptimize(text.size());
    }
}

void convert(benchmark::State& state, const QString& page) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(htmlToMarkdown(page).size());
    }
}

void BM_HtmlToMarkdown2MB(benchmark::State& state) {
    static const QString page = twoMegabytePage();
    convert(state, page);
}
BENCHMARK(BM_HtmlToMarkdown2MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TagStrip2MB(benchmark::State& state) {
    static const QString page = twoMegabytePage();
    stripTags(state, page);
}
BENCHMARK(BM_TagStrip2MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_HtmlToMarkdownUnclosedBold(benchmark::State& state) {
    static const QString page = unclosedBold();
    convert(state, page);
}
BENCHMARK(BM_HtmlToMarkdownUnclosedBold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TagStripUnclosedBold(benchmark::State& state) {
    static const QString page = unclosedBold();
    stripTags(state, page);
}
BENCHMARK(BM_TagStripUnclosedBold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
