#include "widgets/date/picker/date_range_picker_widget.h"

#include "framework/core/clock.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <cmath>

namespace qd::widgets {

namespace {

constexpr int kSelectorHeight = 40;
constexpr int kSelectorWidth = 560;
constexpr int kPresetWidth = 200;
constexpr int kPresetRowHeight = 36;
constexpr int kDayNamesHeight = 16;
constexpr double kRadius = 10;

// The fixed light values of the range calendar.
const QColor kEndpointFill = QColor::fromRgba(0xFF2196F3);
const QColor kBand = QColor::fromRgba(0xFFD9EDFA);
const QColor kInRangeText = QColor::fromRgba(0xFF2196F3);
const QColor kDisabledText = QColor::fromRgba(0xFF9E9E9E);

QPainterPath roundedBox(const QRectF& r, double left, double right) {
    QPainterPath path;
    path.moveTo(r.left() + left, r.top());
    path.lineTo(r.right() - right, r.top());
    path.arcTo(QRectF(r.right() - 2 * right, r.top(), 2 * right, 2 * right), 90, -90);
    path.lineTo(r.right(), r.bottom() - right);
    path.arcTo(QRectF(r.right() - 2 * right, r.bottom() - 2 * right, 2 * right, 2 * right), 0, -90);
    path.lineTo(r.left() + left, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * left, 2 * left, 2 * left), 270, -90);
    path.lineTo(r.left(), r.top() + left);
    path.arcTo(QRectF(r.left(), r.top(), 2 * left, 2 * left), 180, -90);
    path.closeSubpath();
    return path;
}

QFont sized(QFont font, int pixelSize, int weight = 400) {
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

}  // namespace

DateRangePickerWidget::DateRangePickerWidget(Options options, framework::Clock& clock, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      previous_(new QToolButton(this)),
      next_(new QToolButton(this)) {
    setObjectName(QStringLiteral("dateRangePicker"));
    controller_ = std::make_unique<RangePickerController>(options_.initialRange, options_.minDays,
                                                          options_.maxDays, options_.onRangeChanged, clock);
    calendarController_ = new CalendarWidgetController(*controller_, options_.initialRange.start, this);
    connect(calendarController_, &CalendarWidgetController::updated, this, qOverload<>(&QWidget::update));
    for (QToolButton* arrow : {previous_, next_}) {
        arrow->setAutoRaise(true);
        arrow->setFixedSize(36, 36);
        arrow->setIconSize(QSize(20, 20));
        arrow->setCursor(Qt::PointingHandCursor);
    }
    previous_->setObjectName(QStringLiteral("rangePrevious"));
    next_->setObjectName(QStringLiteral("rangeNext"));
    const QColor ink = framework::inkColor(QColor(0, 0, 0, 138));
    previous_->setIcon(framework::svgIcon(framework::materialIconPath(QStringLiteral("chevron_left")), ink));
    next_->setIcon(framework::svgIcon(framework::materialIconPath(QStringLiteral("chevron_right")), ink));
    connect(previous_, &QToolButton::clicked, calendarController_, &CalendarWidgetController::previous);
    connect(next_, &QToolButton::clicked, calendarController_, &CalendarWidgetController::next);
    setFixedSize(sizeHint());
}

DateRangePickerWidget::~DateRangePickerWidget() = default;

QString DateRangePickerWidget::monthTitle(const QDateTime& month) {
    return QLocale(QLocale::Chinese, QLocale::China).toString(month.date(), QStringLiteral("yyyy年MM月"));
}

const QStringList& DateRangePickerWidget::defaultWeekDays() {
    static const QStringList days = [] {
        const QLocale zh(QLocale::Chinese, QLocale::China);
        QStringList out;
        for (int d : {7, 1, 2, 3, 4, 5, 6}) {
            out << zh.dayName(d, QLocale::LongFormat).left(3);
        }
        return out;
    }();
    return days;
}

int DateRangePickerWidget::calendarLeft() const {
    return options_.presets.isEmpty() ? 0 : kPresetWidth + 16 + 1 + 16;
}

QSize DateRangePickerWidget::sizeHint() const {
    const int calendar = kMonthWidth * 2 + 1;
    return QSize(calendarLeft() + calendar + (options_.presets.isEmpty() ? 0 : 16), kHeight);
}

void DateRangePickerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int left = calendarLeft();
    previous_->move(left + 2, (kSelectorHeight - 36) / 2);
    next_->move(left + kSelectorWidth - 38, (kSelectorHeight - 36) / 2);
}

QRectF DateRangePickerWidget::monthGrid(int which) const {
    const double left = calendarLeft() + which * (kMonthWidth + 1);
    const double top = kSelectorHeight + 20 + kDayNamesHeight + 16;
    return QRectF(left, top, kMonthWidth, kHeight - top);
}

QPoint DateRangePickerWidget::tileCentre(const QDate& date) const {
    for (int which = 0; which < 2; ++which) {
        const QDateTime month =
            which == 0 ? calendarController_->currentMonth() : calendarController_->nextMonth();
        if (month.date().year() == date.year() && month.date().month() == date.month()) {
            const int index = RangePickerController::retrieveDeltaForMonth(month) + date.day() - 1;
            const QRectF grid = monthGrid(which);
            return QPointF(grid.left() + (index % 7 + 0.5) * kTile, grid.top() + (index / 7 + 0.5) * kTile)
                .toPoint();
        }
    }
    return {};
}

int DateRangePickerWidget::markedPreset() const {
    const auto current = controller_->dateRange();
    for (int i = 0; current && i < options_.presets.size(); ++i) {
        if (options_.presets.at(i).dateRange == *current) {
            return i;
        }
    }
    return -1;
}

QPoint DateRangePickerWidget::presetCentre(int index) const {
    return QPoint(kPresetWidth / 2, 8 + index * kPresetRowHeight + kPresetRowHeight / 2);
}

void DateRangePickerWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF pos = event->position();
    if (!options_.presets.isEmpty() && pos.x() < kPresetWidth) {
        const int row = int(std::floor((pos.y() - 8) / kPresetRowHeight));
        if (pos.y() >= 8 && row >= 0 && row < options_.presets.size()) {
            calendarController_->setDateRange(options_.presets.at(row).dateRange);
        }
        return;
    }
    for (int which = 0; which < 2; ++which) {
        const QRectF grid = monthGrid(which);
        if (!grid.contains(pos)) {
            continue;
        }
        const QDateTime month =
            which == 0 ? calendarController_->currentMonth() : calendarController_->nextMonth();
        const int index = int((pos.y() - grid.top()) / kTile) * 7 + int((pos.x() - grid.left()) / kTile);
        const QList<DayModel> days = controller_->retrieveDatesForMonth(month);
        const int day = index - RangePickerController::retrieveDeltaForMonth(month);
        if (day >= 0 && day < days.size() && days.at(day).isSelectable) {
            calendarController_->onDateChanged(days.at(day).date);
        }
        return;
    }
}

void DateRangePickerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& theme = framework::currentTheme();
    if (!options_.presets.isEmpty()) {
        paintPresets(p);
        p.fillRect(QRectF(kPresetWidth + 16, 0, 1, height()), framework::inkColor(QColor(0, 0, 0, 31)));
    }
    // Month selector titles.
    const int left = calendarLeft();
    p.setFont(sized(font(), 15, 600));
    p.setPen(framework::inkColor(QColor(0, 0, 0, 221)));
    const double titleWidth = (kSelectorWidth - 2 * 40 - 16) / 2.0;
    p.drawText(QRectF(left + 40, 0, titleWidth, kSelectorHeight), Qt::AlignCenter,
               monthTitle(calendarController_->currentMonth()));
    p.drawText(QRectF(left + 40 + titleWidth + 16, 0, titleWidth, kSelectorHeight), Qt::AlignCenter,
               monthTitle(calendarController_->nextMonth()));
    paintMonth(p, 0);
    p.fillRect(QRectF(left + kMonthWidth, kSelectorHeight + 20, 1, height() - kSelectorHeight - 20),
               framework::inkColor(QColor(0, 0, 0, 31)));
    paintMonth(p, 1);
    Q_UNUSED(theme);
}

void DateRangePickerWidget::paintPresets(QPainter& p) const {
    const auto current = controller_->dateRange();
    p.setFont(sized(font(), 14));
    for (int i = 0; i < options_.presets.size(); ++i) {
        const QuickDateRange& preset = options_.presets.at(i);
        const double top = 8 + i * kPresetRowHeight;
        const bool marked = current && preset.dateRange == *current;
        if (marked) {
            p.setPen(Qt::NoPen);
            p.setBrush(framework::currentTheme().colorScheme.primary);
            p.drawPath(roundedBox(QRectF(0, top + (kPresetRowHeight - 20) / 2.0, 4, 20), 0, 2));
        }
        p.setPen(framework::inkColor(QColor(Qt::black)));
        p.drawText(QRectF(12, top, kPresetWidth - 12, kPresetRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   preset.label);
    }
}

void DateRangePickerWidget::paintMonth(QPainter& p, int which) const {
    const QRectF grid = monthGrid(which);
    const QDateTime month =
        which == 0 ? calendarController_->currentMonth() : calendarController_->nextMonth();
    // Day names.
    p.setFont(sized(font(), 10));
    p.setPen(framework::inkColor(QColor(0, 0, 0, 115)));
    const double namesTop = kSelectorHeight + 20;
    for (int i = 0; i < 7; ++i) {
        p.drawText(QRectF(grid.left() + i * kTile, namesTop, kTile, kDayNamesHeight), Qt::AlignCenter,
                   defaultWeekDays().at(i));
    }
    const QList<DayModel> days = controller_->retrieveDatesForMonth(month);
    const int delta = RangePickerController::retrieveDeltaForMonth(month);
    for (int i = 0; i < days.size(); ++i) {
        const DayModel& day = days.at(i);
        const int index = delta + i;
        const QRectF tile(grid.left() + (index % 7) * kTile, grid.top() + (index / 7) * kTile, kTile, kTile);
        if (day.isInRange) {
            p.setPen(Qt::NoPen);
            p.setBrush(kBand);
            p.drawPath(roundedBox(tile, day.isStart ? kRadius : 0, day.isEnd ? kRadius : 0));
        }
        if (day.isEndpoint) {
            p.setPen(Qt::NoPen);
            p.setBrush(kEndpointFill);
            p.drawPath(roundedBox(tile, day.isEnd && day.isInRange ? 0 : kRadius,
                                  day.isStart && day.isInRange ? 0 : kRadius));
        }
        QColor text = framework::inkColor(QColor(Qt::black));
        if (day.isInRange) {
            text = kInRangeText;
        }
        if (day.isEndpoint) {
            text = Qt::white;
        }
        if (!day.isSelectable) {
            text = kDisabledText;
        }
        p.setFont(sized(font(), 12, day.isToday ? 700 : 400));
        p.setPen(text);
        p.drawText(tile, Qt::AlignCenter, QString::number(day.date.date().day()));
    }
}

}  // namespace qd::widgets
