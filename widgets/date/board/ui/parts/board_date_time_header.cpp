#include "widgets/date/board/ui/parts/board_date_time_header.h"

#include "framework/core/clock.h"
#include "framework/ui/theme/text_style.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "widgets/date/board/ui/board_date_time_content_state.h"
#include "widgets/date/board/utils/date_time_util.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <numbers>

namespace qd::widgets {

namespace {

QColor withAlpha(QColor c, double opacity) {
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

}  // namespace

HeaderTextButton::HeaderTextButton(const QString& label, bool wide, QWidget* parent)
    : QAbstractButton(parent), wide_(wide) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void HeaderTextButton::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

QSize HeaderTextButton::sizeHint() const {
    framework::TextStyle style = framework::currentTheme().textTheme.bodySmall;
    const QFontMetrics metrics(style.applyTo(font()));
    return QSize(metrics.horizontalAdvance(text()) + 2 * (wide_ ? 24 : 12), 32);
}

void HeaderTextButton::paintEvent(QPaintEvent*) {
    const auto& theme = framework::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(selected_ ? BoardDateTimeOptions::activeColor(theme)
                         : withAlpha(BoardDateTimeOptions::backgroundColor(theme), 0.8));
    const QRectF box = QRectF(rect()).adjusted(0, (height() - 32) / 2.0, 0, -(height() - 32) / 2.0);
    p.drawRoundedRect(box, 4, 4);
    framework::TextStyle style = theme.textTheme.bodySmall;
    p.setFont(style.applyTo(font()));
    p.setPen(selected_ ? BoardDateTimeOptions::activeTextColor(theme)
                       : withAlpha(BoardDateTimeOptions::textColor(theme), 0.9));
    p.drawText(box, Qt::AlignCenter, text());
}

CalendarToggleButton::CalendarToggleButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setObjectName(QStringLiteral("calendarToggle"));
}

void CalendarToggleButton::setProgress(double progress) {
    progress_ = progress;
    update();
}

void CalendarToggleButton::paintEvent(QPaintEvent*) {
    const auto& theme = framework::currentTheme();
    const QString name =
        showsDayIcon() ? QStringLiteral("view_day_rounded") : QStringLiteral("calendar_month_rounded");
    const QPixmap icon =
        framework::tintedIcon(framework::materialIconPath(name), QSize(20, 20),
                              withAlpha(BoardDateTimeOptions::textColor(theme), 0.6), devicePixelRatioF());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(progress_ * 720.0);
    p.drawPixmap(QPointF(-10, -10), icon);
}

BoardDateTimeHeader::BoardDateTimeHeader(bool isWide, DateTimeNotifier& dateState,
                                         DateTimePickerType pickerType, framework::Clock& clock,
                                         Actions actions, QWidget* parent)
    : QWidget(parent), isWide_(isWide), pickerType_(pickerType), clock_(clock), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("boardDateTimeHeader"));
    const auto& languages = BoardDateTimeOptions::standard().languages;
    const QDateTime& min = DateTimeUtil::defaultMinDate();
    const QDateTime& max = DateTimeUtil::defaultMaxDate();
    const QDateTime now = clock_.now();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 20 + 6, 8 + 8, 6);  // the bar's outer margin plus a little inner room
    row->setSpacing(0);
    if (pickerType_ == DateTimePickerType::time) {
        if (isWithinRange(now, min, max)) {
            row->addSpacing(24);
            now_ = new HeaderTextButton(languages.nowLabel, isWide_, this);
            connect(now_, &QAbstractButton::clicked, this, [this] { actions_.onChangeTime(clock_.now()); });
            row->addWidget(now_);
        }
    } else {
        if (isWide_) {
            row->addSpacing(24);
        } else {
            row->addSpacing(4);
            calendar_ = new CalendarToggleButton(this);
            connect(calendar_, &QAbstractButton::clicked, this, [this] {
                if (actions_.onCalendar) {
                    actions_.onCalendar();
                }
            });
            row->addWidget(calendar_);
        }
        if (isWithinRange(now, min, max)) {
            today_ = new HeaderTextButton(languages.todayLabel, isWide_, this);
            connect(today_, &QAbstractButton::clicked, this, [this] { actions_.onChangeDate(clock_.now()); });
            row->addWidget(today_);
        }
        if (isWithinRange(addDay(now, 1), min, max)) {
            row->addSpacing(isWide_ ? 20 : 12);
            tomorrow_ = new HeaderTextButton(languages.tomorrowLabel, isWide_, this);
            connect(tomorrow_, &QAbstractButton::clicked, this,
                    [this] { actions_.onChangeDate(addDayWithTime(clock_.now())); });
            row->addWidget(tomorrow_);
        }
    }
    row->addStretch(1);
    confirm_ = new QPushButton(languages.confirmLabel, this);
    confirm_->setObjectName(QStringLiteral("boardConfirm"));
    confirm_->setCursor(Qt::PointingHandCursor);
    const auto& theme = framework::currentTheme();
    confirm_->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: %2; font-weight: 700; border: none; border-radius: 16px;"
            " padding: 6px 18px; } QPushButton:hover { background: %3; }")
            .arg(framework::cssColor(theme.elevatedButton.background.isValid()
                                         ? theme.elevatedButton.background
                                         : theme.colorScheme.surface),
                 framework::cssColor(framework::Palette::blue()),
                 framework::cssColor(BoardDateTimeOptions::backgroundColor(theme))));
    connect(confirm_, &QPushButton::clicked, this, [this] { actions_.onClose(); });
    row->addWidget(confirm_);
    row->addSpacing(4);

    setup(dateState);
}

void BoardDateTimeHeader::setup(DateTimeNotifier& dateState, bool rebuild) {
    if (dateState_ != nullptr) {
        disconnect(dateState_, nullptr, this, nullptr);
    }
    dateState_ = &dateState;
    connect(dateState_, &DateTimeNotifier::valueChanged, this, &BoardDateTimeHeader::changeListener);
    if (rebuild) {
        changeListener();
    } else {
        judgeDay();
        changeListener();
    }
}

void BoardDateTimeHeader::judgeDay() {
    if (dateState_ == nullptr) {
        return;
    }
    const QDateTime now = clock_.now();
    isToday_ = compareDate(dateState_->value(), now);
    isTomorrow_ = compareDate(dateState_->value(), addDay(now, 1));
}

void BoardDateTimeHeader::changeListener() {
    judgeDay();
    if (today_ != nullptr) {
        today_->setSelected(isToday_);
    }
    if (tomorrow_ != nullptr) {
        tomorrow_->setSelected(isTomorrow_);
    }
    update();
}

void BoardDateTimeHeader::setCalendarProgress(double progress) {
    if (calendar_ != nullptr) {
        calendar_->setProgress(progress);
    }
}

QSize BoardDateTimeHeader::sizeHint() const {
    return QSize(360, 20 + (isWide_ ? 64 : 52));
}

void BoardDateTimeHeader::paintEvent(QPaintEvent*) {
    const auto& theme = framework::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(BoardDateTimeOptions::foregroundColor(theme), 0.99));
    p.drawRoundedRect(QRectF(8, 20, width() - 16, height() - 20), 12, 12);
}

}  // namespace qd::widgets
