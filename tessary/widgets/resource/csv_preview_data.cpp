#include "tessary/widgets/resource/csv_preview_data.h"

#include <QByteArray>

#include <bit>
#include <cstring>

#include <emmintrin.h>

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
    // Carriage returns are rare in files that do not end lines with them: look for those only.
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const void* hit = std::memchr(p, '\r', size_t(end - p));
        if (hit == nullptr) {
            break;
        }
        p = static_cast<const char*>(hit) + 1;
        if (p < end && *p == '\n') {
            return CsvLineEnding::crlf;
        }
    }
    return CsvLineEnding::lf;
}

namespace {

// Reads every quote the way the record reader does; the fallback of the block counter.
qint64 countRecordsExact(QByteArrayView bytes, CsvLineEnding ending, qsizetype from) {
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


// One bit per byte of a 64-byte block: where it holds `c`.
inline quint64 bitsOf(const char* block, char c) {
    const __m128i needle = _mm_set1_epi8(c);
    quint64 bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        bits |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, needle)))) << (16 * i);
    }
    return bits;
}

// Bit i set when an odd number of bits up to and including i are set.
inline quint64 prefixXor(quint64 x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// Counts records 64 bytes at a time, taking every quote as opening or closing in turn. That is the
// record reader's reading exactly when every quote that opens stands at the start of a cell and every
// quote that closes is followed by a separator, a line ending, another quote or the end; each quote
// is checked, and none is returns none (the caller reads the quotes one by one instead).
std::optional<qint64> countRecordsByBlocks(QByteArrayView bytes, CsvLineEnding ending, qsizetype from) {
    const char* const begin = bytes.data();
    const qsizetype size = bytes.size();
    const bool crlf = ending == CsvLineEnding::crlf;
    // Whether the byte at `i` starts a cell: the first byte, or after a separator or a record's end.
    auto startsCell = [&](qsizetype i) {
        if (i == from) {
            return true;
        }
        const char before = begin[i - 1];
        if (before == ',') {
            return true;
        }
        if (before != '\n') {
            return false;
        }
        return !crlf || (i - 2 >= from && begin[i - 2] == '\r');
    };
    auto closesCell = [&](qsizetype i) {
        if (i + 1 >= size) {
            return true;
        }
        const char after = begin[i + 1];
        if (after == ',' || after == '"') {
            return true;
        }
        if (crlf) {
            return after == '\r' && i + 2 < size && begin[i + 2] == '\n';
        }
        return after == '\n';
    };
    qint64 records = 0;
    quint64 inside = 0;  // all ones while the previous block ended inside quotes
    quint64 crCarry = 0;
    bool endedRecord = true;  // the last byte seen ended a record (or nothing was seen)
    char tail[64];
    for (qsizetype at = from; at < size; at += 64) {
        const char* block = begin + at;
        const qsizetype n = qMin<qsizetype>(64, size - at);
        if (n < 64) {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, block, size_t(n));
            block = tail;
        }
        const quint64 valid = n == 64 ? ~quint64(0) : (quint64(1) << n) - 1;
        const quint64 quotes = bitsOf(block, '"') & valid;
        const quint64 newlines = bitsOf(block, '\n') & valid;
        const quint64 quoted = prefixXor(quotes) ^ inside;
        // A quote is an opener where `quoted` turns on, a closer where it turns off.
        for (quint64 q = quotes; q != 0; q &= q - 1) {
            const int bit = std::countr_zero(q);
            const bool opens = (quoted >> bit) & 1;
            const qsizetype i = at + bit;
            if (opens ? !(startsCell(i) || begin[i - 1] == '"') : !closesCell(i)) {
                return std::nullopt;
            }
        }
        quint64 ends = newlines & ~quoted;
        if (crlf) {
            const quint64 returns = bitsOf(block, '\r') & valid;
            ends &= (returns << 1) | crCarry;
            crCarry = returns >> 63;
        }
        records += std::popcount(ends);
        inside = (quoted >> 63) ? ~quint64(0) : 0;
        const int last = int(n) - 1;
        endedRecord = (ends >> last) & 1;
    }
    if (from < size && !endedRecord) {
        ++records;
    }
    return records;
}

}  // namespace

qint64 CsvPreviewData::countRecords(QByteArrayView bytes, CsvLineEnding ending, qsizetype from) {
    from = qBound<qsizetype>(0, from, bytes.size());
    if (const std::optional<qint64> fast = countRecordsByBlocks(bytes, ending, from)) {
        return *fast;
    }
    return countRecordsExact(bytes, ending, from);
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
