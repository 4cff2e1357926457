#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

// What the office readers make of a document: one family per format.
struct OfficeContent {
    virtual ~OfficeContent() = default;
};

struct DocxParagraph {
    QString text;  // the runs joined, untrimmed
    bool isHeading = false;
    std::optional<int> headingLevel;
};

struct DocxProperties {
    std::optional<QString> title;
};

struct DocxContent final : OfficeContent {
    QList<DocxParagraph> paragraphs;
    std::optional<DocxProperties> properties;
};

enum class XlsxCellType { string, number, boolean, date, error, empty };

struct XlsxCell {
    QString value;
    XlsxCellType type = XlsxCellType::empty;

    bool isEmpty() const { return value.isEmpty(); }
    std::optional<double> toDouble() const;
    // The type for a cell's "t" attribute (absent or unknown: empty).
    static XlsxCellType typeFromString(const std::optional<QString>& t);
};

struct XlsxSheet {
    QString name;
    // Fixed-width rows; an empty slot is std::nullopt.
    QList<QList<std::optional<XlsxCell>>> rows;
    // Set when the grid was cut to the reader's caps: what was cut, for the reader of the text.
    std::optional<QString> cutNote;

    // Rows joined by "\n", cells by "\t", an empty slot as nothing.
    QString toPlainText() const;
};

struct XlsxContent final : OfficeContent {
    QList<XlsxSheet> sheets;
};

struct PptxTextShape {
    QString text;  // trimmed, never empty
};

struct PptxSlide {
    QString text;
    QList<PptxTextShape> shapes;
    std::optional<QString> notes;

    QString toPlainText() const;
};

struct PptxContent final : OfficeContent {
    QList<PptxSlide> slides;
};

}  // namespace qd::tessary
