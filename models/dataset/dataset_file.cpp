#include "models/dataset/dataset_file.h"

#include "framework/core/errors.h"
#include "framework/storage/atomic_file.h"
#include "models/dataset/dataset_logging.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cstring>
#include <exception>
#include <utility>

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

// Collects the rows of one file.
class RowSink {
public:
    RowSink(int format, const DatasetLoadLimits& limits) : format_(format), limits_(limits) {}

    // One row's text; false when it is not JSON at all.
    bool add(QByteArrayView text, qint64 line) {
        if (text.size() > limits_.maxRowBytes) {
            fail(line, QStringLiteral("the row is larger than %1 bytes").arg(limits_.maxRowBytes));
            return true;
        }
        Json object;
        try {
            object = Json::parse(text.begin(), text.end());
        } catch (const Json::parse_error& e) {
            // The parser's own message quotes the text it read; only the position is kept.
            fail(line, QStringLiteral("not valid JSON (at byte %1)").arg(qulonglong(e.byte)));
            return false;
        }
        try {
            load_.rows.append(DatasetMessage::fromJson(format_, object));
        } catch (const framework::JsonError& e) {
            fail(line, e.message(), e.key());
        }
        return true;
    }

    void fail(qint64 line, const QString& reason, const QString& key = {}) {
        load_.errors.append({line, reason});
        if (load_.errors.size() <= kLoggedErrors) {
            qCWarning(lcDataset).noquote()
                << "Dataset row at line" << line
                << "skipped:" << (key.isEmpty() ? reason : QStringLiteral("key ") + topKey(key));
        }
    }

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
};

// Splits JSON-lines text fed in pieces into lines; a line longer than the row limit is reported
// and skipped without being held.
class JsonLinesReader {
public:
    JsonLinesReader(RowSink& sink, qint64 maxRowBytes) : sink_(sink), maxRowBytes_(maxRowBytes) {}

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
                        endLine(pending_);
                        pending_.clear();
                    }
                }
            }
            if (!nl) {
                return;
            }
            if (oversized_) {
                oversized_ = false;
                sink_.fail(line_ + 1, QStringLiteral("the row is larger than %1 bytes").arg(maxRowBytes_));
                ++line_;
            }
            piece = piece.sliced(lineEnd + 1);
        }
    }

    void finish() {
        if (oversized_) {
            sink_.fail(line_ + 1, QStringLiteral("the row is larger than %1 bytes").arg(maxRowBytes_));
        } else if (!pending_.isEmpty()) {
            endLine(pending_);
        }
        pending_.clear();
    }

    // The first non-blank line was not JSON at all (the text may be one pretty-printed object).
    bool firstLineNotJson() const { return firstLineNotJson_; }

private:
    void endLine(QByteArrayView text) {
        ++line_;
        if (line_ == 1) {
            text = withoutBom(text);
        }
        const QByteArrayView row = trimmed(text);
        if (row.isEmpty()) {
            sink_.fail(line_, QStringLiteral("blank line"));
            return;
        }
        const bool json = sink_.add(row, line_);
        if (!sawRow_) {
            sawRow_ = true;
            firstLineNotJson_ = !json;
        }
    }

    RowSink& sink_;
    qint64 maxRowBytes_;
    QByteArray pending_;
    bool oversized_ = false;
    bool sawRow_ = false;
    bool firstLineNotJson_ = false;
    qint64 line_ = 0;
};

// Walks the elements of a JSON array without building the whole document.
void readJsonArray(QByteArrayView text, RowSink& sink) {
    const char* p = text.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    qint64 line = 1;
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
            sink.fail(line, QStringLiteral("the array is not closed"));
            return;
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
        if (element.isEmpty()) {
            sink.fail(startLine, QStringLiteral("empty array element"));
        } else {
            sink.add(element, startLine);
        }
        if (i >= n) {
            sink.fail(line, QStringLiteral("the array is not closed"));
            return;
        }
        if (p[i] == ']') {
            ++i;
            break;
        }
        if (p[i] != ',') {
            sink.fail(line, QStringLiteral("unexpected bracket in the array"));
            return;
        }
        ++i;
    }
    skipBlanks();
    if (i < n) {
        sink.fail(line, QStringLiteral("unexpected text after the array"));
    }
}

DatasetLoad readSingleObject(QByteArrayView text, int format, const DatasetLoadLimits& limits) {
    RowSink sink(format, limits);
    sink.add(trimmed(withoutBom(text)), 1);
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
    if (lines.firstLineNotJson() && isSingleObject(bytes)) {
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
    if (lines.firstLineNotJson()) {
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
