#include "tessary/core/office/readers/xlsx_reader.h"

#include "tessary/core/office/office_file_exception.h"

#include "tessary/core/office/huge_pages.h"
#include "tessary/core/office/readers/cell_scanner.h"
#include "tessary/core/office/readers/xml_scan.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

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

using Slot = XlsxGrid::Slot;
using Line = XlsxGrid::Line;

// The texts of one sheet's cells, run together as UTF-8, and the slot of each cell read.
class CellTexts {
public:
    explicit CellTexts(const XlsxSharedStrings& sharedStrings) : sharedStrings_(sharedStrings) {}

    // Room for `bytes` of texts. The cells' texts are cut from the part, so its size is room
    // enough; only what is written is ever touched, and the rest is given back in the end.
    void reserve(qsizetype bytes) {
        if (bytes > texts_.size()) {
            texts_.resize(bytes);
            adviseHugePages(texts_.data(), texts_.size());
        }
    }
    Slot slotOf(const CellMatch& match);
    QByteArray take() {
        texts_.truncate(used_);
        texts_.squeeze();
        return std::move(texts_);
    }

private:
    // The buffer grows by doubling and is cut to what is used in the end: millions of short texts
    // cost one copy each.
    Slot own(QByteArrayView text, XlsxCellType type) {
        if (texts_.size() - used_ < text.size()) {
            texts_.resize(std::max<qsizetype>({2 * texts_.size(), used_ + text.size(), 4096}));
        }
        std::memcpy(texts_.data() + used_, text.data(), size_t(text.size()));
        // Every text is cut from the part, whose size the archive's limits keep far below 4 GiB.
        const Slot slot{quint32(used_), quint32(text.size()), type, XlsxGrid::Store::sheet};
        used_ += text.size();
        return slot;
    }
    // "TRUE" and "FALSE" are stored once for all boolean cells.
    Slot constant(QByteArrayView text, XlsxCellType type, Slot& stored) {
        if (stored.store == XlsxGrid::Store::none) {
            stored = own(text, type);
        }
        return Slot{stored.start, stored.size, type, XlsxGrid::Store::sheet};
    }

    const XlsxSharedStrings& sharedStrings_;
    QByteArray texts_;
    qsizetype used_ = 0;
    Slot true_{};
    Slot false_{};
};

// The value of the first `t="([^"]*)"` in a cell's start tag. Mostly there is no "t=" at all, and
// one look at each '=' tells.
std::optional<QByteArrayView> typeAttribute(QByteArrayView startTag) {
    const char* const data = startTag.data();
    for (qsizetype i = 1; i + 1 < startTag.size(); ++i) {
        if (data[i] == '=' && data[i - 1] == 't' && data[i + 1] == '"') {
            return xmlscan::firstQuotedValue(startTag.sliced(i - 1), R"(t=")", true);
        }
    }
    return std::nullopt;
}

Slot CellTexts::slotOf(const CellMatch& match) {
    const std::optional<QByteArrayView> type = typeAttribute(match.startTag);
    QByteArrayView value;
    if (match.plainValue) {
        value = *match.plainValue;
    } else {
        xmlscan::forEachTextElement(match.content, "<v", "</v>", [&](QByteArrayView text) {
            value = text;
            return false;
        });
    }
    const XlsxCellType cellType = type ? typeOf(*type) : XlsxCellType::empty;
    if (type && *type == "s" && !value.isEmpty()) {
        bool ok = false;
        const qint64 index = value.toLongLong(&ok);
        if (ok && index >= 0 && index < sharedStrings_.items.size()) {
            const XlsxSharedStrings::Item& item = sharedStrings_.items[index];
            return Slot{item.start, item.size, cellType, XlsxGrid::Store::shared};
        }
    }
    if (type && *type == "b") {
        return value == "1" ? constant("TRUE", cellType, true_) : constant("FALSE", cellType, false_);
    }
    return own(value, cellType);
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

// The usual sheet in one pass: rows in ascending order, each gathered straight into its line of
// slots as its cells are met. add() is false as soon as the sheet is not like that (a row comes
// back, or the lines together pass the grid's cap), and the caller reads it the general way.
class InOrderRows {
public:
    // `partSize`: the worksheet part's inflated size, which bounds what its cells hold.
    InOrderRows(const XlsxSharedStrings& sharedStrings, qsizetype partSize)
        : sharedStrings_(sharedStrings), texts_(sharedStrings) {
        texts_.reserve(partSize);
        slots_.reserve(std::min<qsizetype>(XlsxReader::kMaxSlots, partSize / 8));
        adviseHugePages(slots_.data(), slots_.capacity() * qsizetype(sizeof(Slot)));
    }

    bool add(const CellMatch& match) {
        const qint64 row = rowOf(match);
        const qint64 column = XlsxReader::columnLetterToNumber(match.letters);
        if (!started_ || row_ != row) {
            if (started_ && row_ > row) {
                return false;
            }
            // Rows are mostly as wide as the one before: its width at once saves growing cell by
            // cell (a line wider than the sheet in the end is read to the sheet's width).
            const qsizetype widthSoFar = lineSize_;
            endRow();
            slotsHeld_ += widthSoFar;
            if (slotsHeld_ > XlsxReader::kMaxSlots) {
                return false;
            }
            lineFirst_ = used_;
            resizeLine(widthSoFar);
            started_ = true;
            row_ = row;
        }
        lastColumn_ = column;
        if (row < 1 || column > XlsxReader::kMaxColumns) {
            return true;  // never placed
        }
        if (lineSize_ < column) {
            slotsHeld_ += column - lineSize_;
            if (slotsHeld_ > XlsxReader::kMaxSlots) {
                return false;
            }
            resizeLine(column);
        }
        slots_.data()[lineFirst_ + column - 1] = texts_.slotOf(match);
        return true;
    }

    // The grid: the largest row by the widest row's last cell met, cut to the caps.
    void placeInto(XlsxSheet& sheet) {
        if (!started_) {
            return;
        }
        endRow();
        const auto [keptRows, keptWidth] = keptSize(sheet, row_, width_);
        while (!lines_.isEmpty() && lines_.last().row >= keptRows) {
            lines_.removeLast();
        }
        slots_.resize(used_);
        sheet.rows = XlsxGrid(keptRows, keptWidth, std::move(lines_), std::move(slots_), texts_.take(),
                              sharedStrings_.texts);
    }

private:
    // The line being gathered is the last one of used_ slots. Slots past used_ are always empty,
    // and the list is grown in large steps (its capacity by doubling), never slot by slot.
    void resizeLine(qsizetype size) {
        const qsizetype end = lineFirst_ + size;
        if (end > slots_.size()) {
            if (end > slots_.capacity()) {
                slots_.reserve(std::max<qsizetype>(2 * slots_.capacity(), end));
            }
            slots_.resize(std::min(slots_.capacity(), std::max<qsizetype>(end, slots_.size() + 64 * 1024)));
        }
        used_ = end;
        lineSize_ = size;
    }
    void dropLine() {
        std::memset(static_cast<void*>(slots_.data() + lineFirst_), 0,
                    size_t(used_ - lineFirst_) * sizeof(Slot));
        used_ = lineFirst_;
        lineSize_ = 0;
    }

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
            lines_.append(Line{quint32(row_ - 1), quint32(lineFirst_), quint32(lineSize_)});
        } else {
            dropLine();
        }
    }

    const XlsxSharedStrings& sharedStrings_;
    CellTexts texts_;
    QList<Line> lines_;
    QList<Slot> slots_;
    qsizetype used_ = 0;
    // The row being gathered: its number, where its line starts, its size and the column of the
    // last cell met in it.
    bool started_ = false;
    qint64 row_ = 0;
    qsizetype lineFirst_ = 0;
    qsizetype lineSize_ = 0;
    qint64 lastColumn_ = 0;
    qint64 width_ = 0;
    qint64 slotsHeld_ = 0;
};

// Any sheet: first the grid's extent (the largest row, and the largest over the rows of the column
// of the last cell met in that row), then the cells straight into the capped grid.
void placeInTwoPasses(QByteArrayView xml, const XlsxSharedStrings& sharedStrings, XlsxSheet& sheet) {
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
    // A row gets its line with its first cell; a later cell of the same reference replaces the
    // earlier one. Lines together hold no more than the kept rows by the kept width.
    CellTexts texts(sharedStrings);
    texts.reserve(xml.size());
    QList<Line> lines;
    QList<Slot> cellSlots;
    QHash<qint64, qsizetype> lineOfRow;
    CellScanner scanner(xml);
    while (const std::optional<CellMatch> match = scanner.next()) {
        const qint64 row = rowOf(*match);
        const qint64 column = XlsxReader::columnLetterToNumber(match->letters);
        if (row >= 1 && row <= keptRows && column >= 1 && column <= keptWidth) {
            auto line = lineOfRow.constFind(row);
            if (line == lineOfRow.constEnd()) {
                line = lineOfRow.insert(row, lines.size());
                lines.append(Line{quint32(row - 1), quint32(cellSlots.size()), quint32(keptWidth)});
                cellSlots.resize(cellSlots.size() + keptWidth);
            }
            cellSlots.data()[lines[*line].first + column - 1] = texts.slotOf(*match);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.row < b.row; });
    sheet.rows = XlsxGrid(keptRows, keptWidth, std::move(lines), std::move(cellSlots), texts.take(),
                          sharedStrings.texts);
}

}  // namespace

XlsxContent XlsxReader::readFile(const QString& path) const {
    return readBytes(readWholeFile(path), path);
}

XlsxContent XlsxReader::readBytes(QByteArray bytes, const QString& path) const {
    return guarded("Failed to read XLSX file", path, [&] {
        const std::unique_ptr<OfficeArchive> archive = extractArchive(std::move(bytes));
        const XlsxSharedStrings sharedStrings =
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

XlsxSharedStrings XlsxReader::parseSharedStrings(const std::optional<QByteArray>& sharedStringsXml) {
    // Items are `<si[^>]*>(.*?)</si>`, their text the runs `<t[^>]*>([^<]*)</t>` run together.
    XlsxSharedStrings table;
    if (!sharedStringsXml) {
        return table;
    }
    const QByteArrayView xml(*sharedStringsXml);
    // Decoding never lengthens a text: the items fit in the part's size, far below 4 GiB.
    table.texts.reserve(xml.size());
    qsizetype position = 0;
    while (const std::optional<xmlscan::Element> item = xmlscan::nextElement(xml, "<si", "</si>", position)) {
        position = item->end;
        const qsizetype start = table.texts.size();
        xmlscan::forEachTextElement(xml.sliced(item->bodyStart, item->bodyEnd - item->bodyStart), "<t",
                                    "</t>", [&](QByteArrayView run) {
                                        xmlscan::appendDecoded(table.texts, run);
                                        return true;
                                    });
        table.items.append({quint32(start), quint32(table.texts.size() - start)});
    }
    table.texts.squeeze();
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

XlsxSheet XlsxReader::parseCells(QString name, QByteArrayView worksheetXml,
                                 const XlsxSharedStrings& sharedStrings) {
    XlsxSheet sheet;
    sheet.name = std::move(name);
    {
        InOrderRows rows(sharedStrings, worksheetXml.size());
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
    placeInTwoPasses(worksheetXml, sharedStrings, sheet);
    return sheet;
}

std::optional<XlsxSheet> XlsxReader::readWorksheet(const OfficeArchive& archive, const QString& partName,
                                                   const QString& name,
                                                   const XlsxSharedStrings& sharedStrings) const {
    XlsxSheet sheet;
    sheet.name = name;
    bool inOrder = true;
    {
        const OfficeArchive::Entry* const entry = getFile(archive, partName);
        InOrderRows rows(sharedStrings, entry ? entry->size : 0);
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
    placeInTwoPasses(*part, sharedStrings, sheet);
    return sheet;
}

}  // namespace qd::tessary
