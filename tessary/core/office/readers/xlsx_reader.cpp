#include "tessary/core/office/readers/xlsx_reader.h"

#include "tessary/core/office/office_file_exception.h"

#include <QRegularExpression>

#include <map>
#include <vector>

namespace qd::tessary {

namespace {

constexpr auto kDotAll = QRegularExpression::DotMatchesEverythingOption;

XlsxCell parseCell(QStringView startTag, QStringView content, const QStringList& sharedStrings) {
    static const QRegularExpression typeAttribute(QStringLiteral(R"re(t="([^"]*)")re"));
    static const QRegularExpression valueElement(QStringLiteral(R"re(<v[^>]*>([^<]*)</v>)re"));
    const QRegularExpressionMatch typeMatch = typeAttribute.match(startTag);
    const std::optional<QString> type = typeMatch.hasMatch() ? std::optional(typeMatch.captured(1)) : std::nullopt;
    const QRegularExpressionMatch valueMatch = valueElement.match(content);
    XlsxCell cell;
    cell.value = valueMatch.hasMatch() ? valueMatch.captured(1) : QString();
    if (type == u"s" && !cell.value.isEmpty()) {
        bool ok = false;
        const qint64 index = cell.value.toLongLong(&ok);
        if (ok && index >= 0 && index < sharedStrings.size()) {
            cell.value = sharedStrings[index];
        }
    }
    if (type == u"b") {
        cell.value = cell.value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    cell.type = XlsxCell::typeFromString(type);
    return cell;
}

}  // namespace

XlsxContent XlsxReader::readFile(const QString& path) const {
    return readBytes(readWholeFile(path), path);
}

XlsxContent XlsxReader::readBytes(QByteArray bytes, const QString& path) const {
    return guarded("Failed to read XLSX file", path, [&] {
        const std::unique_ptr<OfficeArchive> archive = extractArchive(std::move(bytes));
        const QStringList sharedStrings =
            parseSharedStrings(getFileContent(*archive, QStringLiteral("xl/sharedStrings.xml")));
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
            std::optional<QString> part =
                getFileContent(*archive, QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1));
            if (!part) {
                if (!listed) {
                    partsInOrder = listFiles(*archive, QStringLiteral("xl/worksheets/"));
                    listed = true;
                }
                if (index < partsInOrder.size()) {
                    part = getFileContent(*archive, partsInOrder[index]);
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

QStringList XlsxReader::parseSharedStrings(const std::optional<QString>& sharedStringsXml) {
    QStringList table;
    if (!sharedStringsXml) {
        return table;
    }
    static const QRegularExpression item(QStringLiteral(R"re(<si[^>]*>(.*?)</si>)re"), kDotAll);
    static const QRegularExpression text(QStringLiteral(R"re(<t[^>]*>([^<]*)</t>)re"), kDotAll);
    for (const QRegularExpressionMatch& match : item.globalMatch(*sharedStringsXml)) {
        QString joined;
        for (const QRegularExpressionMatch& run : text.globalMatch(match.capturedView(1))) {
            joined += decodeXmlEntities(run.captured(1));
        }
        table.append(std::move(joined));
    }
    return table;
}

qint64 XlsxReader::columnLetterToNumber(QStringView letters) {
    qint64 number = 0;
    for (const QChar letter : letters) {
        number = number * 26 + (letter.unicode() - u'A' + 1);
        if (number > (qint64(1) << 40)) {
            break;  // far beyond any sheet; the grid cap handles it
        }
    }
    return number;
}

XlsxSheet XlsxReader::parseCells(QString name, const QString& worksheetXml, const QStringList& sharedStrings) {
    // A self-closing cell (a styled empty one, "<c r="B2" s="1"/>") is a cell of its own: it must not
    // swallow the text up to the next cell's end tag.
    static const QRegularExpression cellPattern(
        QStringLiteral(R"re(<c\b[^>]*?r="([A-Z]+)(\d+)"[^>]*?(?:/>|>(.*?)</c>))re"), kDotAll);
    XlsxSheet sheet;
    sheet.name = std::move(name);
    // Row number to the row's cells in the order met; the last column met gives the row's width.
    std::map<qint64, std::vector<std::pair<qint64, XlsxCell>>> rows;
    std::map<qint64, qint64> lastColumn;
    for (const QRegularExpressionMatch& match : cellPattern.globalMatch(worksheetXml)) {
        bool ok = false;
        qint64 row = match.capturedView(2).toLongLong(&ok);
        if (!ok) {
            row = 1;
        }
        const qint64 column = columnLetterToNumber(match.capturedView(1));
        const qsizetype contentStart = match.capturedStart(3);
        const QStringView startTag = contentStart >= 0
                                         ? QStringView(worksheetXml).mid(match.capturedStart(0),
                                                                         contentStart - match.capturedStart(0))
                                         : match.capturedView(0);
        XlsxCell cell = parseCell(startTag, match.capturedView(3), sharedStrings);
        auto& cells = rows[row];
        const auto same = std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return c.first == column; });
        if (same != cells.end()) {
            same->second = std::move(cell);
        } else {
            cells.emplace_back(column, std::move(cell));
        }
        lastColumn[row] = column;
    }
    if (rows.empty()) {
        return sheet;
    }
    const qint64 rowCount = rows.rbegin()->first;
    qint64 width = 0;
    for (const auto& [row, column] : lastColumn) {
        width = std::max(width, column);
    }
    const qint64 keptWidth = std::min<qint64>(width, kMaxColumns);
    const qint64 keptRows = std::min<qint64>(rowCount, keptWidth > 0 ? kMaxSlots / keptWidth : rowCount);
    if (keptWidth < width || keptRows < rowCount) {
        sheet.cutNote = QStringLiteral("[Sheet cut: it spans %1 rows and %2 columns; only the first %3 rows and %4 "
                                       "columns are shown]")
                            .arg(rowCount)
                            .arg(width)
                            .arg(keptRows)
                            .arg(keptWidth);
    }
    sheet.rows.reserve(keptRows);
    // Each gathered row is released once placed, so the gathered cells and the grid are not both
    // held whole.
    for (qint64 row = 1; row <= keptRows; ++row) {
        QList<std::optional<XlsxCell>> line(keptWidth);
        while (!rows.empty() && rows.begin()->first < row) {
            rows.erase(rows.begin());  // row 0 is never placed
        }
        if (!rows.empty() && rows.begin()->first == row) {
            for (auto& [column, cell] : rows.begin()->second) {
                if (column >= 1 && column <= keptWidth) {
                    line[column - 1] = std::move(cell);
                }
            }
            rows.erase(rows.begin());
        }
        sheet.rows.append(std::move(line));
    }
    return sheet;
}

}  // namespace qd::tessary
