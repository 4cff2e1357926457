#include "widgets/date/board/board_date_time_sheet.h"

#include "framework/core/clock.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "widgets/date/board/ui/single_board_date_time_content.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

namespace qd::widgets {

QPainterPath sheetPath(const QRectF& r) {
    constexpr double kCornerRadius = 24;
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + kCornerRadius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * kCornerRadius, 2 * kCornerRadius), 180, -90);
    path.lineTo(r.right() - kCornerRadius, r.top());
    path.arcTo(QRectF(r.right() - 2 * kCornerRadius, r.top(), 2 * kCornerRadius, 2 * kCornerRadius), 90, -90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

BoardDateTimeSheet::BoardDateTimeSheet(DateTimePickerType type, const std::optional<QDateTime>& initialDate,
                                       framework::Clock& clock, bool enableDrag, QWidget* parent)
    : QWidget(parent),
      date_(initialDate.value_or(clock.now())),
      enableDrag_(enableDrag),
      content_(nullptr),
      slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("boardDateTimeSheet"));
    BoardDateTimeContentState::Callbacks callbacks;
    callbacks.onValueChanged = [this](const QDateTime& d) { date_ = d; };
    callbacks.onResult = [](const BoardDateTimeCommonResult&) {};
    callbacks.onCloseUnchanged = [this](const QDateTime& d) { date_ = d; };
    callbacks.onCloseSheet = [this] {
        emit closeRequested(date_);
        if (auto* overlay = framework::ModalOverlay::of(this)) {
            overlay->close(date_);
        }
    };
    content_ = new SingleBoardDateTimeContent(type, date_, clock, std::move(callbacks), this);
    connect(content_, &SingleBoardDateTimeContent::preferredHeightChanged, this,
            &BoardDateTimeSheet::replace);

    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setSlide(v.toDouble()); });
}

bool BoardDateTimeSheet::isSliding() const {
    return slide_->state() == QAbstractAnimation::Running;
}

QSize BoardDateTimeSheet::sizeHint() const {
    return QSize(content_->sizeHint().width(), content_->preferredHeight() + int(keyboardInset_));
}

QRect BoardDateTimeSheet::placement(const QRect& area) const {
    const int h = std::min(area.height(), content_->preferredHeight() + int(keyboardInset_));
    return QRect(area.left(), area.bottom() + 1 - h + int(slideOffset_), area.width(), h);
}

void BoardDateTimeSheet::setKeyboardInset(double inset) {
    keyboardInset_ = inset;
    content_->setKeyboardHeight(inset);
    replace();
}

void BoardDateTimeSheet::replace() {
    if (auto* overlay = framework::ModalOverlay::of(this)) {
        overlay->updatePlacement();
    } else {
        resize(width(), content_->preferredHeight() + int(keyboardInset_));
    }
}

void BoardDateTimeSheet::setSlide(double offset) {
    slideOffset_ = offset;
    replace();
}

void BoardDateTimeSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (framework::ModalOverlay::of(this) != nullptr && slide_->state() != QAbstractAnimation::Running &&
        !property("risen").toBool()) {
        setProperty("risen", true);
        slide_->setDuration(kRiseMs);
        // From below the window's bottom edge, whichever layout the first resize picks.
        const QWidget* area = parentWidget();
        slide_->setStartValue(double(area != nullptr ? area->height() : content_->preferredHeight()));
        slide_->setEndValue(0.0);
        slide_->start();
    }
}

void BoardDateTimeSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    content_->setGeometry(0, 0, width(), height() - int(keyboardInset_));
}

void BoardDateTimeSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(sheetPath(rect()), BoardDateTimeOptions::backgroundColor(framework::currentTheme()));
}

void BoardDateTimeSheet::mousePressEvent(QMouseEvent* event) {
    if (enableDrag_ && event->button() == Qt::LeftButton) {
        dragging_ = true;
        pressY_ = event->globalPosition().y();
        slide_->stop();
    }
    event->accept();
}

void BoardDateTimeSheet::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        setSlide(std::max(0.0, event->globalPosition().y() - pressY_));
    }
    event->accept();
}

void BoardDateTimeSheet::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    event->accept();
    if (slideOffset_ > height() / 3.0) {
        if (auto* overlay = framework::ModalOverlay::of(this)) {
            overlay->dismiss();
            return;
        }
    }
    slide_->setDuration(200);
    slide_->setStartValue(slideOffset_);
    slide_->setEndValue(0.0);
    slide_->start();
}

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePicker(QWidget* context, DateTimePickerType type,
                                                              std::optional<QDateTime> initialDate,
                                                              BoardSheetSettings settings) {
    framework::Clock& clock = settings.clock != nullptr ? *settings.clock : framework::Clock::system();
    auto* sheet = new BoardDateTimeSheet(type, initialDate, clock, settings.enableDrag);
    QPointer<BoardDateTimeSheet> guard(sheet);
    framework::ModalOverlayOptions options;
    options.placement = [guard](const QRect& area, QWidget*) {
        return guard != nullptr ? guard->placement(area) : QRect();
    };
    const QVariant value =
        co_await framework::ModalOverlay::open(context, sheet, settings.isDismissible, options);
    if (!value.isValid()) {
        co_return std::nullopt;
    }
    co_return value.toDateTime();
}

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForDate(QWidget* context, QDateTime initialDate,
                                                                     BoardSheetSettings settings) {
    co_return co_await showBoardDateTimePicker(context, DateTimePickerType::date, initialDate, settings);
}

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForTime(QWidget* context, QDateTime initialDate,
                                                                     BoardSheetSettings settings) {
    co_return co_await showBoardDateTimePicker(context, DateTimePickerType::time, initialDate, settings);
}

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForDateTime(QWidget* context,
                                                                         BoardSheetSettings settings) {
    co_return co_await showBoardDateTimePicker(context, DateTimePickerType::datetime, std::nullopt, settings);
}

}  // namespace qd::widgets
