#include "widgets/date/date_picker_demo_page.h"

#include "framework/core/clock.h"
#include "framework/core/uncaught_error.h"
#include "widgets/controller/date_range_controller.h"
#include "widgets/date/board/board_date_time_sheet.h"
#include "widgets/date/date_range_field.h"
#include "widgets/date/date_range_widget.h"
#include "widgets/date/picker/date_range_picker_widget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qd::widgets {

namespace {

QWidget* presetPicker(framework::Clock& clock, QWidget* context, const RangeReport& report) {
    const QDateTime now = clock.now();
    DateRangePickerWidget::Options options;
    options.initialRange = DateRange(now.addDays(-7), now);
    options.minDays = 1;
    options.maxDays = 150;
    for (int days : {3, 7, 14, 30}) {
        options.presets << QuickDateRange{DateRange(now.addDays(-days), now),
                                          QStringLiteral("最近 %1 天").arg(days)};
    }
    options.onRangeChanged = report;
    return new DateRangePickerWidget(std::move(options), clock, context);
}

QCoro::Task<std::optional<DateRange>> openAnchored(QWidget* context, RangePickerBuilder builder) {
    const QPoint anchor = context->mapToGlobal(QPoint(0, context->height() + 4));
    co_return co_await showDateRangePickerDialog(context, std::move(builder), nullptr, QColor(0, 0, 0, 40),
                                                 anchor);
}

}  // namespace

DatePickerDemoPage::DatePickerDemoPage(framework::Clock& clock, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      controller_(new DateRangeController(clock, 7, this)),
      result_(new QLabel(this)) {
    setObjectName(QStringLiteral("datePickerDemo"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    const std::pair<const char*, DateTimePickerType> sheets[] = {
        {"选择日期", DateTimePickerType::date},
        {"选择时间", DateTimePickerType::time},
        {"选择日期和时间", DateTimePickerType::datetime},
    };
    auto* buttons = new QHBoxLayout;
    for (const auto& [label, type] : sheets) {
        auto* button = new QPushButton(QString::fromUtf8(label), this);
        const DateTimePickerType kind = type;
        connect(button, &QPushButton::clicked, this,
                [this, kind] { framework::detachTask(pick(this, kind), QStringLiteral("date sheet demo")); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    result_->setObjectName(QStringLiteral("demoResult"));
    column->addWidget(result_);

    // The field shows what its dialog confirmed.
    auto holder = std::make_shared<QPointer<DateRangeField>>();
    auto* field = new DateRangeField(
        [&clock](QWidget* context, RangeReport report) { return presetPicker(clock, context, report); },
        RangeFieldDecoration{QStringLiteral("请选择日期范围"), QColor(0, 0, 0, 60), 4}, std::nullopt,
        [holder](const std::optional<DateRange>& range) {
            if (*holder != nullptr && range) {
                (*holder)->setSelectedRange(range);
            }
        },
        [](QWidget* context, RangePickerBuilder builder) {
            return openAnchored(context, std::move(builder));
        },
        this);
    *holder = field;
    field->setFixedWidth(320);
    column->addWidget(field);
    column->addWidget(new DateRangeWidget(*controller_, 31, clock, QPoint(-60, 60), this));
    column->addStretch(1);
}

QCoro::Task<> DatePickerDemoPage::pick(QPointer<DatePickerDemoPage> page, DateTimePickerType type) {
    if (page == nullptr) {
        co_return;
    }
    BoardSheetSettings settings;
    settings.clock = &page->clock_;
    const QDateTime start = page->clock_.now();
    std::optional<QDateTime> picked;
    switch (type) {
        case DateTimePickerType::date:
            picked = co_await showBoardDateTimePickerForDate(page, start, settings);
            break;
        case DateTimePickerType::time:
            picked = co_await showBoardDateTimePickerForTime(page, start, settings);
            break;
        case DateTimePickerType::datetime:
            picked = co_await showBoardDateTimePickerForDateTime(page, settings);
            break;
    }
    if (page != nullptr) {
        page->result_->setText(picked ? picked->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                      : QStringLiteral("未选择"));
    }
}

}  // namespace qd::widgets
