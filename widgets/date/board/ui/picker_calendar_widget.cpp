#include "widgets/date/board/ui/picker_calendar_widget.h"

#include "framework/ui/theme/text_style.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "widgets/date/board/board_date_time_sheet.h"
#include "widgets/date/board/ui/parts/board_date_time_header.h"
#include "widgets/date/board/ui/parts/item_widget.h"
#include "widgets/date/board/ui/parts/single_calendar_widget.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::widgets {

namespace {

QColor withAlpha(QColor c, double opacity) {
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

const framework::ThemeData& theme() {
    return framework::currentTheme();
}

void setOpacity(QWidget* widget, double opacity) {
    if (widget == nullptr) {
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect != nullptr) {
            widget->setGraphicsEffect(nullptr);
        }
        return;
    }
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

}  // namespace

CustomIconButton::CustomIconButton(const QString& iconName, QWidget* parent)
    : QAbstractButton(parent), iconName_(iconName) {
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
}

void CustomIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(BoardDateTimeOptions::foregroundColor(theme()));
    p.drawRoundedRect(rect(), 12, 12);
    const QPixmap icon =
        framework::tintedIcon(framework::materialIconPath(iconName_), QSize(20, 20),
                              withAlpha(BoardDateTimeOptions::textColor(theme()), 0.6), devicePixelRatioF());
    p.drawPixmap(QPointF((width() - 20) / 2.0, (height() - 20) / 2.0), icon);
}

DuringCalendarWidget::DuringCalendarWidget(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("duringCalendar"));
}

void DuringCalendarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BoardDateTimeOptions::foregroundColor(theme()));
    p.setOpacity(0.6);
    const QColor text = BoardDateTimeOptions::textColor(theme());
    const QPixmap icon =
        framework::tintedIcon(framework::materialIconPath(QStringLiteral("keyboard_hide_rounded")),
                              QSize(56, 56), text, devicePixelRatioF());
    framework::TextStyle style = theme().textTheme.bodyMedium;
    p.setFont(style.applyTo(font()));
    const int textHeight = QFontMetrics(p.font()).height();
    const int top = (height() - (56 + 16 + textHeight)) / 2;
    p.drawPixmap(QPointF((width() - 56) / 2.0, top), icon);
    p.setPen(text);
    p.drawText(QRect(0, top + 56 + 16, width(), textHeight), Qt::AlignCenter,
               QStringLiteral("Close Keyboard"));
}

void DuringCalendarWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void DuringCalendarWidget::mouseReleaseEvent(QMouseEvent*) {
    if (onTap_) {
        onTap_();
    }
}

PickerCalendarWidget::PickerCalendarWidget(PickerCalendarArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)) {}

SingleCalendarWidget* PickerCalendarWidget::calendarView() const {
    return calendar_;
}

double PickerCalendarWidget::keyboardMenuHeight() const {
    return (1.0 - args_.state->keyboardHeightRatio()) * kKeyboardMenuFullHeight;
}

QWidget* PickerCalendarWidget::picker(bool isWide, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("pickerRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    wheels_.clear();
    BoardDateTimeContentState* state = args_.state;
    for (const auto& option : state->itemOptions()) {
        BoardPickerItemOption* raw = option.get();
        auto* wheel = new ItemWidget(
            option, [state, raw](int index) { state->onChangeByPicker(*raw, index); },
            [state] { return state->keyboardHeightRatio() < 0.5; }, isWide, state->clock(), row);
        layout->addWidget(wheel, option->type() == DateType::year ? 2 : 1);
        wheels_.push_back(wheel);
    }
    return row;
}

SingleCalendarWidget* PickerCalendarWidget::calendar(bool panelFill, bool isWide, QWidget* parent) {
    BoardDateTimeContentState* state = args_.state;
    calendar_ = new SingleCalendarWidget(
        isWide, panelFill, state->dateState(), [state](const QDateTime& d) { state->changeDate(d); }, parent);
    return calendar_;
}

QWidget* PickerCalendarWidget::keyboardMenu(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("keyboardMenu"));
    bar->setAutoFillBackground(false);
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(
        QStringLiteral("#keyboardMenu { background: %1; }")
            .arg(framework::cssColor(withAlpha(BoardDateTimeOptions::foregroundColor(theme()), 0.9))));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(0);
    auto* back = new CustomIconButton(QStringLiteral("arrow_back_rounded"), bar);
    auto* forward = new CustomIconButton(QStringLiteral("arrow_forward_rounded"), bar);
    auto* hide = new CustomIconButton(QStringLiteral("keyboard_hide_rounded"), bar);
    back->setObjectName(QStringLiteral("keyboardBack"));
    forward->setObjectName(QStringLiteral("keyboardForward"));
    hide->setObjectName(QStringLiteral("keyboardHide"));
    connect(back, &QAbstractButton::clicked, this, [this] { moveFocus(false); });
    connect(forward, &QAbstractButton::clicked, this, [this] { moveFocus(true); });
    BoardDateTimeContentState* state = args_.state;
    connect(hide, &QAbstractButton::clicked, this, [state] { state->closeKeyboard(); });
    row->addWidget(back);
    row->addSpacing(8);
    row->addWidget(forward);
    row->addStretch(1);
    row->addWidget(hide);
    keyboardMenu_ = bar;
    return bar;
}

void PickerCalendarWidget::moveFocus(bool forward) {
    const auto& options = args_.state->itemOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        PickerItemView* view = options[i]->view();
        if (view == nullptr || !view->fieldHasFocus()) {
            continue;
        }
        if (forward && i + 1 < options.size() && options[i + 1]->view() != nullptr) {
            options[i + 1]->view()->focusField();
        } else if (!forward && i > 0 && options[i - 1]->view() != nullptr) {
            options[i - 1]->view()->focusField();
        }
        return;
    }
}

PickerCalendarWideWidget::PickerCalendarWideWidget(PickerCalendarArgs args, QWidget* parent)
    : PickerCalendarWidget(std::move(args), parent) {
    setObjectName(QStringLiteral("pickerCalendarWide"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(40, 8, 40, 8);
    row->setSpacing(0);
    if (args_.state->pickerType() != DateTimePickerType::time) {
        panel_ = new QWidget(this);
        panel_->setObjectName(QStringLiteral("calendarPanel"));
        panel_->setFixedWidth(400 + 32);
        auto* panelLayout = new QVBoxLayout(panel_);
        panelLayout->setContentsMargins(16 + 24, 20 + 8, 16 + 24, 20 + 8);
        panelLayout->addWidget(calendar(true, true, panel_));
        overlay_ = new DuringCalendarWidget([this] { args_.state->closeKeyboard(); }, panel_);
        row->addWidget(panel_);
        row->addSpacing(16);
    }
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = args_.headerBuilder(true, this);
    header_->setFixedHeight(20 + 64);
    column->addWidget(header_);
    column->addWidget(picker(true, this), 1);
    row->addLayout(column, 1);
    relayout();
}

int PickerCalendarWideWidget::preferredHeight() const {
    const int base = args_.state->pickerType() == DateTimePickerType::time ? 240 : 304;
    return int(base + args_.state->keyboardHeightRatio() * 172);
}

void PickerCalendarWideWidget::relayout() {
    setFixedHeight(preferredHeight());
    if (overlay_ != nullptr) {
        overlay_->setVisible(args_.state->keyboardHeightRatio() < 0.5);
    }
}

void PickerCalendarWideWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (overlay_ != nullptr && panel_ != nullptr) {
        overlay_->setGeometry(panel_->rect().adjusted(16 + 24, 20 + 8, -16 - 24, -20 - 8));
        overlay_->raise();
    }
}

void PickerCalendarWideWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(sheetPath(QRectF(rect())), BoardDateTimeOptions::backgroundColor(theme()));
    if (panel_ != nullptr) {
        const QRect box = panel_->geometry().adjusted(16, 20, -16, -20);
        p.setPen(Qt::NoPen);
        p.setBrush(BoardDateTimeOptions::foregroundColor(theme()));
        p.drawRoundedRect(box, 12, 12);
    }
}

PickerCalendarStandardWidget::PickerCalendarStandardWidget(PickerCalendarArgs args, QWidget* parent)
    : PickerCalendarWidget(std::move(args), parent) {
    setObjectName(QStringLiteral("pickerCalendarStandard"));
    header_ = args_.headerBuilder(false, this);
    header_->setFixedHeight(20 + 52);
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("switchingArea"));
    picker_ = picker(false, area_);
    keyboardMenu(this);
    relayout();
}

int PickerCalendarStandardWidget::preferredHeight() const {
    return int(progress_ * 220 + 200 + keyboardMenuHeight() + args_.state->keyboardHeightRatio() * 172);
}

void PickerCalendarStandardWidget::setCalendarProgress(double progress) {
    progress_ = progress;
    header_->setCalendarProgress(progress);
    if (progress_ > 0 && calendar_ == nullptr) {
        calendar(false, false, area_)->show();
    } else if (progress_ <= 0 && calendar_ != nullptr) {
        delete calendar_;
    }
    if (progress_ < 1 && picker_ == nullptr) {
        picker_ = picker(false, area_);
        picker_->show();
    } else if (progress_ >= 1 && picker_ != nullptr) {
        delete picker_;
        wheels_.clear();
    }
    setOpacity(calendar_, progress_);
    setOpacity(picker_, 1 - progress_);
    relayout();
}

void PickerCalendarStandardWidget::relayout() {
    setFixedHeight(preferredHeight());
    placeChildren();
}

void PickerCalendarStandardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void PickerCalendarStandardWidget::placeChildren() {
    const int bar = int(keyboardMenuHeight());
    keyboardMenu_->setGeometry(0, height() - bar, width(), bar);
    keyboardMenu_->setVisible(bar > 0);
    header_->setGeometry(8, 0, width() - 16, header_->height());
    area_->setGeometry(8, header_->height(), width() - 16, height() - header_->height() - bar);
    const QRect inner = area_->rect();
    if (calendar_ != nullptr) {
        calendar_->setGeometry(inner);
    }
    if (picker_ != nullptr) {
        picker_->setGeometry(inner.adjusted(0, 0, 0, 0).intersected(QRect(0, 0, inner.width(), 300)));
    }
}

void PickerCalendarStandardWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(sheetPath(QRectF(rect())), BoardDateTimeOptions::backgroundColor(theme()));
}

}  // namespace qd::widgets
