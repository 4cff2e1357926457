#include "client/screens/schedule/schedule_config_sub_widget.h"

#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/screens/project/project_page_parts.h"
#include "client/screens/schedule/plan_page_bar.h"
#include "client/screens/schedule/schedule_config_sub_edit_view.h"
#include "framework/core/clock.h"
#include "framework/core/uncaught_error.h"
#include "framework/models/common/time_format.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "framework/utils/date_util.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::client {

using framework::TextLabel;
namespace Palette = framework::Palette;

ScheduleConfigSubWidget::ScheduleConfigSubWidget(Inputs inputs, ScheduleServices services, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), services_(std::move(services)) {
    setObjectName(QStringLiteral("ScheduleConfigSubWidget"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addWidget(new TextLabel(title(), {{}, 18, 700, framework::inkColor(Palette::black87())}, bar), 1);
    auto* refresh = new framework::IconTextButton(
        [this] { initData(); },
        framework::svgIcon(framework::materialIconPath(QStringLiteral("refresh")),
                           framework::AppColors::mainColor()),
        QStringLiteral("刷新"), compactButton(20), bar);
    refresh->setObjectName(QStringLiteral("refreshSubPlans"));
    row->addWidget(refresh);
    column_->addWidget(bar);
    redraw();
    QMetaObject::invokeMethod(
        this, [this] { initData(); }, Qt::QueuedConnection);
}

void ScheduleConfigSubWidget::initData() {
    // Page 1 is loaded; the page bar keeps the page the user chose.
    framework::detachTask(loadPage(this, services_, inputs_, 1, ++pageGeneration_),
                          QStringLiteral("the subject plans"));
    framework::detachTask(loadTree(this, services_, inputs_.navId, ++treeGeneration_),
                          QStringLiteral("the subject plans' categories"));
}

void ScheduleConfigSubWidget::refreshSchedulePage(int page) {
    framework::detachTask(loadPage(this, services_, inputs_, page, ++pageGeneration_),
                          QStringLiteral("the subject plans"));
}

void ScheduleConfigSubWidget::choosePage(int index) {
    currentPage_ = index + 1;
    refreshSchedulePage(currentPage_);
}

QCoro::Task<> ScheduleConfigSubWidget::loadPage(QPointer<ScheduleConfigSubWidget> self,
                                                ScheduleServices services, Inputs inputs, int page,
                                                int generation) {
    framework::PageResult<research::TaskSchedule> answer;
    try {
        answer = co_await services.researchApi->queryTaskSchedulePage(page, inputs.groupId, inputs.navType,
                                                                      inputs.parentId);
    } catch (...) {
        // Reported by the REST layer; the list keeps what it shows.
        co_return;
    }
    if (self && generation == self->pageGeneration_) {
        self->planPage_ = std::move(answer);
        self->redraw();
        emit self->plansLoaded();
    }
}

QCoro::Task<> ScheduleConfigSubWidget::loadTree(QPointer<ScheduleConfigSubWidget> self,
                                                ScheduleServices services, qint64 navId, int generation) {
    QList<framework::NavCategory> list;
    try {
        list = co_await services.projectApi->queryResearchSchedule(navId);
    } catch (...) {
        co_return;
    }
    if (self && generation == self->treeGeneration_) {
        self->categories_ = std::move(list);
        self->redraw();
    }
}

// --- Actions --------------------------------------------------------------------------------------

void ScheduleConfigSubWidget::previewPlan(const research::TaskSchedule& plan) {
    framework::detachTask(runPlanTest(this, services_.researchApi, &preview_, plan.id,
                                      QStringLiteral("正在试运行中，请稍后..."), [this] { redraw(); }),
                          QStringLiteral("the subject plan's preview"));
}

void ScheduleConfigSubWidget::changeStatus(const research::TaskSchedule& plan) {
    framework::detachTask(changePlanStatus(this, services_.researchApi, plan, planNodeName(categories_, plan),
                                           [this] { initData(); }),
                          QStringLiteral("the subject plan's state"));
}

void ScheduleConfigSubWidget::editPlan(const research::TaskSchedule& plan) {
    const framework::NavCategory* found = categoryOfNode(categories_, plan.nodeId);
    framework::NavCategory category;
    if (found) {
        category = *found;
    } else {
        // The tree has not arrived or lacks the node: the editor still knows the node it saves.
        category.nodeId = plan.nodeId;
        category.text = QString::number(plan.id);
    }
    const QString who = plan.userSubject ? plan.userSubject->name : QString::number(plan.userId);
    const QString title =
        who + QStringLiteral(" - ") + planNodeName(categories_, plan) + QStringLiteral(" 个性化配置");
    framework::detachTask(openEditor(this, plan, category, title),
                          QStringLiteral("the subject plan's editor"));
}

QCoro::Task<> ScheduleConfigSubWidget::openEditor(QPointer<ScheduleConfigSubWidget> self,
                                                  research::TaskSchedule plan,
                                                  framework::NavCategory category, QString title) {
    auto* editor = new ScheduleConfigSubEditView(plan.id, self->inputs_.navEndTime, std::move(category),
                                                 plan.userSubject, self->services_);
    editor->setMinimumSize(900, 560);
    self->editor_ = editor;
    framework::CustomAlertDialogOptions options;
    options.barrierDismissible = false;
    options.constraintsRate = 0.8;
    co_await framework::showCustomAlertDialog(editor, self, title, std::move(options));
    if (self) {
        // Closed: the page shown may have changed meanwhile.
        self->refreshSchedulePage(self->currentPage_);
    }
}

void ScheduleConfigSubWidget::closeEditor() {
    if (editor_) {
        framework::closeDialog(editor_);
    }
}

// --- Views ----------------------------------------------------------------------------------------

void ScheduleConfigSubWidget::redraw() {
    if (body_) {
        body_->hide();
        column_->removeWidget(body_);
        body_->deleteLater();
    }
    if (!planPage_ || planPage_->isEmpty()) {
        body_ = new framework::Empty(QStringLiteral("暂无子计划配置"), this);
    } else {
        const qint64 today = framework::getSomeDayStart(QDateTime::fromMSecsSinceEpoch(
            services_.clock ? services_.clock->nowMs() : QDateTime::currentMSecsSinceEpoch()));
        QWidget* list = planCardColumn(
            *planPage_->result, categories_, today,
            [this](const research::TaskSchedule& plan, const PlanCardTexts& texts) {
                PlanCard::Options options;
                options.subjectList = true;
                if (plan.userSubject) {
                    options.title = plan.userSubject->subjectNumStr() + u'(' + plan.userSubject->name + u')';
                    options.beside =
                        QStringLiteral("入组时间: ") + framework::formatTime(plan.userSubject->baseTime);
                } else {
                    options.title = texts.nodeName;
                    options.beside = QStringLiteral("入组时间: ") + framework::formatTime(plan.createTime);
                }
                options.testPending = preview_.pending && preview_.planId == plan.id;
                options.onTestRun = [this, plan] { previewPlan(plan); };
                options.onEdit = [this, plan] { editPlan(plan); };
                options.onStatus = [this, plan] { changeStatus(plan); };
                return options;
            });
        body_ = pagedList(
            list, pageCount(planPage_->page.total, planPage_->page.size), currentPage_ - 1,
            [this](int index) { choosePage(index); }, this);
    }
    column_->addWidget(body_, 1);
    emit redrawn();
}

}  // namespace qd::client
