#include "client/screens/schedule/push_plan_editor_view.h"

#include "client/data/research_api.h"
#include "client/logging.h"
#include "client/screens/project/project_page_parts.h"
#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/layout/staggered_grid_layout.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "framework/utils/date_util.h"
#include "widgets/date/board/board_date_time_sheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::client {

using framework::TextLabel;
namespace Palette = framework::Palette;

namespace {

constexpr qint64 kDayMs = 86'400'000;

QString dayOrDashes(qint64 ms) {
    return ms == 0 ? QStringLiteral("--") : framework::formatLocalTime(ms, QStringLiteral("yyyy-MM-dd"));
}

QString clockText(const std::optional<QTime>& time) {
    return time ? time->toString(QStringLiteral("HH:mm")) : QString();
}

framework::TextStyle bodyText(qreal size = 14, int weight = 400) {
    return {{}, size, weight, framework::inkColor(Palette::black87())};
}

}  // namespace

PushPlanEditorView::PushPlanEditorView(PushPlanEditorModel::Flavor flavor, ScheduleServices services,
                                       framework::NavCategory category, qint64 rangeLimit, QWidget* parent)
    : QWidget(parent),
      model_(flavor),
      services_(std::move(services)),
      category_(std::move(category)),
      rangeLimit_(rangeLimit) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

void PushPlanEditorView::redraw() {
    if (page_) {
        page_->hide();
        column_->removeWidget(page_);
        page_->deleteLater();
    }
    fields_.clear();
    summary_ = nullptr;
    page_ = buildPage();
    column_->addWidget(page_, 1);
    // The fields on screen feed the form from now on.
    model_.formOnScreen = !loading_;
    emit redrawn();
}

QWidget* PushPlanEditorView::card(QWidget* content, QWidget* parent) {
    framework::CommonContainer::Options box;
    box.noBorder = true;
    box.radius = 10;
    box.padding = 12;
    return new framework::CommonContainer(content, -1, box, parent);
}

QVBoxLayout* PushPlanEditorView::formColumn(QVBoxLayout* outer, QWidget* page, QWidget** form) {
    if (loading_) {
        outer->addWidget(new TextLabel(QStringLiteral("加载数据中..."), {{}, 14, 400, Palette::grey()}, page),
                         1, Qt::AlignCenter);
        return nullptr;
    }
    *form = new QWidget;
    auto* column = new QVBoxLayout(*form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    return column;
}

QWidget* PushPlanEditorView::note(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new TextLabel(text, {{}, 12, 400, color}, parent);
    return label;
}

// --- Blocks ---------------------------------------------------------------------------------------

QWidget* PushPlanEditorView::resourcesBox(QWidget* parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(new TextLabel(QStringLiteral("下发资源：") + category_.text + QStringLiteral(" (") +
                                      QString::number(category_.list.size()) + QStringLiteral("个)"),
                                  bodyText(14, 600), content),
                    1);
    auto* toggle = new framework::IconTextButton(
        [this] { toggleResources(); },
        framework::svgIcon(framework::materialIconPath(resourcesExpanded_ ? QStringLiteral("chevron_left")
                                                                          : QStringLiteral("chevron_right")),
                           framework::AppColors::mainColor()),
        resourcesExpanded_ ? QStringLiteral("收起") : QStringLiteral("展开"), compactButton(18), content);
    toggle->setObjectName(QStringLiteral("toggleResources"));
    head->addWidget(toggle);
    column->addLayout(head);
    if (resourcesExpanded_) {
        if (category_.list.isEmpty()) {
            column->addWidget(
                new TextLabel(QStringLiteral("暂无资源"), {{}, 14, 400, Palette::grey()}, content));
        } else {
            auto* grid = new QWidget;
            auto* layout = new framework::StaggeredGridLayout(grid, 350, 10);
            for (const framework::NavContentNodeData& item : category_.list) {
                framework::NavContentItemCard::Params params;
                params.node = item;
                params.showAction = false;
                layout->addWidget(new framework::NavContentItemCard(std::move(params), grid));
            }
            auto* area = scrollingArea(grid, content, Qt::Vertical);
            area->setMaximumHeight(180);
            column->addWidget(area);
        }
    }
    QWidget* box = card(content, parent);
    box->setMinimumHeight(50);
    box->setMaximumHeight(220);
    return box;
}

QWidget* PushPlanEditorView::dateRangeRow(const QString& title, QWidget* parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new TextLabel(title, bodyText(14, 600), content));
    auto* range = new TextLabel(dayOrDashes(model_.startTime) + u'-' + dayOrDashes(model_.endTime),
                                bodyText(), content);
    range->setObjectName(QStringLiteral("rangeText"));
    row->addWidget(range, 1);
    auto* pick = new framework::IconTextButton(
        [this] { framework::detachTask(pickRange(this), QStringLiteral("the plan's dates")); },
        framework::svgIcon(framework::materialIconPath(QStringLiteral("calendar_month_outlined")),
                           framework::AppColors::mainColor()),
        QStringLiteral("选择日期"), compactButton(18), content);
    row->addWidget(pick);
    return card(content, parent);
}

void PushPlanEditorView::addDailyStrategy(QVBoxLayout* column, const QString& startLabel,
                                          const QString& endLabel, const QString& startButton,
                                          const QString& endButton, QWidget* parent) {
    auto* choice = new QHBoxLayout;
    auto* group = new QButtonGroup(parent);
    const QStringList labels{QStringLiteral("随机时间"), QStringLiteral("固定时间")};
    for (int kind = 1; kind <= 2; ++kind) {
        auto* radio = new QRadioButton(labels[kind - 1], parent);
        radio->setObjectName(kind == 1 ? QStringLiteral("randomTimes") : QStringLiteral("fixedTimes"));
        radio->setChecked(model_.timeType == kind || (kind == 1 && model_.timeType != 2));
        group->addButton(radio, kind);
        choice->addWidget(radio);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int kind) { chooseTimeType(kind); });
    choice->addStretch();
    column->addLayout(choice);
    const QColor main = framework::AppColors::mainColor();
    if (model_.timeType != 2) {
        const auto windowRow = [&](const QString& label, const std::optional<QTime>& value,
                                   const QString& button, int which) {
            auto* row = new QHBoxLayout;
            row->addWidget(new TextLabel(label, bodyText(), parent));
            auto* shown = new TextLabel(clockText(value), bodyText(14, 600), parent);
            shown->setObjectName(which == 0 ? QStringLiteral("windowStart") : QStringLiteral("windowEnd"));
            row->addWidget(shown, 1);
            row->addWidget(new framework::IconTextButton(
                [this, which] {
                    framework::detachTask(pickTime(this, which), QStringLiteral("the plan's time"));
                },
                framework::appIcon(framework::AppIcon::schedule, main), button, compactButton(18), parent));
            column->addLayout(row);
        };
        windowRow(startLabel, model_.startTimeOfDay, startButton, 0);
        windowRow(endLabel, model_.endTimeOfDay, endButton, 1);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new TextLabel(QStringLiteral("  固定下发时间"), bodyText(), parent));
    for (int i = 0; i < model_.fixedTimes.size(); ++i) {
        row->addWidget(
            new TextLabel(model_.fixedTimes[i].toString(QStringLiteral("HH:mm")), bodyText(14, 600), parent));
        auto* remove = new QToolButton(parent);
        remove->setObjectName(QStringLiteral("removeFixedTime"));
        remove->setIcon(framework::svgIcon(framework::materialIconPath(QStringLiteral("delete_outline")),
                                           Palette::red()));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, i] {
            model_.removeFixedTime(i);
            redraw();
        });
        row->addWidget(remove);
    }
    row->addStretch();
    row->addWidget(new framework::IconTextButton(
        [this] {
            if (model_.executeType == 2 && model_.fixedTimes.size() == 1) {
                framework::Application::toast(QStringLiteral("循环任务仅支持设置一个固定时间"));
                return;
            }
            framework::detachTask(pickTime(this, 2), QStringLiteral("the plan's fixed time"));
        },
        framework::svgIcon(framework::materialIconPath(QStringLiteral("add")), main),
        QStringLiteral("新增固定时间"), compactButton(18), parent));
    column->addLayout(row);
}

QWidget* PushPlanEditorView::numberField(const QString& name, const QString& label, const QString& hint,
                                         QWidget* parent, int width) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!label.isEmpty()) {
        column->addWidget(new TextLabel(label, bodyText(), box));
    }
    auto* edit = new QLineEdit(box);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    edit->setText(model_.texts.value(name));
    if (width > 0) {
        edit->setFixedWidth(width);
    }
    connect(edit, &QLineEdit::textChanged, this, [this, name](const QString& text) {
        model_.texts[name] = text;
        if (name == PushPlanEditorModel::kTotal || name == PushPlanEditorModel::kInterval) {
            updateSummary();
        }
    });
    column->addWidget(edit);
    if (fieldErrors_.contains(name)) {
        column->addWidget(new TextLabel(fieldErrors_.value(name), {{}, 12, 400, Palette::red()}, box));
    }
    fields_.insert(name, edit);
    return box;
}

QWidget* PushPlanEditorView::pushSwitchRow(QWidget* parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new TextLabel(QStringLiteral("通知栏推送开关"), bodyText(14, 600), content), 1);
    auto* toggle = new QCheckBox(content);
    toggle->setObjectName(QStringLiteral("pushSwitch"));
    toggle->setChecked(model_.pushEnable);
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) { model_.pushEnable = on; });
    row->addWidget(toggle);
    return card(content, parent);
}

void PushPlanEditorView::updateSummary() {
    if (!summary_) {
        return;
    }
    const PushPlanEditorModel::Summary summary = model_.budgetSummary();
    summary_->setText(QStringLiteral("- ") + summary.text);
    summary_->setStyle({{}, 14, 400, PushPlanEditorModel::summaryColor(summary)});
}

bool PushPlanEditorView::showRefusal(const PushPlanEditorModel::SaveResult& result) {
    fieldErrors_ = result.fieldErrors;
    if (!result.refusal.isEmpty()) {
        framework::Application::toast(result.refusal);
    }
    if (!result.fieldErrors.isEmpty()) {
        redraw();
    }
    return !result.ok();
}

void PushPlanEditorView::addCountFields(QVBoxLayout* column, const QString& totalLabel,
                                        const QString& intervalHint, QWidget* parent) {
    auto* pair = new QHBoxLayout;
    pair->addWidget(
        numberField(PushPlanEditorModel::kTotal, totalLabel, QStringLiteral("请输入任务的下发次数"), parent));
    pair->addWidget(
        numberField(PushPlanEditorModel::kInterval, QStringLiteral("间隔时长(分)"), intervalHint, parent));
    column->addLayout(pair);
    column->addWidget(
        note(QStringLiteral("* ") + totalLabel +
                 QStringLiteral("×间隔时间≤(下发结束时间-下发开始时间)\n* 下发结束时间-下发开始时间 >= ") +
                 totalLabel + QStringLiteral("*2"),
             Palette::red(), parent));
    column->addWidget(note(
        QStringLiteral(
            "* "
            "每天每次问卷下发的时间间隔。例：假设问卷开始下发时间为9：00，此处填写120（分钟），表示每次问卷会"
            "在9：00-11：00、11：00-13：00 、13：00-15：00……以120分钟为单位的时间区间内随机下发。"),
        Palette::orange(), parent));
}

void PushPlanEditorView::addAliveField(QVBoxLayout* column, QWidget* parent) {
    column->addWidget(numberField(PushPlanEditorModel::kAlive, QStringLiteral("有效时间(分)"),
                                  QStringLiteral("请输入任务的有效时间"), parent));
    column->addWidget(note(QStringLiteral("* 被试者须在收到问卷的有效时间内完成，否则该次问卷作废。"),
                           Palette::orange(), parent));
}

void PushPlanEditorView::addPlanDayFields(QVBoxLayout* column, QWidget* parent) {
    const QColor orange = Palette::orange();
    column->addWidget(numberField(PushPlanEditorModel::kPlanStartDay, QStringLiteral("第几天开始下发(天)"),
                                  QStringLiteral("请输入进组第几天开始下发该编排任务"), parent));
    column->addWidget(note(QStringLiteral("* "
                                          "用户注册进组之后第几天开始下发问卷,如果填的1,那当天就可以收到问卷,"
                                          "如果填2,那进组第二天才能收到问卷"),
                           orange, parent));
    if (model_.executeType == 1) {
        column->addWidget(numberField(PushPlanEditorModel::kPlanEndDay,
                                      QStringLiteral("到第几天结束下发(天)"),
                                      QStringLiteral("请输入进组第几天结束下发该编排任务"), parent));
        column->addWidget(note(
            QStringLiteral("* "
                           "用户注册进组之后第几天结束发该编排的问卷任务,如果填的1,那只有进组第一天会下发,"
                           "如果填的2,那第二天也会下发,以此类推,注意不要小于开始下发天数"),
            orange, parent));
    }
}

void PushPlanEditorView::changeStatus(qint64 planId, bool start, StatusWords words) {
    framework::detachTask(sendStatus(this, planId, start, std::move(words)),
                          QStringLiteral("the plan's state"));
}

QCoro::Task<> PushPlanEditorView::sendStatus(QPointer<PushPlanEditorView> self, qint64 planId, bool start,
                                             StatusWords words) {
    framework::ConfirmOptions options;
    options.title = QStringLiteral("操作提示");
    options.confirmButtonText = QStringLiteral("确认");
    options.dialogType = framework::DialogType(words.dialogType);
    const QString question = start ? QStringLiteral("启动计划之前请先确定您的修改是否保存,确定启动计划吗?")
                                   : words.restartQuestion;
    const std::optional<bool> answer = co_await framework::showConfirm(self, question, options);
    if (answer != true || !self) {
        co_return;
    }
    try {
        co_await self->services_.researchApi->taskScheduleStatusChange(planId, start ? 1 : 0);
    } catch (const std::exception& error) {
        qCDebug(lcClient).noquote() << (start ? QStringLiteral("启动失败 ") : words.restartFailure) +
                                           QString::fromUtf8(error.what());
        co_return;
    }
    framework::Application::toast(start ? QStringLiteral("启动成功") : words.restartToast);
    if (self) {
        self->reload();
    }
}

// --- Choices and pickers --------------------------------------------------------------------------

void PushPlanEditorView::toggleResources() {
    resourcesExpanded_ = !resourcesExpanded_;
    redraw();
}

void PushPlanEditorView::chooseTimeType(qint64 timeType) {
    if (timeType == model_.timeType) {
        return;
    }
    if (timeType == 2) {
        model_.timeType = 2;
        redraw();
        return;
    }
    if (model_.needsConfirmToRandom()) {
        framework::detachTask(askRandom(this), QStringLiteral("switching to random times"));
        return;
    }
    model_.switchToRandom();
    redraw();
}

QCoro::Task<> PushPlanEditorView::askRandom(QPointer<PushPlanEditorView> self) {
    const std::optional<bool> answer = co_await framework::showConfirm(
        self, QStringLiteral("已设置的固定时间将被清空，确定切换为随机时间？"));
    if (!self) {
        co_return;
    }
    if (answer == true) {
        self->model_.switchToRandom();
    }
    self->redraw();
}

void PushPlanEditorView::applyPickedRange(const QDate& first, const QDate& last) {
    QDate end = last;
    if (rangeLimit_ > 0) {
        // No day after the group's (or the parent plan's) end.
        const QDate limit = QDateTime::fromMSecsSinceEpoch(rangeLimit_).date();
        end = std::min(end, limit);
    }
    if (end < first) {
        framework::Application::toast(QStringLiteral("下发日期不能晚于截止日期"));
        return;
    }
    model_.startTime = framework::getSomeDayStart(QDateTime(first, QTime(0, 0)));
    model_.endTime = framework::getSomeDayEnd(QDateTime(end, QTime(0, 0)));
    redraw();
}

QCoro::Task<> PushPlanEditorView::pickRange(QPointer<PushPlanEditorView> self) {
    framework::Clock& clock = self->services_.clock ? *self->services_.clock : framework::Clock::system();
    std::optional<widgets::DateRange> initial;
    if (self->model_.startTime > 0 && self->model_.endTime > 0) {
        initial = widgets::DateRange(QDateTime::fromMSecsSinceEpoch(self->model_.startTime),
                                     QDateTime::fromMSecsSinceEpoch(self->model_.endTime));
    }
    const std::optional<widgets::DateRange> picked = co_await pickProjectRange(self, clock, initial, 3650);
    if (picked && self) {
        self->applyPickedRange(picked->start.date(), picked->end.date());
    }
}

void PushPlanEditorView::applyPickedTime(bool start, const QTime& time) {
    const QTime minute(time.hour(), time.minute());
    (start ? model_.startTimeOfDay : model_.endTimeOfDay) = minute;
    redraw();
}

void PushPlanEditorView::addPickedFixedTime(const QTime& time) {
    const QString refusal = model_.addFixedTime(time);
    if (!refusal.isEmpty()) {
        framework::Application::toast(refusal);
    }
    redraw();
}

QCoro::Task<> PushPlanEditorView::pickTime(QPointer<PushPlanEditorView> self, int which) {
    framework::Clock& clock = self->services_.clock ? *self->services_.clock : framework::Clock::system();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.nowMs());
    QTime initial;
    if (which == 0) {
        initial = self->model_.startTimeOfDay.value_or(QTime(0, 0));
    } else if (which == 1) {
        if (!self->model_.endTimeOfDay) {
            self->model_.endTimeOfDay = self->model_.startTimeOfDay;
        }
        initial = self->model_.endTimeOfDay.value_or(now.time());
    } else {
        initial = self->model_.fixedTimes.isEmpty() ? now.time() : self->model_.fixedTimes.last();
    }
    widgets::BoardSheetSettings settings;
    settings.clock = &clock;
    const std::optional<QDateTime> picked =
        co_await widgets::showBoardDateTimePickerForTime(self, QDateTime(now.date(), initial), settings);
    if (!picked || !self) {
        co_return;
    }
    if (which == 2) {
        self->addPickedFixedTime(picked->time());
    } else {
        self->applyPickedTime(which == 0, picked->time());
    }
}

}  // namespace qd::client
