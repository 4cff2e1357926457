#include "widgets/date/date_range_widget.h"

#include "framework/core/application.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "widgets/controller/date_range_controller.h"
#include "widgets/date/date_range_field.h"
#include "widgets/date/picker/date_range_picker_widget.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QToolButton>

namespace qd::widgets {

namespace {

Q_LOGGING_CATEGORY(lcRange, "quillondesk.widgets.date")

QToolButton* arrowButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(25, 25));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

DateRangeWidget::DateRangeWidget(DateRangeController& controller, int maxDays, framework::Clock& clock,
                                 QPoint delta, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      maxDays_(maxDays),
      clock_(clock),
      delta_(delta),
      shown_(controller.dateRange()),
      pending_(controller.dateRange()) {
    setObjectName(QStringLiteral("dateRangeWidget"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    back_ = arrowButton(this);
    forward_ = arrowButton(this);
    paintArrows();
    back_->setObjectName(QStringLiteral("rangeStepBack"));
    forward_->setObjectName(QStringLiteral("rangeStepForward"));
    connect(back_, &QToolButton::clicked, this, [this] {
        if (controller_ != nullptr) {
            controller_->changeDateRange(false);
        }
    });
    connect(forward_, &QToolButton::clicked, this, [this] {
        if (controller_ != nullptr) {
            controller_->changeDateRange(true);
        }
    });
    RangeFieldDecoration decoration{QStringLiteral("请选择日期范围"),
                                    framework::paperColor(QColor(255, 255, 255, 51)), 4};
    field_ = new DateRangeField(
        [this](QWidget* context, const RangeReport&) { return datePickerBuilder(context); }, decoration,
        shown_, [](const std::optional<DateRange>&) {},
        [this](QWidget* context, RangePickerBuilder builder) {
            return showDateRangePickerDialogOnWidget(context, std::move(builder));
        },
        this);
    field_->setFixedWidth(320);
    row->addWidget(back_);
    row->addWidget(field_);
    row->addWidget(forward_);
    row->addStretch(1);
    connect(controller_, &DateRangeController::changed, this, &DateRangeWidget::changeData);
}

void DateRangeWidget::paintArrows() {
    const auto& theme = framework::currentTheme();
    const QColor colour = theme.textTheme.bodyLarge.color.isValid() ? theme.textTheme.bodyLarge.color
                                                                    : theme.colorScheme.onSurface;
    back_->setIcon(framework::svgIcon(framework::materialIconPath(QStringLiteral("chevron_left")), colour));
    forward_->setIcon(
        framework::svgIcon(framework::materialIconPath(QStringLiteral("chevron_right")), colour));
}

void DateRangeWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        paintArrows();
    }
    QWidget::changeEvent(event);
}

void DateRangeWidget::changeData() {
    if (controller_ == nullptr) {
        return;
    }
    shown_ = controller_->dateRange();
    pending_ = controller_->dateRange();
    field_->setSelectedRange(shown_);
}

QWidget* DateRangeWidget::datePickerBuilder(QWidget* dialogContext) {
    DateRangePickerWidget::Options options;
    options.initialRange = controller_ != nullptr ? controller_->dateRange() : shown_.value_or(DateRange());
    options.minDays = 3;
    options.maxDays = maxDays_;
    QPointer<DateRangeWidget> self(this);
    options.onRangeChanged = [self](const std::optional<DateRange>& range) {
        if (self != nullptr && range) {
            self->pending_ = range;
        }
    };
    return new DateRangePickerWidget(std::move(options), clock_, dialogContext);
}

void DateRangeWidget::onConfirm() {
    qCDebug(lcRange).noquote() << "日期变化: " + (pending_ ? pending_->toString() : QStringLiteral("null"));
    if (!pending_) {
        framework::Application::toast(QStringLiteral("请选择日期范围"));
        return;
    }
    if (controller_ != nullptr) {
        controller_->setDate(pending_->start, pending_->end);
    }
}

QCoro::Task<std::optional<DateRange>> DateRangeWidget::showDateRangePickerDialogOnWidget(
    QWidget* widgetContext, RangePickerBuilder pickerBuilder) {
    const QPoint anchor = widgetContext->mapToGlobal(QPoint(0, 0)) + delta_;
    QPointer<DateRangeWidget> self(this);
    RangeFooterBuilder footer = [self](const std::optional<DateRange>&) -> QWidget* {
        return new CustomDateRangePickerDialogFooter(
            QStringLiteral("取消"), QStringLiteral("确认"),
            [self] {
                if (self != nullptr) {
                    self->onConfirm();
                }
            },
            [self] {
                if (self != nullptr) {
                    self->pending_ = self->shown_;
                }
            });
    };
    co_return co_await showDateRangePickerDialog(widgetContext, std::move(pickerBuilder), std::move(footer),
                                                 QColor(Qt::transparent), anchor);
}

}  // namespace qd::widgets
