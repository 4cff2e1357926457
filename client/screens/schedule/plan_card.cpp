#include "client/screens/schedule/plan_card.h"

#include "client/data/research_api.h"
#include "client/models/task_schedule_log.h"
#include "client/screens/project/project_page_parts.h"
#include "framework/core/application.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "research/models/task_schedule.h"
#include "widgets/markdown/crv_markdown.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::client {

using framework::TextLabel;
namespace Palette = framework::Palette;

namespace {

// A secondary line of a card: one line, cut with an ellipsis.
TextLabel* tipText(const QString& text, QWidget* parent, QColor color = Palette::grey(), qreal size = 14) {
    auto* label = new TextLabel(text, {{}, size, 400, color}, parent);
    label->setMaxLines(1);
    return label;
}

QFrame* rule(QWidget* parent, const QColor& color, int thickness = 1) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(thickness);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(color.name(QColor::HexArgb)));
    return line;
}

QAbstractButton* iconButton(const char* icon, const QString& label, const QColor& color,
                            std::function<void()> action, QWidget* parent, qreal iconSize = 20) {
    framework::IconTextButtonOptions options = compactButton(iconSize);
    options.mainColor = color;
    return new framework::IconTextButton(
        std::move(action), framework::svgIcon(framework::materialIconPath(QString::fromLatin1(icon)), color),
        label, options, parent);
}

QVBoxLayout* textColumn(const QStringList& lines, QWidget* parent) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    for (const QString& line : lines) {
        column->addWidget(tipText(line, parent));
    }
    return column;
}

}  // namespace

PlanCard::PlanCard(const research::TaskSchedule& plan, const PlanCardTexts& t, Options o, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("planCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    const QColor main = framework::AppColors::mainColor();

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* title = new TextLabel(o.title, {{}, 18, 700, framework::inkColor(Palette::black87())}, content);
    title->setMaxLines(1);
    head->addWidget(title);
    head->addWidget(tipText(o.beside, content, Palette::green(), 16), 1);
    if (o.subjectList) {
        editButton_ = iconButton("edit", QStringLiteral("编辑"), main, o.onEdit, content);
        head->addWidget(editButton_);
    }
    if (!o.subjectList && plan.type == 3) {
        subjectPlansButton_ = iconButton("list", QStringLiteral("被试计划"), main, o.onSubjectPlans, content);
        head->addWidget(subjectPlansButton_);
    } else if (o.testPending) {
        auto* ring = new framework::ProgressCircle(18, content);
        ring->setObjectName(QStringLiteral("testRing"));
        ring->setFixedSize(18, 18);
        ring_ = ring;
        head->addWidget(ring);
    } else {
        testButton_ =
            iconButton("network_check", o.subjectList ? QStringLiteral("预览") : QStringLiteral("试运行"),
                       plan.valid ? main : Palette::red(), o.onTestRun, content);
        head->addWidget(testButton_);
    }
    column->addLayout(head);
    column->addWidget(thinDivider(content));

    auto* middle = new QHBoxLayout;
    middle->setSpacing(16);
    middle->addLayout(textColumn({t.completionLine, t.pushSwitchLine}, content), 1);
    middle->addLayout(textColumn({t.dailyTimeLine, t.rangeLine, t.resetLine}, content), 2);
    middle->addLayout(textColumn({t.countLine, t.intervalLine, t.validityLine}, content), 1);
    column->addLayout(middle);
    column->addWidget(thinDivider(content));

    auto* foot = new QHBoxLayout;
    foot->setSpacing(16);
    foot->addWidget(tipText(t.resetTimeLine, content));
    foot->addWidget(tipText(t.updateLine, content));
    foot->addStretch();
    foot->addWidget(tipText(QStringLiteral("执行状态："), content));
    const StatusLabel status =
        planStatusLabel(plan.status, o.subjectList ? StatusPlace::SubjectList : StatusPlace::PlanList);
    foot->addWidget(tipText(status.text, content, framework::inkColor(status.color)));
    if (!status.button.isEmpty()) {
        statusButton_ =
            iconButton(plan.status == 0 ? "add" : "refresh", status.button, main, o.onStatus, content, 18);
        foot->addWidget(statusButton_);
    }
    column->addLayout(foot);

    framework::CommonContainer::Options box;
    box.radius = 10;
    box.padding = 0;
    box.noBorder = true;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new framework::CommonContainer(content, -1, box, this));
}

// --- Status changes -------------------------------------------------------------------------------

QCoro::Task<> changePlanStatus(QPointer<QWidget> owner, std::shared_ptr<ResearchApi> api,
                               research::TaskSchedule plan, QString nodeName, std::function<void()> changed) {
    if (!owner) {
        co_return;
    }
    const bool start = plan.status == 0;
    const QString startKind = startKindLabel(plan.type);
    framework::ConfirmOptions options;
    options.title = QStringLiteral("操作提示");
    options.confirmButtonText = QStringLiteral("确认");
    options.dialogType = framework::DialogType::warning;
    const QString message =
        start ? QStringLiteral("确定启动\n【") + startKind + QStringLiteral("】的\n【") + nodeName +
                    QStringLiteral("】计划吗?")
              : QStringLiteral(
                    "重新启动任务之后可以修改任务配置，已经送达的任务无法撤回，确定要重新启动任务吗？");
    const std::optional<bool> answer = co_await framework::showConfirm(owner, message, options);
    if (answer != true) {
        co_return;
    }
    try {
        co_await api->taskScheduleStatusChange(plan.id, start ? 1 : 0);
    } catch (...) {
        // Reported by the REST layer; the list stays as it is.
        co_return;
    }
    framework::Application::toast(start ? QStringLiteral("启动成功") : QStringLiteral("重新启动成功"));
    if (owner) {
        changed();
    }
}

// --- Test runs ------------------------------------------------------------------------------------

QWidget* testRunContent(const QList<TaskScheduleLog>& logs) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    if (logs.isEmpty()) {
        column->addWidget(new TextLabel(QStringLiteral("暂无日志"), {{}, 14, 400, Palette::grey()}, inner));
    }
    for (const TaskScheduleLog& log : logs) {
        if (log.anotherDay) {
            column->addWidget(rule(inner, Palette::red(), 3));
        }
        column->addWidget(new TextLabel(log.dateLog, {{}, 14, 600, Palette::blue()}, inner));
        for (const QString& line : log.logs) {
            widgets::MdTextStyle style;
            style.fontSize = 14;
            column->addWidget(new widgets::CrvMarkdown(line, style, {}, {}, inner));
            column->addWidget(rule(inner, Palette::green()));
        }
    }
    column->addStretch();
    auto* area = scrollingArea(inner, nullptr, Qt::Vertical);
    area->setObjectName(QStringLiteral("testRunContent"));
    area->setFixedSize(1000, 700);
    return area;
}

namespace {

QCoro::Task<> openResult(QPointer<QWidget> context, QList<TaskScheduleLog> logs) {
    if (context) {
        co_await framework::showCustomAlertDialog(testRunContent(logs), context,
                                                  QStringLiteral("试运行结果（最近 3 天）"));
    }
}

}  // namespace

void showTestRunResult(QWidget* context, const QList<TaskScheduleLog>& logs) {
    framework::detachTask(openResult(context, logs), QStringLiteral("the test run's result"));
}

QCoro::Task<> runPlanTest(QPointer<QWidget> owner, std::shared_ptr<ResearchApi> api, PlanTestRun* run,
                          qint64 planId, QString busyToast, std::function<void()> changed) {
    if (run->pending) {
        framework::Application::toast(busyToast);
        co_return;
    }
    run->pending = true;
    run->planId = planId;
    changed();
    std::optional<QList<TaskScheduleLog>> logs;
    try {
        logs = co_await api->runTaskScheduleTest(planId);
    } catch (...) {
        // Reported by the REST layer; the list must take the next run.
    }
    if (!owner) {
        co_return;
    }
    run->pending = false;
    changed();
    if (!logs) {
        framework::Application::toast(QStringLiteral("试运行失败"));
        co_return;
    }
    showTestRunResult(owner, *logs);
}

QWidget* planCardColumn(const QList<research::TaskSchedule>& plans,
                        const QList<framework::NavCategory>& categories, qint64 today,
                        const PlanCardOptionsFor& optionsFor) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);
    for (const research::TaskSchedule& plan : plans) {
        const PlanCardTexts texts = planCardTexts(plan, categories, today);
        column->addWidget(new PlanCard(plan, texts, optionsFor(plan, texts), list));
    }
    column->addStretch();
    return list;
}

}  // namespace qd::client
