#include "client/screens/schedule/group_node_config_widget.h"

#include "client/data/research_api.h"
#include "client/logging.h"
#include "client/screens/project/project_page_parts.h"
#include "client/screens/schedule/plan_labels.h"
#include "client/screens/schedule/plan_page_bar.h"
#include "framework/core/application.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/layout/staggered_grid_layout.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "models/api/subject_api.h"
#include "research/widgets/subject_card.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::client {

using framework::TextLabel;
using Model = PushPlanEditorModel;
namespace Palette = framework::Palette;

namespace {

constexpr int kSubjectPageSize = 20;

framework::TextStyle heading() {
    return {{}, 14, 600, framework::inkColor(Palette::black87())};
}

// A row of exclusive choices; `changed` gets the chosen value.
QHBoxLayout* choiceRow(QWidget* parent, const QList<QPair<qint64, QString>>& choices, qint64 value,
                       const QString& name, std::function<void(qint64)> changed) {
    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(parent);
    for (const auto& [code, label] : choices) {
        auto* radio = new QRadioButton(label, parent);
        radio->setObjectName(name + QString::number(code));
        radio->setChecked(code == value);
        group->addButton(radio, int(code));
        row->addWidget(radio);
    }
    QObject::connect(group, &QButtonGroup::idClicked, parent, [changed](int code) { changed(code); });
    row->addStretch();
    return row;
}

}  // namespace

GroupNodeConfigWidget::GroupNodeConfigWidget(Params params, ScheduleServices services, QWidget* parent)
    : PushPlanEditorView(Model::Flavor::Group, std::move(services), params.navCategory, params.groupEndTime,
                         parent),
      params_(std::move(params)) {
    setObjectName(QStringLiteral("GroupNodeConfigWidget"));
    qCDebug(lcClient).noquote() << QStringLiteral("权限: 执行: %1 编辑: %2")
                                       .arg(params_.executePermission ? QStringLiteral("true")
                                                                      : QStringLiteral("false"),
                                            params_.editPermission ? QStringLiteral("true")
                                                                   : QStringLiteral("false"));
    redraw();
    QMetaObject::invokeMethod(
        this, [this] { initData(); }, Qt::QueuedConnection);
}

// --- Loading --------------------------------------------------------------------------------------

void GroupNodeConfigWidget::initData(bool showStartDialog) {
    framework::detachTask(load(this, showStartDialog), QStringLiteral("the group's push plan"));
}

QCoro::Task<> GroupNodeConfigWidget::load(QPointer<GroupNodeConfigWidget> self, bool showStartDialog) {
    const std::shared_ptr<ResearchApi> api = self->services_.researchApi;
    const Params params = self->params_;
    std::optional<research::TaskScheduleQueryRes> answer;
    bool failed = false;
    try {
        answer = co_await api->queryTaskSchedule(params.groupId, params.jsonId, params.navCategory.nodeId);
    } catch (const std::exception& error) {
        qCDebug(lcClient).noquote() << QStringLiteral("加载内容出现错误 ") + QString::fromUtf8(error.what());
        failed = true;
    }
    if (!self) {
        co_return;
    }
    // An answer without data is no plan: the defaults show, the loading ends.
    if (!failed) {
        self->model_.load(answer ? answer->taskConfig : std::nullopt);
    }
    self->setLoading(false);
    self->redraw();
    emit self->loaded();
    if (!failed && showStartDialog && self->model_.id != 0) {
        framework::ConfirmOptions options;
        const std::optional<bool> start = co_await framework::showConfirm(
            self,
            QStringLiteral("是否现在启动计划:【") + startKindLabel(self->model_.type) + QStringLiteral("】?"),
            options);
        if (start == true && self) {
            try {
                co_await api->taskScheduleStatusChange(self->model_.id, 1);
            } catch (...) {
                co_return;
            }
            framework::Application::toast(QStringLiteral("启动成功"));
            if (self) {
                self->initData();
            }
        }
    }
}

void GroupNodeConfigWidget::toggleSubjects() {
    subjectsExpanded_ = !subjectsExpanded_;
    redraw();
    if (subjectsExpanded_) {
        refreshSubjectPage(1);
    }
}

void GroupNodeConfigWidget::refreshSubjectPage(int page) {
    subjectPageNumber_ = page;
    framework::detachTask(loadSubjects(this, page), QStringLiteral("the group's subjects"));
}

QCoro::Task<> GroupNodeConfigWidget::loadSubjects(QPointer<GroupNodeConfigWidget> self, int page) {
    if (!self->services_.subjectApi) {
        co_return;
    }
    framework::PageResult<models::UserSubject> answer;
    try {
        answer = co_await self->services_.subjectApi->querySubjectPage(page, self->params_.groupId, {}, -1,
                                                                       false, -1, kSubjectPageSize);
    } catch (...) {
        co_return;
    }
    if (self) {
        self->subjectPage_ = std::move(answer);
        self->redraw();
    }
}

// --- Choices --------------------------------------------------------------------------------------

void GroupNodeConfigWidget::chooseExecuteType(qint64 executeType) {
    model_.executeType = executeType;
    redraw();
}

void GroupNodeConfigWidget::chooseResetUnit(qint64 unit) {
    model_.resetIntervalUnit = unit;
    redraw();
}

void GroupNodeConfigWidget::chooseStartKind(qint64 kind) {
    const QString refusal = model_.chooseStartKind(kind);
    if (!refusal.isEmpty()) {
        framework::Application::toast(refusal);
    }
    redraw();
}

// --- Saving and states ----------------------------------------------------------------------------

void GroupNodeConfigWidget::save() {
    const Model::SaveResult result =
        model_.buildSave({params_.groupId, params_.jsonId, params_.navCategory.nodeId});
    if (showRefusal(result)) {
        return;
    }
    if (!fieldErrors_.isEmpty()) {
        fieldErrors_.clear();
        redraw();
    }
    framework::detachTask(send(this, result.body, result.create), QStringLiteral("saving the push plan"));
}

QCoro::Task<> GroupNodeConfigWidget::send(QPointer<GroupNodeConfigWidget> self, QString body, bool create) {
    framework::ConfirmOptions options;
    options.dialogType = framework::DialogType::warning;
    const QString question =
        create ? QStringLiteral("确定新增编排类型为:【") + startKindLabel(self->model_.type) +
                     QStringLiteral("】的计划配置吗?编排类型暂不支持修改,请确认是否新增?")
               : QStringLiteral(
                     "确定更新计划配置吗?配置会同步更新给所有被试,如果被试今日已经执行完毕,则今日不会生效,"
                     "请确定是否更新?");
    const std::optional<bool> answer = co_await framework::showConfirm(self, question, options);
    if (answer != true || !self) {
        co_return;
    }
    const std::shared_ptr<ResearchApi> api = self->services_.researchApi;
    try {
        if (create) {
            co_await api->taskScheduleCreate(body);
        } else {
            co_await api->taskScheduleUpdate(body);
        }
    } catch (...) {
        qCDebug(lcClient).noquote() << (create ? QStringLiteral("添加配置失败")
                                               : QStringLiteral("更新配置失败"));
        co_return;
    }
    framework::Application::toast(create ? QStringLiteral("保存成功") : QStringLiteral("更新成功"));
    if (self) {
        self->initData(create);
    }
}

PushPlanEditorView::StatusWords GroupNodeConfigWidget::statusWords() {
    return {
        int(framework::DialogType::warning),
        QStringLiteral("重新启动任务之后可以修改任务配置，已经送达的任务无法撤回，确定要重新启动任务吗？"),
        QStringLiteral("重新启动成功"), QStringLiteral("重新启动失败 ")};
}

void GroupNodeConfigWidget::start() {
    changeStatus(model_.id, true, statusWords());
}

void GroupNodeConfigWidget::restart() {
    qCDebug(lcClient).noquote() << QStringLiteral("任务ID: ") + QString::number(model_.id);
    changeStatus(model_.id, false, statusWords());
}

// --- Views ----------------------------------------------------------------------------------------

QWidget* GroupNodeConfigWidget::subjectsBox(QWidget* parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    QString line = QStringLiteral("下发对象：") + params_.groupName + u' ';
    if (subjectPage_) {
        line += u'(' + QString::number(subjectPage_->total()) + QStringLiteral("人)");
    }
    head->addWidget(new TextLabel(line, heading(), content), 1);
    auto* toggle = new framework::IconTextButton(
        [this] { toggleSubjects(); },
        framework::svgIcon(framework::materialIconPath(subjectsExpanded_ ? QStringLiteral("chevron_left")
                                                                         : QStringLiteral("chevron_right")),
                           framework::AppColors::mainColor()),
        subjectsExpanded_ ? QStringLiteral("收起") : QStringLiteral("展开"), compactButton(18), content);
    toggle->setObjectName(QStringLiteral("toggleSubjects"));
    head->addWidget(toggle);
    column->addLayout(head);
    if (subjectsExpanded_) {
        if (!subjectPage_ || subjectPage_->isEmpty()) {
            column->addWidget(
                new TextLabel(QStringLiteral("暂无被试"), {{}, 14, 400, Palette::grey()}, content));
        } else {
            auto* grid = new QWidget;
            auto* layout = new framework::StaggeredGridLayout(grid, 320, 10);
            for (const models::UserSubject& subject : *subjectPage_->result) {
                research::SubjectCard::Params card;
                card.subject = subject;
                card.hideFooter = true;
                card.bgColor = QColor(0, 0, 0, 31);
                card.actionText = QStringLiteral("详情");
                layout->addWidget(new research::SubjectCard(std::move(card), grid));
            }
            QWidget* paged = pagedList(
                grid, pageCount(subjectPage_->total(), kSubjectPageSize), subjectPageNumber_ - 1,
                [this](int index) { refreshSubjectPage(index + 1); }, content);
            paged->setMinimumHeight(170);
            column->addWidget(paged, 1);
        }
    }
    QWidget* box = card(content, parent);
    box->setMinimumHeight(50);
    box->setMaximumHeight(subjectsExpanded_ ? 280 : 80);
    return box;
}

QWidget* GroupNodeConfigWidget::bottomBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setMinimumHeight(40);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    saveButton_ = nullptr;
    startButton_ = nullptr;
    restartButton_ = nullptr;
    row->addStretch(1);
    const qint64 status = model_.status;
    if (params_.editPermission && status >= -1 && status <= 1) {
        auto* save = new framework::TextElevatedButton(
            model_.id != 0 ? QStringLiteral("更新") : QStringLiteral("保存"), [this] { this->save(); }, 0,
            bar);
        save->setObjectName(QStringLiteral("savePlan"));
        saveButton_ = save;
        row->addWidget(save);
    }
    row->addStretch(1);
    row->addWidget(new TextLabel(QStringLiteral("执行状态："), heading(), bar));
    const StatusLabel label = planStatusLabel(status, StatusPlace::PlanList);
    row->addWidget(new TextLabel(label.text, {{}, 14, 600, framework::inkColor(label.color)}, bar));
    if (params_.executePermission && status == 0) {
        auto* button = new framework::TextElevatedButton(
            QStringLiteral("启动计划"), [this] { start(); }, 0, bar);
        startButton_ = button;
        row->addWidget(button);
    }
    if (params_.executePermission && (status == 2 || status == 3)) {
        auto* button = new framework::TextElevatedButton(
            QStringLiteral("重新启动"), [this] { restart(); }, 0, bar);
        restartButton_ = button;
        row->addWidget(button);
    }
    return bar;
}

QWidget* GroupNodeConfigWidget::buildPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(16, 10, 16, 0);
    outer->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(
        new TextLabel(category_.text, {{}, 18, 700, framework::inkColor(Palette::black87())}, page), 1);
    auto* close = new framework::IconTextButton(
        [this] {
            if (params_.onClose) {
                params_.onClose();
            } else if (services_.pop) {
                services_.pop();
            }
        },
        framework::svgIcon(framework::materialIconPath(params_.closeIcon), Palette::red()),
        params_.closeLabel,
        [] {
            framework::IconTextButtonOptions options = compactButton(20);
            options.mainColor = Palette::red();
            return options;
        }(),
        page);
    close->setObjectName(QStringLiteral("closeEditor"));
    top->addWidget(close);
    outer->addLayout(top);
    QWidget* form = nullptr;
    QVBoxLayout* column = formColumn(outer, page, &form);
    if (!column) {
        return page;
    }
    column->addWidget(subjectsBox(form));
    column->addWidget(resourcesBox(form));
    column->addWidget(dateRangeRow(QStringLiteral("下发日期总区间"), form));

    const QColor orange = Palette::orange();
    const QColor red = Palette::red();
    {
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(new TextLabel(QStringLiteral("任务完成类型"), heading(), content));
        inner->addLayout(choiceRow(
            content, {{1, QStringLiteral("单次任务")}, {2, QStringLiteral("循环任务")}}, model_.executeType,
            QStringLiteral("executeType"), [this](qint64 v) { chooseExecuteType(v); }));
        inner->addWidget(note(QStringLiteral("* 单次任务: 一次完成，过期作废；每天可多次下发。\n* 循环任务: "
                                             "不断循环，多次完成，不会过期，常驻首页；仅下发一次。"),
                              orange, content));
        column->addWidget(card(content, form));
    }
    {
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout;
        head->addWidget(new TextLabel(
            QStringLiteral("24H") +
                (model_.timeType == 1 ? QStringLiteral("【随机】") : QStringLiteral("【固定】")) +
                QStringLiteral("下发策略"),
            heading(), content));
        if (model_.executeType == 1 && model_.timeType == 1) {
            summary_ = new TextLabel(QString(), {}, content);
            summary_->setObjectName(QStringLiteral("budgetSummary"));
            head->addWidget(summary_, 1);
            updateSummary();
        } else {
            head->addStretch(1);
        }
        inner->addLayout(head);
        addDailyStrategy(inner, QStringLiteral("  24H下发开始时间"), QStringLiteral("  24H下发结束时间"),
                         QStringLiteral("选择开始时间"), QStringLiteral("选择结束时间"), content);
        if (model_.executeType == 1 && model_.timeType == 1) {
            addCountFields(inner, QStringLiteral("24H下发次数"),
                           QStringLiteral("请输入任务下发的最小间隔时间"), content);
        }
        if (model_.executeType == 1) {
            addAliveField(inner, content);
        }
        column->addWidget(card(content, form));
    }
    if (model_.executeType == 1) {
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(new TextLabel(QStringLiteral("计划循环周期"), heading(), content));
        inner->addLayout(choiceRow(
            content, {{1, QStringLiteral("按天")}, {2, QStringLiteral("按月")}, {3, QStringLiteral("按年")}},
            model_.resetIntervalUnit, QStringLiteral("resetUnit"), [this](qint64 v) { chooseResetUnit(v); }));
        auto* row = new QHBoxLayout;
        row->addWidget(
            note(QStringLiteral("* 以支持每天任务、每周/7天任务、每月任务等，重置后，按以上规则重新开始执行"),
                 orange, content),
            1);
        row->addWidget(new TextLabel(QStringLiteral("每"), heading(), content));
        row->addWidget(
            numberField(Model::kResetInterval, QString(), QStringLiteral("请输入间隔时间"), content, 200));
        row->addWidget(new TextLabel(resetUnitLabel(model_.resetIntervalUnit) + QStringLiteral("循环"),
                                     heading(), content));
        inner->addLayout(row);
        column->addWidget(card(content, form));
    }
    {
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(new TextLabel(QStringLiteral("下发起始配置"), heading(), content));
        inner->addLayout(choiceRow(
            content, {{1, QStringLiteral("同组统一日期始发")}, {3, QStringLiteral("按被试入组时间始发")}},
            model_.type, QStringLiteral("startKind"), [this](qint64 v) { chooseStartKind(v); }));
        inner->addWidget(note(QStringLiteral("* 请谨慎选择，该选项不支持修改。"), red, content));
        inner->addWidget(note(
            QStringLiteral("* 同组统一日期始发: "
                           "问卷在同一天下发给组内被试，下发次数和每次下发的时间区间相同（例：都在9：00-"
                           "12：00间下发），但下发时间点随机。\n"
                           "* 按被试入组时间始发: "
                           "根据不同被试的入组时间，下发问卷。个性化配置可在“计划“栏的”被试计划“中修改。"),
            orange, content));
        inner->addWidget(thinDivider(content));
        if (model_.type == 3) {
            addPlanDayFields(inner, content);
        }
        column->addWidget(card(content, form));
    }
    column->addWidget(pushSwitchRow(form));
    column->addStretch();
    outer->addWidget(scrollingArea(form, page, Qt::Vertical), 1);
    outer->addWidget(bottomBar(page));
    if (params_.bottomPadding > 0) {
        outer->addSpacing(params_.bottomPadding);
    }
    return page;
}

}  // namespace qd::client
