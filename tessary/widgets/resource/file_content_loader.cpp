#include "tessary/widgets/resource/file_content_loader.h"

#include "framework/core/worker.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/core/tool/text_file.h"

#include <QFile>
#include <QFileInfo>

namespace qd::tessary::file_content_loader {

namespace {

// How much of a long CSV file's head is read for its first rows at most.
constexpr qint64 kMaxCsvHeadBytes = 64LL * 1024 * 1024;
// Where the first rows of a long CSV file are looked for first.
constexpr qint64 kFirstRowsBytes = 1024 * 1024;

// The mapped bytes of a file (or null when it cannot be mapped), unmapped with the file.
struct MappedFile {
    QFile file;
    uchar* data = nullptr;
    qint64 size = 0;

    explicit MappedFile(const QString& path) : file(path) {
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        size = file.size();
        if (size > 0) {
            data = file.map(0, size);
        }
    }
    bool ok() const { return file.isOpen() && (size == 0 || data != nullptr); }
    QByteArrayView bytes(qint64 limit) const {
        return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(qMin(size, limit)));
    }
};

// The head of a long file up to its last complete line: cutting inside a multi-byte character or a
// record would make up a row that is not in the file.
QByteArrayView headOf(QByteArrayView bytes, qint64 limit) {
    if (bytes.size() <= limit) {
        return bytes;
    }
    QByteArrayView head = bytes.first(qsizetype(limit));
    const qsizetype lastBreak = head.lastIndexOf('\n');
    return lastBreak >= 0 ? head.first(lastBreak + 1) : head;
}

}  // namespace

QString sizeText(qint64 bytes) {
    return WorkspaceFile::formatSize(bytes);
}

Loaded read(const QString& path, bool asCsv) {
    Loaded loaded;
    const QFileInfo info(path);
    if (!info.exists()) {
        loaded.missing = true;
        return loaded;
    }
    loaded.modifiedAt = info.lastModified();
    loaded.size = info.size();
    if (!info.isFile()) {
        loaded.error = QStringLiteral("不是文件");
        return loaded;
    }
    if (info.size() > kMaxTextBytes) {
        if (!asCsv) {
            loaded.error = QStringLiteral("文件过大（%1），最多读取 %2").arg(sizeText(info.size()), sizeText(kMaxTextBytes));
            return loaded;
        }
        const MappedFile mapped(path);
        if (!mapped.ok()) {
            loaded.error = mapped.file.errorString();
            return loaded;
        }
        // The first rows show at once: they are read from the first MiB (more only when its rows are
        // that wide), the line ending is judged from there, and the count, which reads the whole
        // file, confirms it.
        const QByteArrayView all = mapped.bytes(mapped.size);
        QByteArrayView head = headOf(all, kFirstRowsBytes);
        loaded.ending = CsvPreviewData::lineEndingOf(head);
        loaded.csv = CsvPreviewData::parseUtf8(head, CsvPreviewData::kMaxRows, false, loaded.ending);
        if (loaded.csv->rows.size() < CsvPreviewData::kMaxRows) {
            head = headOf(all, kMaxCsvHeadBytes);
            loaded.csv = CsvPreviewData::parseUtf8(head, CsvPreviewData::kMaxRows, false, loaded.ending);
        }
        if (!text_file::isValidUtf8(head.data(), head.size())) {
            loaded.csv.reset();
            loaded.error = QStringLiteral("不是有效的 UTF-8 文本");
            return loaded;
        }
        // The head is not the whole file: the count comes from countCsvRows.
        loaded.csv->totalRows.reset();
        loaded.notice = QStringLiteral("文件较大（%1），只预览表格，不能复制或编辑").arg(sizeText(info.size()));
        return loaded;
    }
    QString error;
    const std::optional<QByteArray> bytes = text_file::readBytes(path, kMaxTextBytes, &error);
    if (!bytes) {
        loaded.error = error;
        return loaded;
    }
    if (!text_file::isValidUtf8(bytes->constData(), bytes->size())) {
        loaded.error = QStringLiteral("不是有效的 UTF-8 文本");
        return loaded;
    }
    loaded.content = QString::fromUtf8(*bytes);
    if (asCsv) {
        loaded.ending = CsvPreviewData::lineEndingOf(*bytes);
        loaded.csv = CsvPreviewData::parseUtf8(*bytes, CsvPreviewData::kMaxRows, true, loaded.ending);
    }
    return loaded;
}

QCoro::Task<Loaded> readInWorker(QString path, bool asCsv) {
    return framework::runInWorker<Loaded>([path, asCsv] { return read(path, asCsv); });
}

std::optional<CsvCount> countCsvRows(const QString& path) {
    const MappedFile mapped(path);
    if (!mapped.ok()) {
        return std::nullopt;
    }
    const QByteArrayView bytes = mapped.bytes(mapped.size);
    CsvCount count;
    count.ending = CsvPreviewData::lineEndingOf(bytes);
    const qint64 records = CsvPreviewData::countRecords(bytes, count.ending);
    count.rows = qMax<qint64>(0, records - 1);
    return count;
}

QCoro::Task<std::optional<CsvCount>> countCsvRowsInWorker(QString path) {
    return framework::runInWorker<std::optional<CsvCount>>([path] { return countCsvRows(path); });
}

std::optional<CsvPreviewData> csvHead(const QString& path, CsvLineEnding ending) {
    const MappedFile mapped(path);
    if (!mapped.ok()) {
        return std::nullopt;
    }
    const QByteArrayView head = headOf(mapped.bytes(mapped.size), kMaxCsvHeadBytes);
    CsvPreviewData data = CsvPreviewData::parseUtf8(head, CsvPreviewData::kMaxRows, false, ending);
    data.totalRows.reset();
    return data;
}

}  // namespace qd::tessary::file_content_loader
