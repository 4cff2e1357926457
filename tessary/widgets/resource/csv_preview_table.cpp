#include "tessary/widgets/resource/csv_preview_table.h"

#include "framework/core/errors.h"
#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace qd::tessary {

CsvPreviewTable::CsvPreviewTable(const QString& csvText, int maxRows, QWidget* parent)
    : QWidget(parent), csvText_(csvText), maxRows_(maxRows) {
    parse();
    build();
}

CsvPreviewTable::CsvPreviewTable(CsvPreviewData data, QWidget* parent) : QWidget(parent), data_(std::move(data)) {
    build();
}

void CsvPreviewTable::setCsvText(const QString& csvText) {
    if (csvText == csvText_ && (data_ || error_)) {
        return;
    }
    csvText_ = csvText;
    parse();
    build();
}

void CsvPreviewTable::parse() {
    try {
        data_ = CsvPreviewData::parse(csvText_, maxRows_);
        error_.reset();
    } catch (const std::exception& error) {
        data_.reset();
        const auto* own = dynamic_cast<const framework::Error*>(&error);
        error_ = QStringLiteral("无法解析 CSV：") + (own ? own->message() : QString::fromUtf8(error.what()));
    }
}

QString CsvPreviewTable::countLineFor(const CsvPreviewData& data) {
    if (!data.totalRows) {
        return QStringLiteral("正在统计行数，预览前 %1 行").arg(data.rows.size());
    }
    if (data.rows.size() < *data.totalRows) {
        return QStringLiteral("共 %1 行，预览前 %2 行").arg(*data.totalRows).arg(data.rows.size());
    }
    return QStringLiteral("共 %1 行").arg(*data.totalRows);
}

QString CsvPreviewTable::countLine() const {
    return message_ ? message_->text() : QString();
}

void CsvPreviewTable::build() {
    delete layout();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    message_ = nullptr;
    table_ = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    const auto& colors = kit::scheme();
    if (error_) {
        message_ = kit::text(*error_, {.size = 14, .color = colors.error, .selectable = true});
        layout->addWidget(message_);
        layout->addStretch(1);
        return;
    }
    const CsvPreviewData& data = *data_;
    if (data.totalRows == 0 && data.headers.isEmpty()) {
        message_ = kit::text(QStringLiteral("(空文件)"), {.size = 14, .color = colors.onSurfaceVariant});
        layout->addWidget(message_);
        layout->addStretch(1);
        return;
    }
    message_ = kit::text(countLineFor(data), {.size = 12, .color = colors.onSurfaceVariant});
    message_->setObjectName(QStringLiteral("countLine"));
    layout->addWidget(message_);
    int columns = int(data.headers.size());
    for (const QStringList& row : data.rows) {
        columns = qMax(columns, int(row.size()));
    }
    table_ = new QTableWidget(int(data.rows.size()) + 1, columns, this);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setShowGrid(true);
    table_->setWordWrap(false);
    table_->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; background: %2; color: %3; }")
                              .arg(colors.outlineVariant.name(), colors.surface.name(), colors.onSurface.name()));
    QFont bold = table_->font();
    bold.setWeight(QFont::DemiBold);
    const QBrush headerTint(kit::withAlpha(colors.primary, 0.08));
    for (int c = 0; c < columns; ++c) {
        auto* item = new QTableWidgetItem(c < data.headers.size() ? data.headers[c] : QString());
        item->setFont(bold);
        item->setBackground(headerTint);
        table_->setItem(0, c, item);
    }
    for (int r = 0; r < data.rows.size(); ++r) {
        const QStringList& row = data.rows[r];
        for (int c = 0; c < columns; ++c) {
            table_->setItem(r + 1, c, new QTableWidgetItem(c < row.size() ? row[c] : QString()));
        }
    }
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
    layout->addWidget(table_, 1);
}

}  // namespace qd::tessary
