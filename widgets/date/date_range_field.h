#pragma once

#include "widgets/date/date_range_picker_dialog.h"
#include "widgets/date/picker/date_range.h"

#include <QColor>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qd::widgets {

// The field's look: a hint shown while it holds no range, and an underline with rounded top
// corners.
struct RangeFieldDecoration {
    QString hintText;
    QColor underlineColor;
    double topRadius = 4;
};

// A tappable field showing a range as "yyyy年MM月dd日 - yyyy年MM月dd日" ("/ - /" with the hint when
// empty). A tap opens the picker through `showPicker` and hands its result to `onRangeSelected`.
class DateRangeField : public QWidget {
    Q_OBJECT

public:
    using ShowPicker = std::function<QCoro::Task<std::optional<DateRange>>(QWidget* widgetContext,
                                                                           RangePickerBuilder pickerBuilder)>;

    DateRangeField(RangePickerBuilder pickerBuilder, RangeFieldDecoration decoration,
                   std::optional<DateRange> selectedRange,
                   std::function<void(const std::optional<DateRange>&)> onRangeSelected,
                   ShowPicker showPicker, QWidget* parent = nullptr);

    void setSelectedRange(const std::optional<DateRange>& range);
    const std::optional<DateRange>& selectedRange() const { return selectedRange_; }
    QString text() const;
    bool hintVisible() const { return !selectedRange_.has_value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static QCoro::Task<> generateOnTap(QPointer<DateRangeField> field, ShowPicker showPicker,
                                       RangePickerBuilder pickerBuilder);

    RangePickerBuilder pickerBuilder_;
    RangeFieldDecoration decoration_;
    std::optional<DateRange> selectedRange_;
    std::function<void(const std::optional<DateRange>&)> onRangeSelected_;
    ShowPicker showPicker_;
};

}  // namespace qd::widgets
