#pragma once

#include "widgets/date/board/options/board_option.h"

#include <QDateTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPainterPath;
class QRectF;
class QVariantAnimation;

namespace qd::framework {
class Clock;
class ModalOverlay;
}  // namespace qd::framework

namespace qd::widgets {

class SingleBoardDateTimeContent;

// The sheet's outline in `rect`: the two top corners rounded with 24, the bottom ones square.
QPainterPath sheetPath(const QRectF& rect);

// How a sheet may be closed without "确认", and the clock it reads "now" from.
struct BoardSheetSettings {
    bool enableDrag = true;             // a downward drag dismisses it
    bool isDismissible = true;          // a press outside (or Escape) dismisses it
    framework::Clock* clock = nullptr;  // the system clock when null
};

// The date-time sheet: rises from the window's bottom over a dimmed barrier, top corners rounded
// with 24, as tall as its content. `date` follows every change of the value and is what
// "确认" returns.
class BoardDateTimeSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRiseMs = 250;

    BoardDateTimeSheet(DateTimePickerType type, const std::optional<QDateTime>& initialDate,
                       framework::Clock& clock, bool enableDrag, QWidget* parent = nullptr);

    const QDateTime& date() const { return date_; }
    // True while it rises or slides back after a drag.
    bool isSliding() const;
    SingleBoardDateTimeContent* content() const { return content_; }
    // The keyboard inset under the content; a desktop has none.
    void setKeyboardInset(double inset);

    // The sheet's place at the bottom of `area`, moved down by the rise and a drag.
    QRect placement(const QRect& area) const;

    QSize sizeHint() const override;

signals:
    void closeRequested(const QDateTime& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void replace();
    void setSlide(double offset);

    QDateTime date_;
    bool enableDrag_;
    double keyboardInset_ = 0;
    SingleBoardDateTimeContent* content_;
    QVariantAnimation* slide_;
    double slideOffset_ = 0;  // pixels below the resting place
    bool dragging_ = false;
    double pressY_ = 0;
};

// Opens the sheet over the window of `context`; completes with the confirmed local date-time, or
// none when it was dismissed.
QCoro::Task<std::optional<QDateTime>> showBoardDateTimePicker(QWidget* context, DateTimePickerType type,
                                                              std::optional<QDateTime> initialDate,
                                                              BoardSheetSettings settings = {});
QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForDate(QWidget* context, QDateTime initialDate,
                                                                     BoardSheetSettings settings = {});
QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForTime(QWidget* context, QDateTime initialDate,
                                                                     BoardSheetSettings settings = {});
// Starts at the current moment.
QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForDateTime(QWidget* context,
                                                                         BoardSheetSettings settings = {});

}  // namespace qd::widgets
