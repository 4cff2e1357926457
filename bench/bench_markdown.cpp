#include "bench/bench_clock.h"
#include "framework/ui/theme/theme.h"
#include "widgets/markdown/crv_markdown.h"
#include "widgets/markdown/gpt_markdown.h"
#include "widgets/markdown/markdown_stream.h"

#include <QElapsedTimer>

#include <ctime>
#include <limits>

#include <benchmark/benchmark.h>
#include <cmark-gfm.h>

namespace {

using namespace qd::widgets;

// A model answer of about `bytes`: headings, paragraphs with emphasis, links, inline code and
// formulas, lists, a table, code and a quote, repeated.
QString answer(qsizetype bytes) {
    const QString section = QStringLiteral(
        "## Section %1\n\n"
        "The subject slept **7.5 hours** on *average* during the week, see [the "
        "protocol](https://example.org/p%1) "
        "and the note in `sleep_log`. Heart rate variability rose by \\(\\Delta = 5\\,ms\\) [%1].\n\n"
        "- collected the ring data\n- compared with the diary\n  - two nights were missing\n"
        "1. check the consent\n2. export the table\n\n"
        "| Measure | Value | Change |\n|:--|:-:|--:|\n| HR | 62 | -3 |\n| HRV | 48 ms | +5 |\n\n"
        "```python\ndef mean(x):\n    return sum(x) / len(x)\n```\n\n"
        "> [!TIP] Keep the ring charged\n> before each night\n\n");
    QString out = QStringLiteral("# Weekly report\n\n");
    for (int i = 1; out.size() < bytes; ++i) {
        out += section.arg(i);
    }
    return out.left(bytes);
}

const MdContext& context() {
    static const MdContext c = MdContext::fromTheme(qd::framework::theme(qd::framework::Brightness::Light));
    return c;
}

GptMarkdownConfig config() {
    return GptMarkdown::config(context(), std::nullopt, {}, {});
}

void BM_MarkdownRender20K(benchmark::State& state) {
    const QString text = answer(20 * 1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GptMarkdown::render(context(), text, std::nullopt));
    }
}
BENCHMARK(BM_MarkdownRender20K)->Unit(benchmark::kMillisecond);

// 1,000 chunks, each appended to the answer so far, which is rendered again. Counters: the total
// against one render of the final text (timed beside each run, the fastest of five), and the last
// tenth of the chunks against the first tenth; all in CPU time, the appending included. The clock
// is read only at the tenths' bounds: reading a thread's CPU time is a system call, which per
// chunk would weigh a fifth of the chunk's own work. `feed(stream, grown, chunk)` hands the stream
// the next chunk, `grown` already holding it.
template <typename Feed>
void streamInChunks(benchmark::State& state, Feed feed) {
    const QString text = answer(20 * 1024);
    double total = 0, single = 0, early = 0, late = 0;
    // Untimed, as the single render is timed warm: the first stream of a process compiles the
    // joined expressions of the component subsets it meets.
    {
        MarkdownStream warm;
        QString grown;
        for (int k = 1; k <= 1000; ++k) {
            const QStringView chunk =
                QStringView(text).mid(grown.size(), text.size() * k / 1000 - grown.size());
            grown.append(chunk);
            benchmark::DoNotOptimize(feed(warm, grown, chunk));
        }
    }
    for (auto _ : state) {
        MarkdownStream stream;
        QString grown;
        const auto renderChunks = [&](int from, int to) {
            for (int k = from + 1; k <= to; ++k) {
                const QStringView chunk =
                    QStringView(text).mid(grown.size(), text.size() * k / 1000 - grown.size());
                grown.append(chunk);
                benchmark::DoNotOptimize(feed(stream, grown, chunk));
            }
        };
        const double start = qd::bench::threadCpuNanos();
        renderChunks(0, 100);
        const double afterEarly = qd::bench::threadCpuNanos();
        renderChunks(100, 900);
        const double beforeLate = qd::bench::threadCpuNanos();
        renderChunks(900, 1000);
        const double end = qd::bench::threadCpuNanos();
        early += afterEarly - start;
        late += end - beforeLate;
        total += end - start;
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < 5; ++i) {
            const double t = qd::bench::threadCpuNanos();
            benchmark::DoNotOptimize(GptMarkdown::render(context(), text, std::nullopt));
            best = std::min(best, qd::bench::threadCpuNanos() - t);
        }
        single += best;
    }
    state.counters["total_vs_one"] = total / single;
    state.counters["late_vs_early"] = late / std::max(1.0, early);
    state.counters["stream_ms"] = total / 1e6 / double(state.iterations());
    state.counters["one_ms"] = single / 1e6 / double(state.iterations());
}

// The grown text rendered again, the stream finding what it already has.
void BM_MarkdownStream20KIn1000Chunks(benchmark::State& state) {
    const GptMarkdownConfig c = config();
    streamInChunks(state,
                   [&c](MarkdownStream& stream, const QString& grown, QStringView) -> const QList<Span>& {
                       return stream.render(context(), grown, c);
                   });
}
BENCHMARK(BM_MarkdownStream20KIn1000Chunks)->Unit(benchmark::kMillisecond)->Iterations(20);

// The chunks handed over as they come.
void BM_MarkdownStreamAppend20KIn1000Chunks(benchmark::State& state) {
    const GptMarkdownConfig c = config();
    streamInChunks(state,
                   [&c](MarkdownStream& stream, const QString&, QStringView chunk) -> const QList<Span>& {
                       return stream.append(context(), chunk, c);
                   });
}
BENCHMARK(BM_MarkdownStreamAppend20KIn1000Chunks)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same through the view: document and layout included.
void BM_MarkdownViewStream20KIn1000Chunks(benchmark::State& state) {
    const QString text = answer(20 * 1024);
    double single = 0;
    {
        QElapsedTimer t;
        t.start();
        CrvMarkdown once(text);
        once.resize(700, once.sizeHint().height());
        single = double(t.nsecsElapsed());
    }
    double total = 0;
    for (auto _ : state) {
        CrvMarkdown view{QString()};
        view.resize(700, 100);
        QElapsedTimer all;
        all.start();
        for (int k = 1; k <= 1000; ++k) {
            view.setText(text.left(text.size() * k / 1000));
        }
        total += double(all.nsecsElapsed());
    }
    state.counters["total_vs_one"] = total / double(state.iterations()) / single;
}
BENCHMARK(BM_MarkdownViewStream20KIn1000Chunks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MarkdownRender100K(benchmark::State& state) {
    const QString text = answer(100 * 1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GptMarkdown::render(context(), text, std::nullopt));
    }
}
BENCHMARK(BM_MarkdownRender100K)->Unit(benchmark::kMillisecond);

// The floor: a CommonMark parser's parse of the same 100 KB.
void BM_CmarkGfmParse100K(benchmark::State& state) {
    const QByteArray text = answer(100 * 1024).toUtf8();
    for (auto _ : state) {
        cmark_node* doc = cmark_parse_document(text.constData(), size_t(text.size()), CMARK_OPT_DEFAULT);
        benchmark::DoNotOptimize(doc);
        cmark_node_free(doc);
    }
}
BENCHMARK(BM_CmarkGfmParse100K)->Unit(benchmark::kMillisecond);

// Hostile inputs against a plain paragraph of the same size.
QString pathological(int kind) {
    switch (kind) {
        case 0:
            return QString(10000, QLatin1Char('['));
        case 1: {
            QString s;
            while (s.size() < 10000) {
                s += QStringLiteral("**a ");
            }
            return s;
        }
        case 2:
            return QString(1 << 20, QLatin1Char('a')).replace(QLatin1Char('a'), QLatin1Char('x'));
        default:
            return {};
    }
}

QString plainOfSize(qsizetype n) {
    QString s;
    while (s.size() < n) {
        s += QStringLiteral("plain words in a paragraph ");
    }
    return s.left(n);
}

void BM_MarkdownPathological(benchmark::State& state) {
    const QString text = pathological(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(GptMarkdown::render(context(), text, std::nullopt));
    }
}
BENCHMARK(BM_MarkdownPathological)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MarkdownPlainOfSize(benchmark::State& state) {
    const QString text = plainOfSize(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(GptMarkdown::render(context(), text, std::nullopt));
    }
}
BENCHMARK(BM_MarkdownPlainOfSize)->Arg(10000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
