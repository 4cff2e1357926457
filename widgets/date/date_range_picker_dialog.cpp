#include "widgets/date/date_range_picker_dialog.h"

#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/box/box_style.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qd::widgets {

namespace {

constexpr int kShadowRoom = 6;  // blur 4 + spread 2 around the card

QPushButton* textButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setProperty("buttonStyle", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    return button;
}

void closeOverlay(QWidget* within, const QVariant& value) {
    if (auto* overlay = framework::ModalOverlay::of(within)) {
        overlay->close(value);
    }
}

}  // namespace

DateRangePickerDialog::DateRangePickerDialog(const RangePickerBuilder& pickerBuilder,
                                             RangeFooterBuilder footerBuilder, QWidget* parent)
    : QWidget(parent), footerBuilder_(std::move(footerBuilder)), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("dateRangePickerDialog"));
    column_->setContentsMargins(kShadowRoom + 8, kShadowRoom + 8, kShadowRoom + 8, kShadowRoom + 4);
    column_->setSpacing(0);
    column_->setSizeConstraint(QLayout::SetFixedSize);
    picker_ = pickerBuilder(this, [this](const std::optional<DateRange>& range) {
        selectedDateRange_ = range;
        rebuildFooter();
    });
    picker_->setParent(this);
    column_->addWidget(picker_, 0, Qt::AlignRight);
    auto* rule = new QWidget(this);
    rule->setObjectName(QStringLiteral("dialogRule"));
    rule->setFixedHeight(2);
    rule->setAttribute(Qt::WA_StyledBackground, true);
    rule->setStyleSheet(QStringLiteral("#dialogRule { background: rgba(158, 158, 158, 51); }"));
    column_->addWidget(rule);
    rebuildFooter();
}

void DateRangePickerDialog::rebuildFooter() {
    if (footer_ != nullptr) {
        column_->removeWidget(footer_);
        footer_->deleteLater();
    }
    footer_ = footerBuilder_ ? footerBuilder_(selectedDateRange_)
                             : new DateRangePickerDialogFooter(selectedDateRange_);
    footer_->setParent(this);
    column_->addWidget(footer_, 0, Qt::AlignRight);
    footer_->show();
}

void DateRangePickerDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    framework::BoxDecoration card;
    card.fill = framework::paperColor(Qt::white);
    card.radii = framework::CornerRadii::all(8);
    card.shadows = {framework::BoxShadow{QColor(0, 0, 0, 51), QPointF(0, 2), 4, 2}};
    framework::paintBox(p, QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom),
                        card);
}

DateRangePickerDialogFooter::DateRangePickerDialogFooter(std::optional<DateRange> selectedDateRange,
                                                         const QString& cancelText,
                                                         const QString& confirmText, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    auto* cancel = textButton(cancelText, this);
    auto* confirm = textButton(confirmText, this);
    row->addWidget(cancel);
    row->addWidget(confirm);
    connect(cancel, &QPushButton::clicked, this, [this] { closeOverlay(this, QVariant()); });
    connect(confirm, &QPushButton::clicked, this, [this, selectedDateRange] {
        closeOverlay(this, selectedDateRange ? QVariant::fromValue(*selectedDateRange) : QVariant());
    });
}

CustomDateRangePickerDialogFooter::CustomDateRangePickerDialogFooter(const QString& cancelText,
                                                                     const QString& confirmText,
                                                                     std::function<void()> onConfirm,
                                                                     std::function<void()> onCancel,
                                                                     QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    auto* cancel = textButton(cancelText, this);
    auto* confirm = textButton(confirmText, this);
    cancel->setObjectName(QStringLiteral("rangeCancel"));
    confirm->setObjectName(QStringLiteral("rangeConfirm"));
    row->addWidget(cancel);
    row->addWidget(confirm);
    connect(cancel, &QPushButton::clicked, this, [this, onCancel = std::move(onCancel)] {
        if (onCancel) {
            onCancel();
        }
        closeOverlay(this, QVariant());
    });
    connect(confirm, &QPushButton::clicked, this, [this, onConfirm = std::move(onConfirm)] {
        if (onConfirm) {
            onConfirm();
        }
        closeOverlay(this, QVariant());
    });
}

QCoro::Task<std::optional<DateRange>> showDateRangePickerDialog(QWidget* context,
                                                                RangePickerBuilder pickerBuilder,
                                                                RangeFooterBuilder footerBuilder,
                                                                QColor barrierColor, QPoint offset) {
    auto* dialog = new DateRangePickerDialog(pickerBuilder, std::move(footerBuilder));
    framework::ModalOverlayOptions options;
    options.barrierColor = barrierColor;
    options.placement = [offset](const QRect& area, QWidget* d) {
        const QSize size = d->sizeHint();
        QWidget* overlay = d->parentWidget();
        if (overlay != nullptr) {
            overlay->setAccessibleName(QStringLiteral("DateRangePickerDialogBarrier"));
        }
        const QPoint local = overlay != nullptr ? overlay->mapFromGlobal(offset) : offset;
        // The card's own corner sits at the offset; keep it inside the window.
        QPoint topLeft = local - QPoint(kShadowRoom, kShadowRoom);
        topLeft.setX(
            std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        topLeft.setY(
            std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
        return QRect(topLeft, size);
    };
    const QVariant value = co_await framework::ModalOverlay::open(context, dialog, true, std::move(options));
    if (!value.isValid() || !value.canConvert<DateRange>()) {
        co_return std::nullopt;
    }
    co_return value.value<DateRange>();
}

}  // namespace qd::widgets
