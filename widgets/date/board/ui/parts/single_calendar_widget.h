#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class QVariantAnimation;

namespace qd::widgets {

class DateTimeNotifier;

// The month calendar of the date-time sheet: one page per month from January 1970 to December
// 2050, each with the month's name and year, a weekday row from Sunday and the day cells; two
// arrows page back and forth. A tap on a day sets the sheet's date at the value's clock time; any
// change of the value pages to its month and marks its day.
class SingleCalendarWidget : public QWidget {
    Q_OBJECT

public:
    // `panelFill`: the card colour (wide layout) rather than the page background.
    SingleCalendarWidget(bool isWide, bool panelFill, DateTimeNotifier& dateState,
                         std::function<void(const QDateTime&)> onChangeDate, QWidget* parent = nullptr);
    ~SingleCalendarWidget() override;

    // Months from a's month to b's month.
    static int diffYMD(const QDateTime& a, const QDateTime& b);

    int pageCount() const { return pageCount_; }
    int initialPage() const { return initialPage_; }
    int currentPage() const { return currentPage_; }
    // The first day of the month on `page`.
    QDate monthOfPage(int page) const;
    // "三月" and "2024年" for the page's month, in the Chinese locale.
    QString monthTitle(int page) const;
    QString yearTitle(int page) const;
    static const QStringList& weekdayLabels();
    const QDateTime& selectedDate() const { return selectedDate_; }
    bool isAnimating() const;

    // Goes to `page` (300 ms); out-of-range pages are ignored.
    void goToPage(int page);
    // The centre of `date`'s cell on the current page, or an invalid point when not shown.
    QPoint cellCentre(const QDate& date) const;
    QToolButton* backArrow() const { return back_; }
    QToolButton* forwardArrow() const { return forward_; }

    // A day was chosen.
    void onTap(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void changeListener(const QDateTime& value);
    void paintPage(QPainter& painter, int page, double dx) const;
    void updateArrows();
    QRectF gridRect() const;
    double cellSize() const;
    int topMargin() const { return isWide_ ? 8 : 20; }
    QColor fill() const;

    bool isWide_;
    bool panelFill_;
    QPointer<DateTimeNotifier> dateState_;
    std::function<void(const QDateTime&)> onChangeDate_;
    QDateTime initialDate_;
    QDateTime selectedDate_;
    int pageCount_;
    int initialPage_;
    int currentPage_;
    double shownPosition_;  // the page shown, fractional while paging
    QVariantAnimation* paging_;
    QToolButton* back_;
    QToolButton* forward_;
};

}  // namespace qd::widgets
