#pragma once

#include "widgets/date/date_range_picker_dialog.h"
#include "widgets/date/picker/date_range.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QToolButton;

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

class DateRangeController;
class DateRangeField;

// The range chip of a filtering screen: a field between two arrows, bound to the screen's
// controller. The arrows step the period; the field opens a calendar dialog 60 left of and 60
// below itself, whose "确认" applies the last range picked there and "取消" discards it.
class DateRangeWidget : public QWidget {
    Q_OBJECT

public:
    DateRangeWidget(DateRangeController& controller, int maxDays, framework::Clock& clock,
                    QPoint delta = QPoint(-60, 60), QWidget* parent = nullptr);

    const std::optional<DateRange>& shownRange() const { return shown_; }
    const std::optional<DateRange>& pendingRange() const { return pending_; }
    DateRangeField* field() const { return field_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }

    // The calendar the dialog shows: the controller's range, no presets, 3 days at least.
    QWidget* datePickerBuilder(QWidget* dialogContext);
    QCoro::Task<std::optional<DateRange>> showDateRangePickerDialogOnWidget(QWidget* widgetContext,
                                                                            RangePickerBuilder pickerBuilder);

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintArrows();
    void changeData();
    void onConfirm();

    QPointer<DateRangeController> controller_;
    int maxDays_;
    framework::Clock& clock_;
    QPoint delta_;
    std::optional<DateRange> shown_;
    std::optional<DateRange> pending_;
    DateRangeField* field_;
    QToolButton* back_;
    QToolButton* forward_;
};

}  // namespace qd::widgets
