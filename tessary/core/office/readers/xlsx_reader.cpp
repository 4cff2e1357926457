#include "tessary/core/office/readers/xlsx_reader.h"

#include "tessary/core/office/office_file_exception.h"

#include "tessary/core/office/readers/cell_scanner.h"
#include "tessary/core/office/readers/text_arena.h"
#include "tessary/core/office/readers/xml_scan.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>
#include <map>

namespace qd::tessary {

namespace {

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

XlsxCell parseCell(const CellMatch& match, const QStringList& sharedStrings, TextArena& texts) {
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
    cell.value = texts.fromUtf8(value);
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

// The usual sheet in one pass: rows in ascending order, each gathered straight into its line of the
// grid as its cells are met. add() is false as soon as the sheet is not like that (a row comes
// back, or the lines together pass the grid's cap), and the caller reads it the general way.
class InOrderRows {
public:
    InOrderRows(const QStringList& sharedStrings, TextArena& texts)
        : sharedStrings_(sharedStrings), texts_(texts) {}

    bool add(const CellMatch& match) {
        const qint64 row = rowOf(match);
        const qint64 column = XlsxReader::columnLetterToNumber(match.letters);
        if (!started_ || row_ != row) {
            if (started_ && row_ > row) {
                return false;
            }
            // Rows are mostly as wide as the one before: its width at once saves growing cell by
            // cell (the line is cut or widened to the sheet's width in the end).
            const qsizetype widthSoFar = line_.size();
            endRow();
            line_ = QList<std::optional<XlsxCell>>(widthSoFar);
            slotsHeld_ += widthSoFar;
            if (slotsHeld_ > XlsxReader::kMaxSlots) {
                return false;
            }
            started_ = true;
            row_ = row;
        }
        lastColumn_ = column;
        if (row < 1 || column > XlsxReader::kMaxColumns) {
            return true;  // never placed
        }
        if (line_.size() < column) {
            slotsHeld_ += column - line_.size();
            if (slotsHeld_ > XlsxReader::kMaxSlots) {
                return false;
            }
            line_.resize(column);
        }
        line_[column - 1] = parseCell(match, sharedStrings_, texts_);
        return true;
    }

    // The grid: the largest row by the widest row's last cell met, cut to the caps.
    void placeInto(XlsxSheet& sheet) {
        if (!started_) {
            return;
        }
        endRow();
        const auto [keptRows, keptWidth] = keptSize(sheet, row_, width_);
        lines_.resize(keptRows);
        const QList<std::optional<XlsxCell>> emptyLine(keptWidth);
        for (QList<std::optional<XlsxCell>>& line : lines_) {
            if (line.isEmpty()) {
                line = emptyLine;  // rows without cells share one line
            } else {
                line.resize(keptWidth);  // cells right of the width are not placed
            }
        }
        sheet.rows = std::move(lines_);
    }

private:
    // The row gathered so far takes its place; rows skipped before it stay empty. The width only
    // grows, so a row past what the cap on slots leaves at the width so far is never kept.
    void endRow() {
        if (!started_) {
            return;
        }
        width_ = std::max(width_, lastColumn_);
        const qint64 keepableRows =
            XlsxReader::kMaxSlots / std::clamp<qint64>(width_, 1, XlsxReader::kMaxColumns);
        if (row_ >= 1 && row_ <= keepableRows) {
            lines_.resize(row_ - 1);
            lines_.append(std::move(line_));
        }
        line_ = {};
    }

    const QStringList& sharedStrings_;
    TextArena& texts_;
    QList<QList<std::optional<XlsxCell>>> lines_;
    // The row being gathered: its number, its line and the column of the last cell met in it.
    bool started_ = false;
    qint64 row_ = 0;
    QList<std::optional<XlsxCell>> line_;
    qint64 lastColumn_ = 0;
    qint64 width_ = 0;
    qint64 slotsHeld_ = 0;
};

// Any sheet: first the grid's extent (the largest row, and the largest over the rows of the column
// of the last cell met in that row), then the cells straight into the capped grid.
void placeInTwoPasses(QByteArrayView xml, const QStringList& sharedStrings, TextArena& texts,
                      XlsxSheet& sheet) {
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
            sheet.rows[row - 1][column - 1] = parseCell(*match, sharedStrings, texts);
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
            std::optional<XlsxSheet> read = readWorksheet(
                *archive, QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1), name, sharedStrings);
            if (!read) {
                if (!listed) {
                    partsInOrder = listFiles(*archive, QStringLiteral("xl/worksheets/"));
                    listed = true;
                }
                if (index < partsInOrder.size()) {
                    read = readWorksheet(*archive, partsInOrder[index], name, sharedStrings);
                }
            }
            ++index;
            if (read) {
                content.sheets.append(std::move(*read));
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
    TextArena texts;
    {
        InOrderRows rows(sharedStrings, texts);
        CellScanner scanner(worksheetXml);
        bool inOrder = true;
        while (inOrder) {
            const std::optional<CellMatch> match = scanner.next();
            if (!match) {
                rows.placeInto(sheet);
                return sheet;
            }
            inOrder = rows.add(*match);
        }
    }
    placeInTwoPasses(worksheetXml, sharedStrings, texts, sheet);
    return sheet;
}

std::optional<XlsxSheet> XlsxReader::readWorksheet(const OfficeArchive& archive, const QString& partName,
                                                   const QString& name,
                                                   const QStringList& sharedStrings) const {
    XlsxSheet sheet;
    sheet.name = name;
    TextArena texts;
    bool inOrder = true;
    {
        InOrderRows rows(sharedStrings, texts);
        CellScanner scanner;
        const auto takeCells = [&] {
            while (const std::optional<CellMatch> match = scanner.next()) {
                if (!rows.add(*match)) {
                    return false;
                }
            }
            return true;
        };
        switch (readUtf8InPieces(archive, partName, pieceSize_, [&](QByteArrayView piece) {
            scanner.feed(piece);
            return takeCells();
        })) {
            case PieceRead::absent:
                return std::nullopt;
            case PieceRead::stopped:
                inOrder = false;
                break;
            case PieceRead::done:
                scanner.finish();
                inOrder = takeCells();
                break;
        }
        if (inOrder) {
            rows.placeInto(sheet);
            return sheet;
        }
    }
    // Rows come back: the general way needs the whole part.
    const std::optional<QByteArray> part = getFileUtf8(archive, partName);
    if (!part) {
        return std::nullopt;
    }
    placeInTwoPasses(*part, sharedStrings, texts, sheet);
    return sheet;
}

}  // namespace qd::tessary
