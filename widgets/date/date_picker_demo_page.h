#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

class DateRangeController;
enum class DateTimePickerType;

// A developer page that opens each kind of date-time sheet and shows the range field and the range
// chip, so the pickers can be tried before the screens that use them exist.
class DatePickerDemoPage : public QWidget {
    Q_OBJECT

public:
    explicit DatePickerDemoPage(framework::Clock& clock, QWidget* parent = nullptr);

    QLabel* resultLabel() const { return result_; }

private:
    static QCoro::Task<> pick(QPointer<DatePickerDemoPage> page, DateTimePickerType type);

    framework::Clock& clock_;
    DateRangeController* controller_;
    QLabel* result_;
};

}  // namespace qd::widgets
