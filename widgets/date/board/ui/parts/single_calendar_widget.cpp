#include "widgets/date/board/ui/parts/single_calendar_widget.h"

#include "framework/ui/theme/text_style.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "widgets/date/board/options/board_option.h"
#include "widgets/date/board/ui/board_date_time_content_state.h"
#include "widgets/date/board/utils/date_time_util.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

namespace qd::widgets {

namespace {

constexpr int kArrowStripHeight = 40;
constexpr int kTitleHeight = 40;
constexpr int kWeekdayTop = 20;
constexpr int kWeekdayHeight = 24;
constexpr int kCellMargin = 4;

QColor withAlpha(QColor c, double opacity) {
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

// Colour of a weekday label or day number (1 = Monday … 7 = Sunday).
QColor dayTextColor(int weekday, bool disabled) {
    const QColor text = BoardDateTimeOptions::textColor(framework::currentTheme());
    if (disabled) {
        return withAlpha(text, 0.4);
    }
    if (weekday == 7 || weekday == 0) {
        return framework::Palette::red();
    }
    if (weekday == 6) {
        return framework::Palette::blue();
    }
    return text;
}

}  // namespace

SingleCalendarWidget::SingleCalendarWidget(bool isWide, bool panelFill, DateTimeNotifier& dateState,
                                           std::function<void(const QDateTime&)> onChangeDate,
                                           QWidget* parent)
    : QWidget(parent),
      isWide_(isWide),
      panelFill_(panelFill),
      dateState_(&dateState),
      onChangeDate_(std::move(onChangeDate)),
      initialDate_(dateState.value()),
      selectedDate_(dateState.value()),
      paging_(new QVariantAnimation(this)),
      back_(new QToolButton(this)),
      forward_(new QToolButton(this)) {
    setObjectName(QStringLiteral("singleCalendar"));
    const QDateTime& min = DateTimeUtil::defaultMinDate();
    const QDateTime& max = DateTimeUtil::defaultMaxDate();
    pageCount_ = (max.date().year() - min.date().year()) * 12 + max.date().month() - min.date().month() + 1;
    initialPage_ = diffYMD(min, initialDate_);
    currentPage_ = initialPage_;
    shownPosition_ = currentPage_;
    connect(dateState_, &DateTimeNotifier::valueChanged, this, &SingleCalendarWidget::changeListener);

    paging_->setDuration(300);
    paging_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(paging_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shownPosition_ = v.toDouble();
        update();
    });
    for (QToolButton* arrow : {back_, forward_}) {
        arrow->setAutoRaise(true);
        arrow->setIconSize(QSize(18, 18));
        arrow->setFixedSize(36, 36);
        arrow->setCursor(Qt::PointingHandCursor);
    }
    back_->setObjectName(QStringLiteral("calendarBack"));
    forward_->setObjectName(QStringLiteral("calendarForward"));
    connect(back_, &QToolButton::clicked, this, [this] { goToPage(currentPage_ - 1); });
    connect(forward_, &QToolButton::clicked, this, [this] { goToPage(currentPage_ + 1); });
    updateArrows();
}

SingleCalendarWidget::~SingleCalendarWidget() = default;

int SingleCalendarWidget::diffYMD(const QDateTime& a, const QDateTime& b) {
    return (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
}

QDate SingleCalendarWidget::monthOfPage(int page) const {
    const QDate d = calcMonth(initialDate_, page - initialPage_).date();
    return QDate(d.year(), d.month(), 1);
}

QString SingleCalendarWidget::monthTitle(int page) const {
    const QLocale zh(QLocale::Chinese, QLocale::China);
    return zh.monthName(monthOfPage(page).month(), QLocale::LongFormat);
}

QString SingleCalendarWidget::yearTitle(int page) const {
    const QLocale zh(QLocale::Chinese, QLocale::China);
    return zh.toString(monthOfPage(page), QStringLiteral("yyyy年"));
}

const QStringList& SingleCalendarWidget::weekdayLabels() {
    static const QStringList labels{QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"),
                                    QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"),
                                    QStringLiteral("周六")};
    return labels;
}

bool SingleCalendarWidget::isAnimating() const {
    return paging_->state() == QAbstractAnimation::Running;
}

QColor SingleCalendarWidget::fill() const {
    const auto& theme = framework::currentTheme();
    return panelFill_ ? BoardDateTimeOptions::foregroundColor(theme)
                      : BoardDateTimeOptions::backgroundColor(theme);
}

void SingleCalendarWidget::updateArrows() {
    const QColor icon = withAlpha(BoardDateTimeOptions::textColor(framework::currentTheme()), 0.6);
    back_->setIcon(
        framework::svgIcon(framework::materialIconPath(QStringLiteral("arrow_back_ios_rounded")), icon));
    forward_->setIcon(
        framework::svgIcon(framework::materialIconPath(QStringLiteral("arrow_forward_ios_rounded")), icon));
    back_->setEnabled(currentPage_ != 0);
    forward_->setEnabled(currentPage_ + 1 != pageCount_);
}

void SingleCalendarWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        updateArrows();
    }
    QWidget::changeEvent(event);
}

void SingleCalendarWidget::goToPage(int page) {
    if (page < 0 || page >= pageCount_) {
        return;
    }
    currentPage_ = page;
    updateArrows();
    paging_->stop();
    if (!isVisible() || std::abs(shownPosition_ - page) > 12) {
        shownPosition_ = page;
        update();
        return;
    }
    paging_->setStartValue(shownPosition_);
    paging_->setEndValue(double(page));
    paging_->start();
}

void SingleCalendarWidget::changeListener(const QDateTime& value) {
    goToPage(initialPage_ + diffYMD(initialDate_, value));
    selectedDate_ = value;
    update();
}

void SingleCalendarWidget::onTap(const QDate& date) {
    selectedDate_ = QDateTime(date, QTime(0, 0), Qt::LocalTime);
    update();
    // The tap keeps the clock time the sheet shows now.
    const QTime time = dateState_ != nullptr ? dateState_->value().time() : initialDate_.time();
    onChangeDate_(makeLocalDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute()));
}

void SingleCalendarWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int top = topMargin() + (kArrowStripHeight - 36) / 2;
    forward_->move(width() - 4 - 36, top);
    back_->move(width() - 4 - 36 - 36, top);
}

double SingleCalendarWidget::cellSize() const {
    const double top = topMargin() + kTitleHeight + kWeekdayTop + kWeekdayHeight;
    const double byHeight = (height() - top) / 6.0;
    return std::max(20.0, std::min(width() / 7.0, byHeight));
}

QRectF SingleCalendarWidget::gridRect() const {
    const double cell = cellSize();
    const double top = topMargin() + kTitleHeight + kWeekdayTop + kWeekdayHeight;
    return QRectF((width() - cell * 7) / 2.0, top, cell * 7, cell * 6);
}

QPoint SingleCalendarWidget::cellCentre(const QDate& date) const {
    const QDate first = monthOfPage(currentPage_);
    if (date.year() != first.year() || date.month() != first.month()) {
        return {};
    }
    const int index = first.dayOfWeek() % 7 + date.day() - 1;
    const double cell = cellSize();
    const QRectF grid = gridRect();
    return QPointF(grid.left() + (index % 7 + 0.5) * cell, grid.top() + (index / 7 + 0.5) * cell).toPoint();
}

void SingleCalendarWidget::mousePressEvent(QMouseEvent* event) {
    // Taps belong to the calendar; they never start a drag of the sheet behind it.
    event->accept();
}

void SingleCalendarWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || isAnimating()) {
        return;
    }
    const QRectF grid = gridRect();
    const QPointF pos = event->position();
    if (!grid.contains(pos)) {
        return;
    }
    const double cell = cellSize();
    const int index = int((pos.y() - grid.top()) / cell) * 7 + int((pos.x() - grid.left()) / cell);
    const QDate first = monthOfPage(currentPage_);
    const int day = index - first.dayOfWeek() % 7 + 1;
    if (day < 1 || day > first.daysInMonth()) {
        return;
    }
    const QDate date(first.year(), first.month(), day);
    const QDateTime& min = DateTimeUtil::defaultMinDate();
    const QDateTime& max = DateTimeUtil::defaultMaxDate();
    if (date < min.date() || date > max.date()) {
        return;
    }
    onTap(date);
}

void SingleCalendarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), fill());
    const int base = int(std::floor(shownPosition_));
    const double frac = shownPosition_ - base;
    p.save();
    p.setClipRect(rect());
    paintPage(p, base, -frac * width());
    if (frac > 1e-6) {
        paintPage(p, base + 1, (1 - frac) * width());
    }
    p.restore();
    // The arrow strip's box over the page's top edge.
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRect(QRect(back_->x() - 4, topMargin(), width() - back_->x() + 4, kArrowStripHeight));
}

void SingleCalendarWidget::paintPage(QPainter& p, int page, double dx) const {
    if (page < 0 || page >= pageCount_) {
        return;
    }
    const auto& theme = framework::currentTheme();
    const QColor text = BoardDateTimeOptions::textColor(theme);
    p.save();
    p.translate(dx, 0);

    // Title: the month's name, then the year in a lighter tone.
    framework::TextStyle title = theme.textTheme.titleLarge;
    title.fontWeight = 800;
    QFont titleFont = title.applyTo(font());
    p.setFont(titleFont);
    p.setPen(text);
    const QRectF titleRow(12, topMargin(), width() - 12, kTitleHeight);
    const QString month = monthTitle(page);
    p.drawText(titleRow, Qt::AlignLeft | Qt::AlignVCenter, month);
    const double monthWidth = QFontMetricsF(titleFont).horizontalAdvance(month);
    framework::TextStyle yearStyle = theme.textTheme.titleLarge;
    p.setFont(yearStyle.applyTo(font()));
    p.setPen(withAlpha(text, 0.4));
    p.drawText(titleRow.adjusted(monthWidth + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, yearTitle(page));

    // Weekday row, Sunday first.
    const QRectF grid = gridRect();
    const double cell = cellSize();
    framework::TextStyle small = theme.textTheme.bodySmall;
    p.setFont(small.applyTo(font()));
    const double weekdayTop = topMargin() + kTitleHeight + kWeekdayTop;
    for (int i = 0; i < 7; ++i) {
        p.setPen(dayTextColor(DateTimeUtil::weekdayVals()[std::size_t(i)], false));
        p.drawText(QRectF(grid.left() + i * cell, weekdayTop, cell, kWeekdayHeight), Qt::AlignCenter,
                   weekdayLabels().at(i));
    }

    // Day cells.
    const QDate first = monthOfPage(page);
    const int blanks = first.dayOfWeek() % 7;
    const QDateTime& min = DateTimeUtil::defaultMinDate();
    const QDateTime& max = DateTimeUtil::defaultMaxDate();
    framework::TextStyle large = theme.textTheme.bodyLarge;
    p.setFont(large.applyTo(font()));
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(first.year(), first.month(), day);
        const int index = blanks + day - 1;
        const QRectF box(grid.left() + (index % 7) * cell, grid.top() + (index / 7) * cell, cell, cell);
        bool disabled = false;
        if (first.year() == min.date().year() && first.month() == min.date().month()) {
            disabled = day < min.date().day();
        } else if (first.year() == max.date().year() && first.month() == max.date().month()) {
            disabled = day > max.date().day();
        }
        const bool selected = date == selectedDate_.date();
        if (selected) {
            const QRectF circle = box.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin);
            const double d = std::min(circle.width(), circle.height());
            p.setPen(Qt::NoPen);
            p.setBrush(BoardDateTimeOptions::activeColor(theme));
            p.drawEllipse(QRectF(circle.center().x() - d / 2, circle.center().y() - d / 2, d, d));
        }
        p.setPen(selected ? BoardDateTimeOptions::activeTextColor(theme)
                          : dayTextColor(date.dayOfWeek(), disabled));
        p.drawText(box, Qt::AlignCenter, QString::number(day));
    }
    p.restore();
}

}  // namespace qd::widgets
