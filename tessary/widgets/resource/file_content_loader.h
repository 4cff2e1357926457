#pragma once

#include "tessary/widgets/resource/csv_preview_data.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

// Reading a file of the previews off the UI thread, with caps: a text is read whole up to
// kMaxTextBytes; a longer CSV file still shows its first rows (read from the head) and counts its
// rows in a second pass; any other longer file is refused with a notice.
namespace file_content_loader {

constexpr qint64 kMaxTextBytes = 32LL * 1024 * 1024;
// Text views show at most this many characters; the rest stays available to copying.
constexpr qsizetype kMaxShownChars = 64 * 1024;

struct Loaded {
    // No file at the path.
    bool missing = false;
    // The reason, when the file could not be read as text.
    std::optional<QString> error;
    std::optional<QString> content;
    std::optional<QDateTime> modifiedAt;
    std::optional<qint64> size;
    // CSV files: the table; its totalRows stays none when the file was too long to read whole, and
    // then `ending` is what its head suggested (countCsvRows confirms it).
    std::optional<CsvPreviewData> csv;
    CsvLineEnding ending = CsvLineEnding::lf;
    std::optional<QString> notice;
};

// Reads `path` (a resolved path); `asCsv` parses the text as a table too.
Loaded read(const QString& path, bool asCsv);
QCoro::Task<Loaded> readInWorker(QString path, bool asCsv);

struct CsvCount {
    qint64 rows = 0;  // records after the first
    CsvLineEnding ending = CsvLineEnding::lf;
};
// The rows of a whole CSV file, read through a memory map; none when it cannot be read.
std::optional<CsvCount> countCsvRows(const QString& path);
QCoro::Task<std::optional<CsvCount>> countCsvRowsInWorker(QString path);
// The table of the file's head under `ending` (after the count found the head's guess wrong).
std::optional<CsvPreviewData> csvHead(const QString& path, CsvLineEnding ending);

// "1.5 MB" and so on.
QString sizeText(qint64 bytes);

}  // namespace file_content_loader

}  // namespace qd::tessary
