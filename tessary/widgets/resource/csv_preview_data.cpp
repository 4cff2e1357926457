#include "tessary/widgets/resource/csv_preview_data.h"

#include <QByteArray>

#include <cstring>

namespace qd::tessary {

namespace {

// The length of the line ending that starts at `p`, or 0.
inline qsizetype endingAt(const char* p, const char* end, CsvLineEnding ending) {
    if (ending == CsvLineEnding::lf) {
        return (p < end && *p == '\n') ? 1 : 0;
    }
    return (p + 1 < end && p[0] == '\r' && p[1] == '\n') ? 2 : 0;
}

struct RecordReader {
    const char* begin;
    const char* end;
    CsvLineEnding ending;
    const char* p;

    // The next record's cells, or none at the end of the text.
    std::optional<QStringList> next() {
        if (p >= end) {
            return std::nullopt;
        }
        QStringList cells;
        QByteArray cell;
        while (true) {
            cell.clear();
            if (p < end && *p == '"') {
                ++p;
                // Inside a quoted cell until a quote followed by a separator, an ending or the end.
                while (p < end) {
                    const char* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
                    if (quote == nullptr) {
                        cell.append(p, end - p);
                        p = end;
                        break;
                    }
                    cell.append(p, quote - p);
                    const char* after = quote + 1;
                    if (after < end && *after == '"') {
                        cell.append('"');
                        p = after + 1;
                        continue;
                    }
                    if (after >= end || *after == ',' || endingAt(after, end, ending) > 0) {
                        p = after;
                        break;
                    }
                    cell.append('"');
                    p = after;
                }
            }
            // Unquoted text (or what follows a closing quote) up to a separator or an ending.
            while (p < end) {
                if (*p == ',') {
                    break;
                }
                if (endingAt(p, end, ending) > 0) {
                    break;
                }
                cell.append(*p);
                ++p;
            }
            cells.append(QString::fromUtf8(cell));
            if (p >= end) {
                return cells;
            }
            if (*p == ',') {
                ++p;
                continue;
            }
            p += endingAt(p, end, ending);
            return cells;
        }
    }
};

}  // namespace

CsvLineEnding CsvPreviewData::lineEndingOf(QByteArrayView bytes) {
    return bytes.indexOf(QByteArrayView("\r\n")) >= 0 ? CsvLineEnding::crlf : CsvLineEnding::lf;
}

qint64 CsvPreviewData::countRecords(QByteArrayView bytes, CsvLineEnding ending, qsizetype from) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin + qMin(from, bytes.size());
    const char* recordStart = p;
    qint64 records = 0;
    // The next quote and the next "\n" at or after p, found once and reused until p passes them.
    const char* nextQuote = nullptr;
    const char* nextNewline = nullptr;
    auto find = [end](const char* from, char c) -> const char* {
        const void* hit = from < end ? std::memchr(from, c, size_t(end - from)) : nullptr;
        return hit ? static_cast<const char*>(hit) : end;
    };
    while (p < end) {
        if (nextQuote == nullptr || nextQuote < p) {
            nextQuote = find(p, '"');
        }
        if (nextNewline == nullptr || nextNewline < p) {
            nextNewline = find(p, '\n');
        }
        if (nextNewline < nextQuote) {
            // No quote before this line break: it ends the record unless crlf wants a "\r" first.
            const bool ends = ending == CsvLineEnding::lf || (nextNewline > begin && nextNewline[-1] == '\r' &&
                                                              nextNewline - 1 >= p);
            p = nextNewline + 1;
            if (ends) {
                ++records;
                recordStart = p;
            }
            continue;
        }
        if (nextQuote == end) {
            p = end;
            break;
        }
        // A quote opens a cell only at the start of a record or right after a separator.
        const char* quote = nextQuote;
        const bool opens = quote == recordStart || quote[-1] == ',';
        p = quote + 1;
        if (!opens) {
            continue;
        }
        while (p < end) {
            const char* close = find(p, '"');
            if (close == end) {
                p = end;
                break;
            }
            const char* after = close + 1;
            if (after < end && *after == '"') {
                p = after + 1;
                continue;
            }
            if (after >= end) {
                p = end;
                break;
            }
            if (*after == ',') {
                p = after + 1;
                break;
            }
            if (const qsizetype n = endingAt(after, end, ending); n > 0) {
                p = after + n;
                ++records;
                recordStart = p;
                break;
            }
            p = after;
        }
    }
    // Text after the last ending is one more record; an ending at the very end starts none.
    if (recordStart < end) {
        ++records;
    }
    return records;
}

CsvPreviewData CsvPreviewData::parseUtf8(QByteArrayView bytes, int maxRows, bool countAll,
                                         std::optional<CsvLineEnding> ending) {
    const CsvLineEnding chosen = ending.value_or(lineEndingOf(bytes));
    RecordReader reader{bytes.data(), bytes.data() + bytes.size(), chosen, bytes.data()};
    CsvPreviewData data;
    std::optional<QStringList> first = reader.next();
    if (!first) {
        return data;
    }
    data.headers = *first;
    qint64 rows = 0;
    while (rows < maxRows) {
        std::optional<QStringList> record = reader.next();
        if (!record) {
            data.totalRows = rows;
            return data;
        }
        data.rows.append(*record);
        ++rows;
    }
    const qsizetype at = reader.p - bytes.data();
    if (!countAll) {
        data.totalRows = at >= bytes.size() ? std::optional<qint64>(rows) : std::nullopt;
        return data;
    }
    data.totalRows = rows + countRecords(bytes, chosen, at);
    return data;
}

CsvPreviewData CsvPreviewData::parse(const QString& text, int maxRows) {
    const QByteArray bytes = text.toUtf8();
    return parseUtf8(bytes, maxRows, true);
}

}  // namespace qd::tessary
