#pragma once

#include "tessary/core/office/office_content.h"
#include "tessary/core/office/office_reader.h"

#include <algorithm>

namespace qd::tessary {

// The workbook's shared strings: their decoded UTF-8 texts run together, and where each lies.
struct XlsxSharedStrings {
    struct Item {
        quint32 start = 0;
        quint32 size = 0;
    };
    QByteArray texts;
    QList<Item> items;
};

// Workbooks: one dense grid of cell texts per worksheet, shared strings resolved.
class XlsxReader final : public OfficeReader {
public:
    // The grid never grows past these: a single far-away cell must not allocate the whole sheet.
    static constexpr int kMaxColumns = 1024;
    static constexpr qint64 kMaxSlots = qint64(4) * 1024 * 1024;

    // Worksheets are inflated and scanned in pieces of this many bytes, so that a large one is never
    // held whole; tests set it small to cut tags, references and characters at piece edges.
    static constexpr qsizetype kDefaultPieceSize = 64 * 1024;
    void setPieceSize(qsizetype bytes) { pieceSize_ = std::max<qsizetype>(1, bytes); }

    XlsxContent readFile(const QString& path) const;
    // Failures other than OfficeFileException become "Failed to read XLSX file".
    XlsxContent readBytes(QByteArray bytes, const QString& path) const;

    // Both read the part's UTF-8 bytes as they are.
    static XlsxSharedStrings parseSharedStrings(const std::optional<QByteArray>& sharedStringsXml);
    static XlsxSheet parseCells(QString name, QByteArrayView worksheetXml,
                                const XlsxSharedStrings& sharedStrings);
    // A = 1, Z = 26, AA = 27.
    static qint64 columnLetterToNumber(QByteArrayView letters);

private:
    // One worksheet part as it is inflated; none when the part is absent or not UTF-8.
    std::optional<XlsxSheet> readWorksheet(const OfficeArchive& archive, const QString& partName,
                                           const QString& name, const XlsxSharedStrings& sharedStrings) const;

    qsizetype pieceSize_ = kDefaultPieceSize;
};

}  // namespace qd::tessary
