#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// Which sequence ends a record: "\r\n" when the text holds one anywhere, else "\n". Only the chosen
// sequence ends a record; the other line breaks are part of a cell.
enum class CsvLineEnding { lf, crlf };

// The preview of a CSV text: the first record as the header, the next records up to a limit, and
// the number of all records after the first. Cells are separated by ","; a cell that starts with a
// double quote is quoted (separators and line breaks inside are text, two quotes stand for one, and
// it closes at a quote followed by a separator, a line ending or the end). Reading is lenient:
// malformed quoting is read as text, never an error. Numbers stay text ("007" stays "007").
struct CsvPreviewData {
    static constexpr int kMaxRows = 200;

    QStringList headers;
    QList<QStringList> rows;
    // Records after the first; none while not counted yet (a preview of a file's head).
    std::optional<qint64> totalRows = 0;

    // The whole text: header, at most `maxRows` rows and the count of all records.
    static CsvPreviewData parse(const QString& text, int maxRows = kMaxRows);
    // The same over UTF-8 bytes. With `countAll` false, reading stops after `maxRows` rows and
    // `totalRows` stays none when more records may follow. `ending` overrides the detection (a head
    // of a file cannot tell what the rest holds).
    static CsvPreviewData parseUtf8(QByteArrayView bytes, int maxRows = kMaxRows, bool countAll = true,
                                    std::optional<CsvLineEnding> ending = std::nullopt);

    // "\r\n" anywhere makes it crlf.
    static CsvLineEnding lineEndingOf(QByteArrayView bytes);
    // The number of records of `bytes` under `ending`, read from `from` (a record boundary) on.
    // Works at the speed of a byte search: quotes are only looked at where they can open a cell.
    static qint64 countRecords(QByteArrayView bytes, CsvLineEnding ending, qsizetype from = 0);

    bool operator==(const CsvPreviewData&) const = default;
};

}  // namespace qd::tessary
