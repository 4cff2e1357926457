#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

enum class XlsxCellType : quint8 { string, number, boolean, date, error, empty };

struct XlsxCell {
    QString value;
    XlsxCellType type = XlsxCellType::empty;

    bool isEmpty() const { return value.isEmpty(); }
    std::optional<double> toDouble() const;
    // The type for a cell's "t" attribute (absent or unknown: empty).
    static XlsxCellType typeFromString(const std::optional<QString>& t);
};

class XlsxGrid;

// One row of a worksheet's grid: `size()` slots, each a cell or empty (std::nullopt). A view that
// holds while its grid does.
class XlsxRow {
public:
    qsizetype size() const { return width_; }
    bool isEmpty() const { return width_ == 0; }
    std::optional<XlsxCell> operator[](qsizetype column) const;
    std::optional<XlsxCell> at(qsizetype column) const { return (*this)[column]; }

    class const_iterator {
    public:
        const_iterator(const XlsxRow* row, qsizetype column) : row_(row), column_(column) {}
        std::optional<XlsxCell> operator*() const { return (*row_)[column_]; }
        const_iterator& operator++() {
            ++column_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return column_ == other.column_; }

    private:
        const XlsxRow* row_;
        qsizetype column_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, width_}; }

private:
    friend class XlsxGrid;
    XlsxRow(const XlsxGrid* grid, qsizetype line, qsizetype width)
        : grid_(grid), line_(line), width_(width) {}

    const XlsxGrid* grid_ = nullptr;
    qsizetype line_ = -1;  // the stored line, or -1 for a row without cells
    qsizetype width_ = 0;
};

// A worksheet's cells: `size()` rows of one width, read as XlsxRow views. Stored compactly, as a
// workbook's millions of cells need: only rows that have cells hold slots (12 bytes each), and a
// cell's text stays UTF-8 in one buffer of the sheet (or of the workbook's shared strings) until it
// is asked for.
class XlsxGrid {
public:
    // Where a cell's text lies: `size` bytes at `start` of the sheet's texts, or of the shared
    // strings' for a shared string. An empty slot (all zeros) is stored nowhere.
    enum class Store : quint8 { none, sheet, shared };
    struct Slot {
        quint32 start;
        quint32 size;
        XlsxCellType type;
        Store store;
    };
    // The slots of one row with cells: `count` from `first`; slots past `count` are empty.
    struct Line {
        quint32 row = 0;  // 0-based
        quint32 first = 0;
        quint32 count = 0;
    };

    qsizetype size() const { return rowCount_; }
    bool isEmpty() const { return rowCount_ == 0; }
    qsizetype width() const { return width_; }
    XlsxRow operator[](qsizetype row) const;
    XlsxRow at(qsizetype row) const { return (*this)[row]; }
    XlsxRow first() const { return (*this)[0]; }

    class const_iterator {
    public:
        const_iterator(const XlsxGrid* grid, qsizetype row, qsizetype line)
            : grid_(grid), row_(row), line_(line) {}
        XlsxRow operator*() const;
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const { return row_ == other.row_; }

    private:
        const XlsxGrid* grid_;
        qsizetype row_;
        qsizetype line_;  // the first stored line at or after the row
    };
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, rowCount_, lines_.size()}; }

    // The rows joined by "\n", each row's slots by "\t", an empty slot as nothing.
    QString toPlainText() const;
    // The same text appended to `out`, written in place; `textBytes` is plainTextBytes(), which a
    // caller checking the size first has already worked out.
    void appendPlainText(QString& out, qsizetype textBytes) const;
    // The length of that text as UTF-8: no less than its length in characters, no more than 3×.
    qsizetype plainTextBytes() const;

    // Filled by the reader: lines in ascending row order, each row at most once, their slots and
    // texts in place.
    XlsxGrid(qsizetype rowCount, qsizetype width, QList<Line> lines, QList<Slot> cellSlots, QByteArray texts,
             QByteArray sharedTexts);
    XlsxGrid() = default;

private:
    friend class XlsxRow;
    // The stored text of a slot, as UTF-8.
    QByteArrayView textOf(const Slot& slot) const;
    XlsxRow rowAt(qsizetype row, qsizetype line) const;
    // Calls each(first slot, count) for every row in order; a row without cells has none.
    template <typename Each>
    void forEachRowText(Each&& each) const;

    qsizetype rowCount_ = 0;
    qsizetype width_ = 0;
    QList<Line> lines_;
    QList<Slot> slots_;
    QByteArray texts_;
    QByteArray sharedTexts_;
};

}  // namespace qd::tessary

Q_DECLARE_TYPEINFO(qd::tessary::XlsxGrid::Slot, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(qd::tessary::XlsxGrid::Line, Q_PRIMITIVE_TYPE);

namespace qd::tessary {

struct XlsxSheet {
    QString name;
    // Fixed-width rows; an empty slot is std::nullopt.
    XlsxGrid rows;
    // Set when the grid was cut to the reader's caps: what was cut, for the reader of the text.
    std::optional<QString> cutNote;

    // Rows joined by "\n", cells by "\t", an empty slot as nothing.
    QString toPlainText() const { return rows.toPlainText(); }
};

struct XlsxContent final : OfficeContent {
    QList<XlsxSheet> sheets;
};

struct PptxTextShape {
    QString text;  // trimmed, never empty
};

struct PptxSlide {
    QList<PptxTextShape> shapes;
    std::optional<QString> notes;

    // The shapes' texts joined by "\n" (made when asked for: a slide keeps its text once).
    QString text() const;
    QString toPlainText() const;
};

struct PptxContent final : OfficeContent {
    QList<PptxSlide> slides;
};

}  // namespace qd::tessary
