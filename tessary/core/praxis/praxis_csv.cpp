#include "tessary/core/praxis/praxis_csv.h"

#include "tessary/core/praxis/praxis_source_bundle.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <cstring>
#include <memory>

namespace qd::tessary {

namespace {

// Length of the UTF-8 sequence at data[i] (1..4), or 0 when it is malformed: overlong forms,
// surrogates, code points above U+10FFFF and cut sequences included.
int sequenceLength(const unsigned char* data, qsizetype size, qsizetype i) {
    const unsigned c = data[i];
    if (c < 0x80) {
        return 1;
    }
    const auto cont = [&](qsizetype at) { return at < size && (data[at] & 0xC0u) == 0x80u; };
    if (c >= 0xC2 && c <= 0xDF) {
        return cont(i + 1) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) {
            return 0;
        }
        const unsigned c1 = data[i + 1];
        return (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) ? 0 : 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) {
            return 0;
        }
        const unsigned c1 = data[i + 1];
        return (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90) ? 0 : 4;
    }
    return 0;
}

bool isBlank(QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            continue;
        }
        if ((unsigned char)c < 0x80) {
            return false;
        }
        // Unicode white space (no-break space, ideographic space, ...) counts as well.
        return QString::fromUtf8(text.sliced(i)).trimmed().isEmpty();
    }
    return true;
}

// QString::fromUtf8 drops a leading byte-order mark; in a cell it is data.
QString cellText(const char* data, qsizetype size) {
    qsizetype marks = 0;
    while (size - 3 * marks >= 3 && std::memcmp(data + 3 * marks, "\xEF\xBB\xBF", 3) == 0) {
        ++marks;
    }
    if (marks == 0) {
        return QString::fromUtf8(data, size);
    }
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(data + 3 * marks, size - 3 * marks);
}

// Splits UTF-8 text into records of cells (see readPraxisCsv).
class RecordScanner {
public:
    explicit RecordScanner(QByteArrayView text) : data_(text.data()), size_(text.size()) {}

    bool atEnd() const { return pos_ >= size_; }

    // The next record; only when !atEnd().
    QStringList next() {
        QStringList cells;
        for (;;) {
            cells.append(field());
            if (pos_ < size_ && data_[pos_] == ',') {
                ++pos_;
                continue;  // a comma always opens one more field, even at the end of the text
            }
            if (pos_ < size_) {
                ++pos_;  // the line feed that ends the record
            }
            return cells;
        }
    }

private:
    // Position of the first ',' or '\n' from `from`, or size_.
    qsizetype fieldEnd(qsizetype from) const {
        for (qsizetype i = from; i < size_; ++i) {
            const char c = data_[i];
            if (c == ',' || c == '\n') {
                return i;
            }
        }
        return size_;
    }

    QString field() {
        if (pos_ >= size_ || data_[pos_] != '"') {
            const qsizetype end = fieldEnd(pos_);
            QString cell = cellText(data_ + pos_, end - pos_);
            pos_ = end;
            return cell;
        }
        ++pos_;
        QByteArray text;
        for (;;) {
            const void* found = std::memchr(data_ + pos_, '"', std::size_t(size_ - pos_));
            if (!found) {
                // Never closed: the rest of the text is the value.
                text.append(data_ + pos_, size_ - pos_);
                pos_ = size_;
                return cellText(text.constData(), text.size());
            }
            const qsizetype quote = static_cast<const char*>(found) - data_;
            text.append(data_ + pos_, quote - pos_);
            if (quote + 1 < size_ && data_[quote + 1] == '"') {
                text.append('"');
                pos_ = quote + 2;
                continue;
            }
            pos_ = quote + 1;
            break;
        }
        // Characters between the closing quote and the separator stay as data.
        const qsizetype end = fieldEnd(pos_);
        text.append(data_ + pos_, end - pos_);
        pos_ = end;
        return cellText(text.constData(), text.size());
    }

    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

}  // namespace

QString describeUtf8Fault(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const int length = sequenceLength(data, size, i);
        if (length == 0) {
            return QStringLiteral("invalid byte sequence at byte %1").arg(i);
        }
        i += length;
    }
    return {};
}

QList<PraxisSourceRow> readPraxisCsv(const PraxisCsvContract& contract, QByteArrayView bytes) {
    const QString& file = contract.fileName;
    const QString fault = describeUtf8Fault(bytes);
    if (!fault.isEmpty()) {
        throw PraxisSourceFormatException(file, QStringLiteral("Invalid UTF-8: ") + fault);
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    if (isBlank(bytes)) {
        throw PraxisSourceFormatException(file, QStringLiteral("File is empty"));
    }
    RecordScanner scanner(bytes);
    if (scanner.atEnd()) {
        throw PraxisSourceFormatException(file, QStringLiteral("Header is missing"));
    }
    const QStringList names = scanner.next();

    QSet<QString> seen;
    for (const QString& name : names) {
        if (seen.contains(name)) {
            throw PraxisSourceFormatException(file, QStringLiteral("Duplicate header"));
        }
        seen.insert(name);
    }
    QStringList missing;
    for (const QString& name : contract.requiredHeaders) {
        if (!seen.contains(name)) {
            missing.append(name);
        }
    }
    if (!missing.isEmpty()) {
        throw PraxisSourceFormatException(
            file, QStringLiteral("Missing columns: ") + missing.join(QStringLiteral(", ")));
    }
    const QStringList allowed = contract.headers();
    QStringList unknown;
    for (const QString& name : names) {
        if (!allowed.contains(name)) {
            unknown.append(name);
        }
    }
    if (!unknown.isEmpty()) {
        throw PraxisSourceFormatException(
            file, QStringLiteral("Unknown columns: ") + unknown.join(QStringLiteral(", ")));
    }

    const auto header = std::make_shared<const PraxisCsvHeader>(names);
    QList<PraxisSourceRow> rows;
    const qsizetype width = names.size();
    int rowNumber = 1;
    while (!scanner.atEnd()) {
        QStringList cells = scanner.next();
        ++rowNumber;
        if (cells.size() > width) {
            throw PraxisSourceFormatException(
                file, QStringLiteral("Row %1 has %2 cells but the header has %3 columns")
                          .arg(rowNumber)
                          .arg(cells.size())
                          .arg(width));
        }
        while (cells.size() < width) {
            cells.append(QString());
        }
        rows.append(PraxisSourceRow(file, rowNumber, header, std::move(cells)));
    }
    return rows;
}

}  // namespace qd::tessary
