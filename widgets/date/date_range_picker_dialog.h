#pragma once

#include "widgets/date/picker/date_range.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qd::widgets {

using RangeReport = std::function<void(const std::optional<DateRange>&)>;
// Builds the calendar inside a dialog; `report` takes every range the calendar reports.
using RangePickerBuilder = std::function<QWidget*(QWidget* dialogContext, RangeReport report)>;
// Builds the dialog's footer for the latest reported range.
using RangeFooterBuilder = std::function<QWidget*(const std::optional<DateRange>& selectedDateRange)>;

// A white card holding the calendar above a thin rule and the footer; the footer is built anew
// for every range the calendar reports.
class DateRangePickerDialog : public QWidget {
    Q_OBJECT

public:
    DateRangePickerDialog(const RangePickerBuilder& pickerBuilder, RangeFooterBuilder footerBuilder,
                          QWidget* parent = nullptr);

    const std::optional<DateRange>& selectedDateRange() const { return selectedDateRange_; }
    QWidget* picker() const { return picker_; }
    QWidget* footer() const { return footer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildFooter();

    RangeFooterBuilder footerBuilder_;
    std::optional<DateRange> selectedDateRange_;
    QVBoxLayout* column_;
    QWidget* picker_ = nullptr;
    QWidget* footer_ = nullptr;
};

// Two text buttons: `cancelText` closes the dialog without a value, `confirmText` with the latest
// reported range (none when nothing was reported).
class DateRangePickerDialogFooter : public QWidget {
    Q_OBJECT

public:
    DateRangePickerDialogFooter(std::optional<DateRange> selectedDateRange,
                                const QString& cancelText = QStringLiteral("取消"),
                                const QString& confirmText = QStringLiteral("确认"),
                                QWidget* parent = nullptr);
};

// Two text buttons that run the caller's actions; both close the dialog without a value.
class CustomDateRangePickerDialogFooter : public QWidget {
    Q_OBJECT

public:
    CustomDateRangePickerDialogFooter(const QString& cancelText, const QString& confirmText,
                                      std::function<void()> onConfirm, std::function<void()> onCancel,
                                      QWidget* parent = nullptr);
};

// Opens the dialog with its top-left corner at `offset` (global coordinates) over a barrier of
// `barrierColor`; a press on the barrier closes it. Completes with the value it was closed with.
QCoro::Task<std::optional<DateRange>> showDateRangePickerDialog(QWidget* context,
                                                                RangePickerBuilder pickerBuilder,
                                                                RangeFooterBuilder footerBuilder,
                                                                QColor barrierColor, QPoint offset);

}  // namespace qd::widgets
