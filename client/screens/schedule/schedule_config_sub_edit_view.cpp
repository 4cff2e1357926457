#include "client/screens/schedule/schedule_config_sub_edit_view.h"

#include "client/data/research_api.h"
#include "client/logging.h"
#include "client/screens/project/project_page_parts.h"
#include "client/screens/schedule/plan_labels.h"
#include "framework/core/application.h"
#include "framework/core/uncaught_error.h"
#include "framework/models/common/time_format.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::client {

using framework::TextLabel;
using Model = PushPlanEditorModel;
namespace Palette = framework::Palette;

namespace {

framework::TextStyle heading() {
    return {{}, 14, 600, framework::inkColor(Palette::black87())};
}

}  // namespace

ScheduleConfigSubEditView::ScheduleConfigSubEditView(qint64 planId, qint64 navEndTime,
                                                     framework::NavCategory category,
                                                     std::optional<models::UserSubject> subject,
                                                     ScheduleServices services, QWidget* parent)
    : PushPlanEditorView(Model::Flavor::Subject, std::move(services), std::move(category), navEndTime,
                         parent),
      planId_(planId),
      subject_(std::move(subject)) {
    setObjectName(QStringLiteral("ScheduleConfigSubEditView"));
    redraw();
    QMetaObject::invokeMethod(
        this, [this] { initData(); }, Qt::QueuedConnection);
}

void ScheduleConfigSubEditView::initData() {
    framework::detachTask(load(this), QStringLiteral("the subject's push plan"));
}

QCoro::Task<> ScheduleConfigSubEditView::load(QPointer<ScheduleConfigSubEditView> self) {
    const std::shared_ptr<ResearchApi> api = self->services_.researchApi;
    std::optional<research::TaskSchedule> plan;
    try {
        plan = co_await api->getTaskSchedule(self->planId_);
    } catch (const std::exception& error) {
        qCDebug(lcClient).noquote() << QStringLiteral("加载出现错误 ") + QString::fromUtf8(error.what());
        co_return;
    }
    if (!self) {
        co_return;
    }
    // No plan in the answer still ends the loading: the editor shows "未配置" and its defaults.
    self->model_.load(plan);
    self->setLoading(false);
    self->redraw();
    emit self->loaded();
}

void ScheduleConfigSubEditView::save() {
    const Model::SaveResult result = model_.buildSave({0, 0, category_.nodeId});
    if (showRefusal(result)) {
        return;
    }
    if (!fieldErrors_.isEmpty()) {
        fieldErrors_.clear();
        redraw();
    }
    framework::detachTask(send(this, result.body), QStringLiteral("saving the subject's plan"));
}

QCoro::Task<> ScheduleConfigSubEditView::send(QPointer<ScheduleConfigSubEditView> self, QString body) {
    try {
        co_await self->services_.researchApi->taskScheduleUpdate(body);
    } catch (...) {
        qCDebug(lcClient).noquote() << QStringLiteral("保存配置失败");
        co_return;
    }
    framework::Application::toast(QStringLiteral("保存成功"));
    if (self) {
        self->initData();
    }
}

namespace {

PushPlanEditorView::StatusWords subjectStatusWords() {
    return {
        int(framework::DialogType::error),
        QStringLiteral("重新开始任务之后可以修改任务配置，已经送达的任务无法撤回，确定要重新开始任务吗？"),
        QStringLiteral("重置成功"), QStringLiteral("重新开始失败 ")};
}

}  // namespace

void ScheduleConfigSubEditView::start() {
    changeStatus(planId_, true, subjectStatusWords());
}

void ScheduleConfigSubEditView::restart() {
    changeStatus(planId_, false, subjectStatusWords());
}

QWidget* ScheduleConfigSubEditView::buildPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->setSpacing(8);
    saveButton_ = nullptr;
    startButton_ = nullptr;
    restartButton_ = nullptr;
    QWidget* form = nullptr;
    QVBoxLayout* column = formColumn(outer, page, &form);
    if (!column) {
        return page;
    }
    column->addWidget(resourcesBox(form));
    column->addWidget(new TextLabel(QStringLiteral("日程计划"),
                                    {{}, 16, 700, framework::inkColor(Palette::black87())}, form));
    column->addWidget(dateRangeRow(QStringLiteral("计划有效时间"), form));

    const QColor orange = Palette::orange();
    {
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(new TextLabel(QStringLiteral("每日下发时间类型"), heading(), content));
        addDailyStrategy(inner, QStringLiteral("每日下发开始时间"), QStringLiteral("每日下发结束时间"),
                         QStringLiteral("选择时间"), QStringLiteral("选择时间"), content);
        if (model_.executeType == 1 && model_.timeType == 1) {
            addCountFields(inner, QStringLiteral("单日下发次数"),
                           QStringLiteral("请输入每天每次问卷资源下发的最小间隔时长"), content);
        }
        if (model_.executeType == 1) {
            addAliveField(inner, content);
        }
        column->addWidget(card(content, form));
    }
    column->addWidget(pushSwitchRow(form));
    const qint64 startKind = model_.loaded ? model_.loaded->type : model_.type;
    if (startKind == 3) {
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        if (subject_) {
            inner->addWidget(
                note(QStringLiteral("* 用户入组时间 ") + framework::formatTime(subject_->baseTime), orange,
                     content));
        }
        addPlanDayFields(inner, content);
        column->addWidget(card(content, form));
    }
    column->addStretch();
    outer->addWidget(scrollingArea(form, page, Qt::Vertical), 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    const qint64 status = model_.status;
    if (status >= -1 && status <= 1) {
        auto* save = new framework::TextElevatedButton(
            QStringLiteral("更新"), [this] { this->save(); }, 0, page);
        save->setObjectName(QStringLiteral("savePlan"));
        saveButton_ = save;
        bar->addWidget(save);
    }
    bar->addStretch(1);
    bar->addWidget(new TextLabel(QStringLiteral("任务状态："), heading(), page));
    const StatusLabel label = planStatusLabel(status, StatusPlace::SubjectEditor);
    bar->addWidget(new TextLabel(label.text, {{}, 14, 600, framework::inkColor(label.color)}, page));
    if (status == 0) {
        auto* button = new framework::TextElevatedButton(
            QStringLiteral("启动计划"), [this] { start(); }, 0, page);
        startButton_ = button;
        bar->addWidget(button);
    } else if (status == 2 || status == 3) {
        auto* button = new framework::TextElevatedButton(
            QStringLiteral("重新开始"), [this] { restart(); }, 0, page);
        restartButton_ = button;
        bar->addWidget(button);
    }
    outer->addLayout(bar);
    return page;
}

}  // namespace qd::client
