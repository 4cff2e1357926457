#include "bench/bench_clock.h"
#include "framework/core/clock.h"
#include "tessary/core/office/office_file_handler.h"
#include "tessary/core/office/readers/docx_reader.h"
#include "tessary/core/office/readers/pptx_reader.h"
#include "tessary/core/office/readers/xlsx_reader.h"
#include "tessary/stores/attachment_preparer.h"
#include "tessary/stores/chat_store.h"
#include "tessary/tests/office/zip_builder.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <zip.h>

#include <malloc.h>
#include <chrono>

// Goals for the context a turn sends and the documents it reads:
// - a 300-message chat with three 50-page PDFs attached, its provider history built 10 times:
//   the builds after the first cost no more than 1.5× the same chat without attachments (the
//   documents' text is extracted once and cached by path, size and modification time);
// - a 300-page DOCX, a 20 MB XLSX and a 200-slide PPTX are read in no more than 3× the time libzip
//   takes to inflate the same parts alone, with a peak memory of no more than 4× their inflated
//   size ("peak_ratio": growth of the peak resident set during the read over the inflated size).

namespace {

using namespace qd::tessary;
using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

QString writePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Noto Sans"), 10));
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        for (int line = 0; line < 40; ++line) {
            painter.drawText(QPointF(300, 300 + line * 300),
                             QStringLiteral("Page %1 line %2: systolic pressure fell in the treated arm over twelve weeks")
                                 .arg(page)
                                 .arg(line));
        }
    }
    painter.end();
    return path;
}

QList<ChatMessage> chatOf(const QStringList& pdfs) {
    QList<ChatMessage> messages;
    for (int i = 0; i < 300; ++i) {
        ChatMessage message;
        message.id = QStringLiteral("m%1").arg(i);
        message.role = i % 2 == 0 ? QStringLiteral("user") : QStringLiteral("assistant");
        message.content = QStringLiteral("Message %1 about the sleep study and its follow-up visits. ").arg(i).repeated(8);
        if (!pdfs.isEmpty() && i % 100 == 0) {
            qd::framework::Json attachments = qd::framework::Json::array();
            attachments.push_back({{"name", "report"}, {"localPath", pdfs[i / 100].toStdString()}, {"mimeType", "application/pdf"}});
            message.metadata = qd::framework::Json{{"attachments", attachments}};
        }
        messages.append(message);
    }
    return messages;
}

void BM_HistoryWithCachedAttachments(benchmark::State& state) {
    QTemporaryDir dir;
    QStringList pdfs;
    for (int i = 0; i < 3; ++i) {
        pdfs.append(writePdf(dir.filePath(QStringLiteral("r%1.pdf").arg(i)), 50));
        AttachmentAccessPolicy::instance().allowPickedFile(pdfs.last());
    }
    double with = 0;
    double without = 0;
    for (auto _ : state) {
        ChatStore attached(nullptr, nullptr, qd::framework::Clock::system());
        ChatStore plain(nullptr, nullptr, qd::framework::Clock::system());
        attached.replaceHistory(chatOf(pdfs));
        plain.replaceHistory(chatOf({}));
        QCoro::waitFor(attached.buildMessageHistory());  // the first build extracts
        QCoro::waitFor(plain.buildMessageHistory());
        for (int build = 1; build < 200; ++build) {
            auto start = SteadyClock::now();
            benchmark::DoNotOptimize(QCoro::waitFor(attached.buildMessageHistory()));
            with += secondsSince(start);
            start = SteadyClock::now();
            benchmark::DoNotOptimize(QCoro::waitFor(plain.buildMessageHistory()));
            without += secondsSince(start);
        }
    }
    state.counters["with_ms"] = with * 1000 / double(state.iterations());
    state.counters["without_ms"] = without * 1000 / double(state.iterations());
    state.counters["ratio"] = with / without;
}
BENCHMARK(BM_HistoryWithCachedAttachments)->Unit(benchmark::kMillisecond)->Iterations(3);

// Inflates every entry of the archive with libzip; the inflated size.
qint64 inflateAll(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    qint64 total = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_int64_t got = 0;
        while ((got = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
            total += got;
        }
        zip_fclose(file);
    }
    zip_discard(archive);
    zip_error_fini(&error);
    return total;
}

QByteArray words(QRandomGenerator& random, int count) {
    static const char* const kWords[] = {"patient", "sleep", "score", "visit", "baseline", "arm", "dose", "week",
                                         "placebo", "response", "adverse", "event", "cohort", "median"};
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += kWords[random.bounded(14)];
        text += ' ';
    }
    return text;
}

QByteArray bigDocx() {
    QRandomGenerator random(7);
    QByteArray body;
    for (int paragraph = 0; paragraph < 300 * 30; ++paragraph) {
        body += qd::tessary::officetest::wordParagraph(QString::fromLatin1(words(random, 14)),
                                                       paragraph % 30 == 0 ? QStringLiteral("Heading1") : QString());
    }
    return qd::tessary::officetest::docxOf(body);
}

QByteArray bigXlsx() {
    QRandomGenerator random(11);
    QByteArray sheet = "<worksheet><sheetData>";
    sheet.reserve(120 * 1024 * 1024);
    for (int row = 1; row <= 260000; ++row) {
        sheet += "<row r=\"" + QByteArray::number(row) + "\">";
        for (int column = 0; column < 10; ++column) {
            sheet += "<c r=\"" + QByteArray(1, char('A' + column)) + QByteArray::number(row) + "\"><v>" +
                     QByteArray::number(random.bounded(1000000) / 100.0, 'f', 2) + "</v></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    return qd::tessary::officetest::xlsxOf(qd::tessary::officetest::workbookWithSheets({QStringLiteral("Data")}),
                                           {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
}

QByteArray bigPptx() {
    QRandomGenerator random(5);
    qd::tessary::officetest::Parts parts;
    for (int slide = 1; slide <= 200; ++slide) {
        QByteArray xml = "<p:sld><p:spTree>";
        for (int shape = 0; shape < 4; ++shape) {
            xml += "<p:txBody><a:p><a:r><a:t>" + words(random, 12) + "</a:t></a:r></a:p><a:p><a:r><a:t>" +
                   words(random, 10) + "</a:t></a:r></a:p></p:txBody>";
        }
        parts.append({QStringLiteral("ppt/slides/slide%1.xml").arg(slide), xml + "</p:spTree></p:sld>"});
        parts.append({QStringLiteral("ppt/notesSlides/notesSlide%1.xml").arg(slide),
                      "<p:notes><a:t>" + words(random, 30) + "</a:t></p:notes>"});
    }
    return qd::tessary::officetest::pptxOf(parts);
}

// Resident set figures of this process from /proc, in bytes: the current one and the peak since
// the last reset (writing 5 to clear_refs resets the peak).
long long statusBytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return 0;
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// Reading (the reader's `readBytes`) against inflating every part with libzip, both in CPU time;
// the text form for the model is timed apart. The peak is the resident growth while reading and
// rendering once more after the timed reads, against the inflated size.
template <class Reader>
void readOfficeDocument(benchmark::State& state, const QByteArray& bytes) {
    double reading = 0;
    double rendering = 0;
    double inflating = 0;
    qint64 inflated = 0;
    const auto readAndRender = [&bytes] {
        const auto content = Reader().readBytes(bytes, QStringLiteral("bench"));
        return OfficeFileHandler::renderForAI(QStringLiteral("bench"), content).size();
    };
    // Untimed: the first read of a process loads the archive module and compiles the readers'
    // expressions, which no later read pays again.
    benchmark::DoNotOptimize(readAndRender());
    for (auto _ : state) {
        double start = qd::bench::threadCpuNanos();
        inflated = inflateAll(bytes);
        inflating += qd::bench::threadCpuNanos() - start;
        start = qd::bench::threadCpuNanos();
        const auto content = Reader().readBytes(bytes, QStringLiteral("bench"));
        const double read = qd::bench::threadCpuNanos();
        benchmark::DoNotOptimize(OfficeFileHandler::renderForAI(QStringLiteral("bench"), content).size());
        rendering += qd::bench::threadCpuNanos() - read;
        reading += read - start;
    }
    // What earlier reads freed goes back to the system first, so that the growth is what a read
    // needs at its peak rather than what the heap already held. (Untimed: faulting those pages in
    // again costs more here than the reading itself.)
    malloc_trim(0);
    resetPeak();
    const long long before = statusBytes("VmRSS:");
    benchmark::DoNotOptimize(readAndRender());
    const long long peakGrowth = statusBytes("VmHWM:") - before;
    state.counters["file_mb"] = double(bytes.size()) / (1 << 20);
    state.counters["inflated_mb"] = double(inflated) / (1 << 20);
    state.counters["read_ms"] = reading / 1e6 / double(state.iterations());
    state.counters["render_ms"] = rendering / 1e6 / double(state.iterations());
    state.counters["inflate_ms"] = inflating / 1e6 / double(state.iterations());
    state.counters["ratio"] = reading / inflating;
    state.counters["with_text_ratio"] = (reading + rendering) / inflating;
    state.counters["peak_ratio"] = double(peakGrowth) / double(inflated);
}

void BM_ReadDocx300Pages(benchmark::State& state) {
    static const QByteArray bytes = bigDocx();
    readOfficeDocument<DocxReader>(state, bytes);
}
void BM_ReadPptx200Slides(benchmark::State& state) {
    static const QByteArray bytes = bigPptx();
    readOfficeDocument<PptxReader>(state, bytes);
}
void BM_ReadXlsx20MB(benchmark::State& state) {
    static const QByteArray bytes = bigXlsx();
    readOfficeDocument<XlsxReader>(state, bytes);
}
BENCHMARK(BM_ReadDocx300Pages)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadPptx200Slides)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXlsx20MB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
