#include "widgets/date/board/ui/single_board_date_time_content.h"

#include "widgets/date/board/ui/parts/board_date_time_header.h"
#include "widgets/date/board/ui/picker_calendar_widget.h"

#include <QApplication>
#include <QVariantAnimation>

namespace qd::widgets {

SingleBoardDateTimeContent::SingleBoardDateTimeContent(DateTimePickerType type, const QDateTime& initialDate,
                                                       framework::Clock& clock,
                                                       BoardDateTimeContentState::Callbacks callbacks,
                                                       QWidget* parent)
    : QWidget(parent),
      state_(new BoardDateTimeContentState(type, initialDate, clock, std::move(callbacks), this)),
      calendarAnimation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("boardDateTimeContent"));
    calendarAnimation_->setDuration(kCalendarToggleMs);
    calendarAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
    calendarAnimation_->setStartValue(0.0);
    calendarAnimation_->setEndValue(1.0);
    connect(calendarAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setCalendarProgress(v.toDouble()); });
    buildLayout(false);
}

PickerCalendarWidget* SingleBoardDateTimeContent::layoutView() const {
    return layout_;
}

void SingleBoardDateTimeContent::buildLayout(bool wide) {
    wide_ = wide;
    delete layout_;
    PickerCalendarArgs args;
    args.state = state_;
    args.headerBuilder = [this](bool isWide, QWidget* parent) {
        BoardDateTimeHeader::Actions actions;
        actions.onCalendar = [this] { toggleCalendar(); };
        actions.onChangeDate = [this](const QDateTime& d) { state_->changeDate(d); };
        actions.onChangeTime = [this](const QDateTime& d) { state_->changeTime(d); };
        actions.onClose = [this] { close(); };
        return new BoardDateTimeHeader(isWide, state_->dateState(), state_->pickerType(), state_->clock(),
                                       std::move(actions), parent);
    };
    if (wide) {
        layout_ = new PickerCalendarWideWidget(std::move(args), this);
    } else {
        auto* standard = new PickerCalendarStandardWidget(std::move(args), this);
        layout_ = standard;
        if (calendarProgress_ > 0) {
            standard->setCalendarProgress(calendarProgress_);
        }
    }
    layout_->setGeometry(0, 0, width(), preferredHeight());
    layout_->show();
    emit preferredHeightChanged();
}

int SingleBoardDateTimeContent::preferredHeight() const {
    if (auto* wide = qobject_cast<PickerCalendarWideWidget*>(layout_.data())) {
        return wide->preferredHeight();
    }
    if (auto* standard = qobject_cast<PickerCalendarStandardWidget*>(layout_.data())) {
        return standard->preferredHeight();
    }
    return 372;
}

QSize SingleBoardDateTimeContent::sizeHint() const {
    return QSize(600, preferredHeight());
}

void SingleBoardDateTimeContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = BoardDateTimeContentState::isWide(width());
    if (wide != wide_) {
        buildLayout(wide);
    }
    if (layout_ != nullptr) {
        layout_->setGeometry(0, 0, width(), preferredHeight());
    }
}

void SingleBoardDateTimeContent::toggleCalendar() {
    if (calendarAnimation_->state() == QAbstractAnimation::Running) {
        return;
    }
    if (calendarProgress_ <= 0) {
        state_->closeKeyboard();
        calendarAnimation_->setDirection(QAbstractAnimation::Forward);
        calendarAnimation_->start();
    } else if (calendarProgress_ >= 1) {
        calendarAnimation_->setDirection(QAbstractAnimation::Backward);
        calendarAnimation_->start();
    }
}

void SingleBoardDateTimeContent::setCalendarProgress(double progress) {
    calendarProgress_ = progress;
    if (auto* standard = qobject_cast<PickerCalendarStandardWidget*>(layout_.data())) {
        standard->setCalendarProgress(progress);
        layout_->setGeometry(0, 0, width(), preferredHeight());
        emit preferredHeightChanged();
    }
}

void SingleBoardDateTimeContent::setKeyboardHeight(double height) {
    state_->setKeyboardHeight(height);
    if (layout_ != nullptr) {
        layout_->relayout();
        layout_->setGeometry(0, 0, width(), preferredHeight());
    }
    emit preferredHeightChanged();
}

void SingleBoardDateTimeContent::close() {
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && isAncestorOf(focus)) {
        focus->clearFocus();
    }
    state_->close();
}

}  // namespace qd::widgets
