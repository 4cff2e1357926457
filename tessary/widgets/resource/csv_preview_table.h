#pragma once

#include "tessary/widgets/resource/csv_preview_data.h"

#include <QWidget>

#include <optional>

class QLabel;
class QTableWidget;

namespace qd::tessary {

// A CSV text as a table: a line counting the data rows, the first record as a bold header and at
// most `maxRows` rows under it; rows shorter than the widest are filled with empty cells.
class CsvPreviewTable : public QWidget {
    Q_OBJECT

public:
    explicit CsvPreviewTable(const QString& csvText, int maxRows = CsvPreviewData::kMaxRows, QWidget* parent = nullptr);
    // A table parsed elsewhere (a long file read from its head); its count may still be under way.
    explicit CsvPreviewTable(CsvPreviewData data, QWidget* parent = nullptr);

    // Parses again when the text differs from the last one.
    void setCsvText(const QString& csvText);

    const std::optional<CsvPreviewData>& data() const { return data_; }
    const std::optional<QString>& error() const { return error_; }
    QString countLine() const;
    QTableWidget* table() const { return table_; }

    // "共 350 行，预览前 200 行", "共 12 行", or the note that the rows are being counted.
    static QString countLineFor(const CsvPreviewData& data);

private:
    void parse();
    void build();

    QString csvText_;
    int maxRows_ = CsvPreviewData::kMaxRows;
    std::optional<CsvPreviewData> data_;
    std::optional<QString> error_;
    QLabel* message_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace qd::tessary
