#include "models/dataset/dataset_file.h"

#include "framework/core/errors.h"
#include "framework/storage/atomic_file.h"
#include "models/dataset/dataset_logging.h"
#include "models/dataset/dataset_pool.h"
#include "models/dataset/dataset_row_reader.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

namespace qd::models {

using framework::Json;

namespace {

constexpr qint64 kChunkBytes = qint64(4) << 20;
constexpr int kLoggedErrors = 20;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

QByteArrayView withoutBom(QByteArrayView text) {
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

// The top-level key of a key path: word-list keys below it may be row data, so logs stop there.
QString topKey(const QString& path) {
    qsizetype cut = 0;
    while (cut < path.size() && path[cut] != u'.' && path[cut] != u'[') {
        ++cut;
    }
    return path.left(cut);
}

// One row's place in the file: its text (which must outlive the batch), or why it has none.
struct RowText {
    QByteArrayView text;
    qint64 line = 0;
    const char* problem = nullptr;  // a fixed reason instead of a row
};

// The problem of a line that went past the row limit before its end was seen.
constexpr char kTooLarge[] = "too large";

QString rowTooLarge(qint64 maxRowBytes) {
    return QStringLiteral("the row is larger than %1 bytes").arg(maxRowBytes);
}

// Touches nothing but `place`, so rows of a batch are read on several threads.
DatasetRowOutcome readRow(const RowText& place, int format, qint64 maxRowBytes) {
    DatasetRowOutcome out;
    if (place.problem) {
        out.error =
            place.problem == kTooLarge ? rowTooLarge(maxRowBytes) : QString::fromLatin1(place.problem);
    } else if (place.text.size() > maxRowBytes) {
        out.error = rowTooLarge(maxRowBytes);
    } else {
        out = DatasetRowReader::read(place.text, format);
    }
    return out;
}

constexpr qsizetype kRowsPerTask = 512;

// Collects the rows of one file, in file order.
class RowSink {
public:
    RowSink(int format, const DatasetLoadLimits& limits) : format_(format), limits_(limits) {}

    // Reads a batch of rows (in parallel when it is big) and appends them in order.
    void add(const std::vector<RowText>& batch) {
        const qsizetype n = qsizetype(batch.size());
        std::vector<DatasetRowOutcome> outcomes(batch.size());
        auto readRange = [&](qsizetype begin) {
            const qsizetype end = std::min(n, begin + kRowsPerTask);
            for (qsizetype i = begin; i < end; ++i) {
                outcomes[std::size_t(i)] = readRow(batch[std::size_t(i)], format_, limits_.maxRowBytes);
            }
        };
        if (n <= kRowsPerTask) {
            readRange(0);
        } else {
            QList<qsizetype> starts;
            for (qsizetype begin = 0; begin < n; begin += kRowsPerTask) {
                starts.append(begin);
            }
            QtConcurrent::blockingMap(&datasetPool(), starts, readRange);
        }
        for (qsizetype i = 0; i < n; ++i) {
            DatasetRowOutcome& out = outcomes[std::size_t(i)];
            const RowText& place = batch[std::size_t(i)];
            if (!sawRow_ && !place.problem) {
                sawRow_ = true;
                firstRowNotJson_ = out.notJson;
            }
            if (out.row) {
                load_.rows.append(std::move(out.row));
            } else {
                fail(place.line, out.error, out.key);
            }
        }
    }

    void fail(qint64 line, const QString& reason, const QString& key = {}) {
        load_.errors.append({line, reason});
        if (load_.errors.size() <= kLoggedErrors) {
            qCWarning(lcDataset).noquote()
                << "Dataset row at line" << line
                << "skipped:" << (key.isEmpty() ? reason : QStringLiteral("key ") + topKey(key));
        }
    }

    // The first row that was not blank was not JSON at all.
    bool firstRowNotJson() const { return firstRowNotJson_; }

    DatasetLoad take(DatasetFileLayout layout) {
        load_.layout = layout;
        if (load_.errors.size() > kLoggedErrors) {
            qCWarning(lcDataset) << "Dataset rows skipped:" << load_.errors.size() << "in all";
        }
        return std::move(load_);
    }

private:
    int format_;
    DatasetLoadLimits limits_;
    DatasetLoad load_;
    bool sawRow_ = false;
    bool firstRowNotJson_ = false;
};

// Splits JSON-lines text fed in pieces into lines and hands each piece's lines to the sink as one
// batch; a line longer than the row limit is reported and skipped without being held.
class JsonLinesReader {
public:
    JsonLinesReader(RowSink& sink, qint64 maxRowBytes) : sink_(sink), maxRowBytes_(maxRowBytes) {}

    // `piece` must stay alive until the call returns.
    void feed(QByteArrayView piece) {
        while (!piece.isEmpty()) {
            const void* nl = std::memchr(piece.data(), '\n', std::size_t(piece.size()));
            const qsizetype lineEnd =
                nl ? qsizetype(static_cast<const char*>(nl) - piece.data()) : piece.size();
            const QByteArrayView part = piece.first(lineEnd);
            if (!oversized_) {
                if (pending_.isEmpty() && nl) {
                    endLine(part);  // the usual case: the whole line lies in this piece
                } else {
                    pending_.append(part.data(), part.size());
                    if (pending_.size() > maxRowBytes_) {
                        oversized_ = true;
                        pending_.clear();
                        pending_.squeeze();
                    } else if (nl) {
                        spanning_.push_back(std::move(pending_));
                        pending_ = QByteArray();
                        endLine(spanning_.back());
                    }
                }
            }
            if (!nl) {
                break;
            }
            if (oversized_) {
                oversized_ = false;
                batch_.push_back({{}, ++line_, kTooLarge});
            }
            piece = piece.sliced(lineEnd + 1);
        }
        flush();
    }

    void finish() {
        if (oversized_) {
            batch_.push_back({{}, ++line_, kTooLarge});
        } else if (!pending_.isEmpty()) {
            spanning_.push_back(std::move(pending_));
            pending_ = QByteArray();
            endLine(spanning_.back());
        }
        flush();
    }

private:
    void endLine(QByteArrayView text) {
        ++line_;
        if (line_ == 1) {
            text = withoutBom(text);
        }
        const QByteArrayView row = trimmed(text);
        batch_.push_back({row, line_, row.isEmpty() ? "blank line" : nullptr});
    }

    void flush() {
        sink_.add(batch_);
        batch_.clear();
        spanning_.clear();
    }

    RowSink& sink_;
    qint64 maxRowBytes_;
    QByteArray pending_;
    std::deque<QByteArray> spanning_;  // lines that crossed a piece's end, until their batch is read
    std::vector<RowText> batch_;
    bool oversized_ = false;
    qint64 line_ = 0;
};

// Walks the elements of a JSON array without building the whole document.
void readJsonArray(QByteArrayView text, RowSink& sink) {
    const char* p = text.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    qint64 line = 1;
    std::vector<RowText> elements;
    const char* structural = nullptr;
    auto skipBlanks = [&] {
        while (i < n && isBlank(p[i])) {
            line += p[i] == '\n' ? 1 : 0;
            ++i;
        }
    };
    skipBlanks();
    ++i;  // the opening bracket
    for (bool first = true;; first = false) {
        skipBlanks();
        if (i >= n) {
            structural = "the array is not closed";
            break;
        }
        if (first && p[i] == ']') {
            ++i;
            break;  // an empty array
        }
        const qsizetype start = i;
        const qint64 startLine = line;
        int depth = 0;
        bool inString = false;
        for (; i < n; ++i) {
            const char c = p[i];
            if (c == '\n') {
                ++line;
            }
            if (inString) {
                if (c == '\\') {
                    ++i;
                } else if (c == '"') {
                    inString = false;
                }
                continue;
            }
            if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) {
                    break;
                }
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        const QByteArrayView element = trimmed(text.sliced(start, std::min(i, n) - start));
        elements.push_back({element, startLine, element.isEmpty() ? "empty array element" : nullptr});
        if (i >= n) {
            structural = "the array is not closed";
            break;
        }
        if (p[i] == ']') {
            ++i;
            skipBlanks();
            if (i < n) {
                structural = "unexpected text after the array";
            }
            break;
        }
        if (p[i] != ',') {
            structural = "unexpected bracket in the array";
            break;
        }
        ++i;
    }
    sink.add(elements);
    if (structural) {
        sink.fail(line, QString::fromLatin1(structural));
    }
}

DatasetLoad readSingleObject(QByteArrayView text, int format, const DatasetLoadLimits& limits) {
    RowSink sink(format, limits);
    sink.add({{trimmed(withoutBom(text)), 1}});
    return sink.take(DatasetFileLayout::JsonObject);
}

bool isSingleObject(QByteArrayView text) {
    const QByteArrayView body = trimmed(withoutBom(text));
    return body.startsWith('{') && Json::accept(body.begin(), body.end());
}

char firstSignificant(QByteArrayView text) {
    const QByteArrayView body = trimmed(withoutBom(text));
    return body.isEmpty() ? '\0' : body[0];
}

QByteArray readCapped(QFile& file, const DatasetLoadLimits& limits, QByteArray start) {
    QByteArray all = std::move(start);
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kChunkBytes);
        if (piece.isEmpty() && file.error() != QFileDevice::NoError) {
            throw framework::IoError(
                QStringLiteral("Cannot read the dataset file: %1").arg(file.errorString()), file.fileName());
        }
        if (all.size() + piece.size() > limits.maxFileBytes) {
            throw framework::IoError(
                QStringLiteral("The dataset file is larger than %1 bytes").arg(limits.maxFileBytes),
                file.fileName());
        }
        all.append(piece);
    }
    return all;
}

struct LoadOutcome {
    DatasetLoad load;
    std::exception_ptr error;
};

}  // namespace

DatasetLoad DatasetFile::parse(QByteArrayView bytes, int format, const DatasetLoadLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) {
        throw framework::IoError(
            QStringLiteral("The dataset is larger than %1 bytes").arg(limits.maxFileBytes), QString());
    }
    RowSink sink(format, limits);
    if (firstSignificant(bytes) == '[') {
        readJsonArray(withoutBom(bytes), sink);
        return sink.take(DatasetFileLayout::JsonArray);
    }
    JsonLinesReader lines(sink, limits.maxRowBytes);
    lines.feed(bytes);
    lines.finish();
    if (sink.firstRowNotJson() && isSingleObject(bytes)) {
        return readSingleObject(bytes, format, limits);
    }
    return sink.take(DatasetFileLayout::JsonLines);
}

DatasetLoad DatasetFile::load(const QString& path, int format, const DatasetLoadLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("Cannot open the dataset file: %1").arg(file.errorString()),
                                 path);
    }
    if (file.size() > limits.maxFileBytes) {
        throw framework::IoError(
            QStringLiteral("The dataset file is larger than %1 bytes").arg(limits.maxFileBytes), path);
    }
    QByteArray first = file.read(kChunkBytes);
    if (firstSignificant(first) == '[') {
        return parse(readCapped(file, limits, std::move(first)), format, limits);
    }
    RowSink sink(format, limits);
    JsonLinesReader lines(sink, limits.maxRowBytes);
    qint64 total = first.size();
    lines.feed(first);
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kChunkBytes);
        if (piece.isEmpty() && file.error() != QFileDevice::NoError) {
            throw framework::IoError(
                QStringLiteral("Cannot read the dataset file: %1").arg(file.errorString()), path);
        }
        total += piece.size();
        if (total > limits.maxFileBytes) {
            throw framework::IoError(
                QStringLiteral("The dataset file is larger than %1 bytes").arg(limits.maxFileBytes), path);
        }
        lines.feed(piece);
    }
    lines.finish();
    if (sink.firstRowNotJson()) {
        // Perhaps one pretty-printed object rather than lines.
        file.seek(0);
        const QByteArray whole = readCapped(file, limits, {});
        if (isSingleObject(whole)) {
            return readSingleObject(whole, format, limits);
        }
    }
    return sink.take(DatasetFileLayout::JsonLines);
}

QFuture<DatasetLoad> DatasetFile::loadInBackground(const QString& path, int format,
                                                   const DatasetLoadLimits& limits) {
    return QtConcurrent::run([path, format, limits] { return load(path, format, limits); });
}

QCoro::Task<DatasetLoad> DatasetFile::loadAsync(QString path, int format, DatasetLoadLimits limits) {
    // Failures travel inside the result: QFuture would wrap a foreign exception type. The future is
    // made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    QFuture<LoadOutcome> future = QtConcurrent::run([path, format, limits] {
        LoadOutcome result;
        try {
            result.load = load(path, format, limits);
        } catch (...) {
            result.error = std::current_exception();
        }
        return result;
    });
    LoadOutcome outcome = co_await future;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return std::move(outcome.load);
}

QByteArray DatasetFile::toJsonLines(const QList<DatasetRow>& rows) {
    QByteArray out;
    for (const DatasetRow& row : rows) {
        out += QByteArray::fromStdString(row->toJson().dump());
        out += '\n';
    }
    return out;
}

QByteArray DatasetFile::toJsonArray(const QList<DatasetRow>& rows) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        out += QByteArray::fromStdString(rows[i]->toJson().dump());
    }
    out += rows.isEmpty() ? "]\n" : "\n]\n";
    return out;
}

void DatasetFile::save(const QString& path, const QList<DatasetRow>& rows, DatasetFileLayout layout) {
    QByteArray data;
    switch (layout) {
        case DatasetFileLayout::JsonLines:
            data = toJsonLines(rows);
            break;
        case DatasetFileLayout::JsonArray:
            data = toJsonArray(rows);
            break;
        case DatasetFileLayout::JsonObject:
            if (rows.size() != 1) {
                throw framework::Error(QStringLiteral("A single-object dataset file holds exactly one row"));
            }
            data = QByteArray::fromStdString(rows.first()->toJson().dump(2)) + '\n';
            break;
    }
    framework::writeFileAtomically(path, data);
}

}  // namespace qd::models
