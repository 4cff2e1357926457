#include "tessary/core/office/readers/xlsx_reader.h"

#include "tessary/core/office/office_file_exception.h"

#include "tessary/core/office/readers/xml_scan.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>
#include <map>
#include <vector>

namespace qd::tessary {

namespace {

bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// One cell as the pattern `<c\b[^>]*?r="([A-Z]+)(\d+)"[^>]*?(?:/>|>(.*?)</c>)` (dot matching line
// ends) finds it. A self-closing cell ("<c r="B2" s="1"/>") is a cell of its own: it must not
// swallow the text up to the next cell's end tag.
struct CellMatch {
    QByteArrayView startTag;
    QByteArrayView content;
    QByteArrayView letters;
    QByteArrayView digits;
};

class CellScanner {
public:
    explicit CellScanner(QByteArrayView xml) : xml_(xml) {}

    std::optional<CellMatch> next() {
        while (true) {
            const qsizetype start = xmlscan::find(xml_, "<c", position_);
            if (start < 0) {
                return std::nullopt;
            }
            position_ = start + 1;
            if (start + 2 < xml_.size() && isWordByte(xml_[start + 2])) {
                continue;  // "<col", "<cfRule"…
            }
            const qsizetype tagEnd = xmlscan::findChar(xml_, '>', start + 2);
            if (tagEnd < 0) {
                return std::nullopt;
            }
            CellMatch match;
            const qsizetype afterReference = reference(start + 2, tagEnd, match);
            if (afterReference < 0) {
                continue;
            }
            if (xml_[tagEnd - 1] == '/' && tagEnd - 1 >= afterReference) {
                match.startTag = xml_.sliced(start, tagEnd + 1 - start);
                position_ = tagEnd + 1;
                return match;
            }
            // Once no end tag follows some point, none follows any later one.
            const qsizetype closing = tagEnd + 1 >= noCloseFrom_ ? -1 : xmlscan::find(xml_, "</c>", tagEnd + 1);
            if (closing < 0) {
                noCloseFrom_ = std::min(noCloseFrom_, tagEnd + 1);
                continue;
            }
            match.startTag = xml_.sliced(start, tagEnd + 1 - start);
            match.content = xml_.sliced(tagEnd + 1, closing - tagEnd - 1);
            position_ = closing + 4;
            return match;
        }
    }

private:
    // The first `r="[A-Z]+\d+"` between `from` and `tagEnd`; the offset after its closing quote.
    qsizetype reference(qsizetype from, qsizetype tagEnd, CellMatch& match) const {
        const QByteArrayView tag = xml_.first(tagEnd);
        for (qsizetype at = xmlscan::find(tag, R"(r=")", from); at >= 0; at = xmlscan::find(tag, R"(r=")", at + 1)) {
            qsizetype i = at + 3;
            const qsizetype lettersStart = i;
            while (i < tagEnd && xml_[i] >= 'A' && xml_[i] <= 'Z') {
                ++i;
            }
            const qsizetype digitsStart = i;
            while (i < tagEnd && xml_[i] >= '0' && xml_[i] <= '9') {
                ++i;
            }
            if (digitsStart > lettersStart && i > digitsStart && i < tagEnd && xml_[i] == '"') {
                match.letters = xml_.sliced(lettersStart, digitsStart - lettersStart);
                match.digits = xml_.sliced(digitsStart, i - digitsStart);
                return i + 1;
            }
        }
        return -1;
    }

    QByteArrayView xml_;
    qsizetype position_ = 0;
    qsizetype noCloseFrom_ = std::numeric_limits<qsizetype>::max();
};

// The row number; 1 when it does not fit (the digits are all there is).
qint64 rowOf(const CellMatch& match) {
    qint64 row = 0;
    for (const char digit : match.digits) {
        if (row > (std::numeric_limits<qint64>::max() - (digit - '0')) / 10) {
            return 1;
        }
        row = row * 10 + (digit - '0');
    }
    return row;
}

XlsxCellType typeOf(QByteArrayView attribute) {
    static constexpr std::pair<std::string_view, XlsxCellType> kTypes[] = {
        {"s", XlsxCellType::string},  {"str", XlsxCellType::string},  {"inlinestr", XlsxCellType::string},
        {"n", XlsxCellType::number},  {"b", XlsxCellType::boolean},   {"d", XlsxCellType::date},
        {"e", XlsxCellType::error},
    };
    if (!std::all_of(attribute.begin(), attribute.end(), [](char c) { return uchar(c) < 0x80; })) {
        return XlsxCell::typeFromString(QString::fromUtf8(attribute));
    }
    for (const auto& [name, type] : kTypes) {
        if (qsizetype(name.size()) == attribute.size() &&
            std::equal(name.begin(), name.end(), attribute.begin(),
                       [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b + 32) : b); })) {
            return type;
        }
    }
    return XlsxCellType::empty;
}

XlsxCell parseCell(const CellMatch& match, const QStringList& sharedStrings) {
    const std::optional<QByteArrayView> type = xmlscan::firstQuotedValue(match.startTag, R"(t=")", true);
    QByteArrayView value;
    xmlscan::forEachTextElement(match.content, "<v", "</v>", [&](QByteArrayView text) {
        value = text;
        return false;
    });
    XlsxCell cell;
    cell.type = type ? typeOf(*type) : XlsxCellType::empty;
    if (type && *type == "s" && !value.isEmpty()) {
        bool ok = false;
        const qint64 index = value.toLongLong(&ok);
        if (ok && index >= 0 && index < sharedStrings.size()) {
            cell.value = sharedStrings[index];
            return cell;
        }
    }
    if (type && *type == "b") {
        cell.value = value == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return cell;
    }
    cell.value = QString::fromUtf8(value);
    return cell;
}

// The kept part of a grid of `rowCount` rows and `width` columns, the cut noted on `sheet`.
std::pair<qint64, qint64> keptSize(XlsxSheet& sheet, qint64 rowCount, qint64 width) {
    const qint64 keptWidth = std::min<qint64>(width, XlsxReader::kMaxColumns);
    const qint64 keptRows = std::min<qint64>(rowCount, keptWidth > 0 ? XlsxReader::kMaxSlots / keptWidth : rowCount);
    if (keptWidth < width || keptRows < rowCount) {
        sheet.cutNote = QStringLiteral("[Sheet cut: it spans %1 rows and %2 columns; only the first %3 rows and %4 "
                                       "columns are shown]")
                            .arg(rowCount)
                            .arg(width)
                            .arg(keptRows)
                            .arg(keptWidth);
    }
    return {keptRows, keptWidth};
}

// A row of the usual sheet: its number, the column of the last cell met in it, its cells so far.
struct GatheredRow {
    qint64 row = 0;
    qint64 lastColumn = 0;
    QList<std::optional<XlsxCell>> cells;
};

// The usual sheet in one pass: rows in ascending order, each gathered straight into its line. False
// as soon as the sheet is not like that (a row comes back, or the lines together pass the grid's
// cap), and the caller reads it the general way.
bool gatherInOrder(QByteArrayView xml, const QStringList& sharedStrings, std::vector<GatheredRow>& rows) {
    qint64 slotsHeld = 0;
    CellScanner scanner(xml);
    while (const std::optional<CellMatch> match = scanner.next()) {
        const qint64 row = rowOf(*match);
        const qint64 column = XlsxReader::columnLetterToNumber(match->letters);
        if (rows.empty() || rows.back().row != row) {
            if (!rows.empty() && rows.back().row > row) {
                return false;
            }
            // Rows are mostly as wide as the one before: its width at once saves growing cell by
            // cell (the line is cut or widened to the sheet's width in the end).
            const qsizetype widthSoFar = rows.empty() ? 0 : rows.back().cells.size();
            rows.push_back({row, column, QList<std::optional<XlsxCell>>(widthSoFar)});
            slotsHeld += widthSoFar;
            if (slotsHeld > XlsxReader::kMaxSlots) {
                return false;
            }
        } else {
            rows.back().lastColumn = column;
        }
        if (row < 1 || column > XlsxReader::kMaxColumns) {
            continue;  // never placed
        }
        QList<std::optional<XlsxCell>>& cells = rows.back().cells;
        if (cells.size() < column) {
            slotsHeld += column - cells.size();
            if (slotsHeld > XlsxReader::kMaxSlots) {
                return false;
            }
            cells.resize(column);
        }
        cells[column - 1] = parseCell(*match, sharedStrings);
    }
    return true;
}

// Any sheet: first the grid's extent (the largest row, and the largest over the rows of the column
// of the last cell met in that row), then the cells straight into the capped grid.
void placeInTwoPasses(QByteArrayView xml, const QStringList& sharedStrings, XlsxSheet& sheet) {
    qint64 rowCount = 0;
    std::map<qint64, qint64> lastColumn;
    {
        CellScanner scanner(xml);
        while (const std::optional<CellMatch> match = scanner.next()) {
            const qint64 row = rowOf(*match);
            rowCount = std::max(rowCount, row);
            lastColumn[row] = XlsxReader::columnLetterToNumber(match->letters);
        }
    }
    if (lastColumn.empty()) {
        return;
    }
    qint64 width = 0;
    for (const auto& [row, column] : lastColumn) {
        width = std::max(width, column);
    }
    lastColumn = {};
    const auto [keptRows, keptWidth] = keptSize(sheet, rowCount, width);
    // A later cell of the same reference replaces the earlier one; rows without cells share one
    // empty line.
    sheet.rows = QList<QList<std::optional<XlsxCell>>>(keptRows, QList<std::optional<XlsxCell>>(keptWidth));
    CellScanner scanner(xml);
    while (const std::optional<CellMatch> match = scanner.next()) {
        const qint64 row = rowOf(*match);
        const qint64 column = XlsxReader::columnLetterToNumber(match->letters);
        if (row >= 1 && row <= keptRows && column >= 1 && column <= keptWidth) {
            sheet.rows[row - 1][column - 1] = parseCell(*match, sharedStrings);
        }
    }
}

}  // namespace

XlsxContent XlsxReader::readFile(const QString& path) const {
    return readBytes(readWholeFile(path), path);
}

XlsxContent XlsxReader::readBytes(QByteArray bytes, const QString& path) const {
    return guarded("Failed to read XLSX file", path, [&] {
        const std::unique_ptr<OfficeArchive> archive = extractArchive(std::move(bytes));
        const QStringList sharedStrings =
            parseSharedStrings(getFileUtf8(*archive, QStringLiteral("xl/sharedStrings.xml")));
        const std::optional<QString> workbook = getFileContent(*archive, QStringLiteral("xl/workbook.xml"));
        if (!workbook) {
            throw OfficeFileException(QStringLiteral("Invalid XLSX: missing xl/workbook.xml"), path);
        }
        static const QRegularExpression sheet(
            QStringLiteral(R"re(<sheet[^>]*name="([^"]+)"[^>]*sheetId="(\d+)"[^>]*r:id="([^"]+)")re"));
        XlsxContent content;
        int index = 0;
        QStringList partsInOrder;
        bool listed = false;
        for (const QRegularExpressionMatch& match : sheet.globalMatch(*workbook)) {
            const QString name = match.captured(1);
            std::optional<QByteArray> part =
                getFileUtf8(*archive, QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1));
            if (!part) {
                if (!listed) {
                    partsInOrder = listFiles(*archive, QStringLiteral("xl/worksheets/"));
                    listed = true;
                }
                if (index < partsInOrder.size()) {
                    part = getFileUtf8(*archive, partsInOrder[index]);
                }
            }
            ++index;
            if (part) {
                content.sheets.append(parseCells(name, *part, sharedStrings));
            }
        }
        return content;
    });
}

QStringList XlsxReader::parseSharedStrings(const std::optional<QByteArray>& sharedStringsXml) {
    // Items are `<si[^>]*>(.*?)</si>`, their text the runs `<t[^>]*>([^<]*)</t>` run together.
    QStringList table;
    if (!sharedStringsXml) {
        return table;
    }
    const QByteArrayView xml(*sharedStringsXml);
    QByteArray joined;
    qsizetype position = 0;
    while (const std::optional<xmlscan::Element> item = xmlscan::nextElement(xml, "<si", "</si>", position)) {
        position = item->end;
        joined.clear();
        xmlscan::forEachTextElement(xml.sliced(item->bodyStart, item->bodyEnd - item->bodyStart), "<t", "</t>",
                                    [&](QByteArrayView run) {
                                        xmlscan::appendDecoded(joined, run);
                                        return true;
                                    });
        table.append(QString::fromUtf8(joined));
    }
    return table;
}

qint64 XlsxReader::columnLetterToNumber(QByteArrayView letters) {
    qint64 number = 0;
    for (const char letter : letters) {
        number = number * 26 + (letter - 'A' + 1);
        if (number > (qint64(1) << 40)) {
            break;  // far beyond any sheet; the grid cap handles it
        }
    }
    return number;
}

XlsxSheet XlsxReader::parseCells(QString name, QByteArrayView worksheetXml, const QStringList& sharedStrings) {
    XlsxSheet sheet;
    sheet.name = std::move(name);
    std::vector<GatheredRow> gathered;
    if (gatherInOrder(worksheetXml, sharedStrings, gathered)) {
        if (gathered.empty()) {
            return sheet;
        }
        qint64 width = 0;
        for (const GatheredRow& row : gathered) {
            width = std::max(width, row.lastColumn);
        }
        const auto [keptRows, keptWidth] = keptSize(sheet, gathered.back().row, width);
        sheet.rows.reserve(keptRows);
        const QList<std::optional<XlsxCell>> emptyLine(keptWidth);
        size_t next = 0;
        for (qint64 row = 1; row <= keptRows; ++row) {
            while (next < gathered.size() && gathered[next].row < row) {
                ++next;  // row 0 is never placed
            }
            if (next < gathered.size() && gathered[next].row == row) {
                QList<std::optional<XlsxCell>> line = std::move(gathered[next].cells);
                line.resize(keptWidth);  // cells right of the width are not placed
                sheet.rows.append(std::move(line));
                ++next;
            } else {
                sheet.rows.append(emptyLine);
            }
        }
        return sheet;
    }
    gathered = {};
    placeInTwoPasses(worksheetXml, sharedStrings, sheet);
    return sheet;
}

}  // namespace qd::tessary
