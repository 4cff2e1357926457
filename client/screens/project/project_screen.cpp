#include "client/screens/project/project_screen.h"

#include "client/data/project_api.h"
#include "client/logging.h"
#include "client/screens/project/project_page_parts.h"
#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/event_bus.h"
#include "framework/core/json.h"
#include "framework/core/uncaught_error.h"
#include "framework/models/common/time_format.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/layout/staggered_grid_layout.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "framework/utils/date_util.h"
#include "research/widgets/research_cards.h"
#include "widgets/date/date_range_picker_dialog.h"
#include "widgets/date/picker/date_range_picker_widget.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::client {

using framework::Json;
using framework::TextLabel;
using framework::UserProject;
namespace Palette = framework::Palette;

namespace {

constexpr qint64 kDayMs = 86'400'000;

QString dayText(qint64 ms) {
    return framework::formatLocalTime(ms, QStringLiteral("yy年MM月dd日"));
}

const QString kReLogin = QStringLiteral("relogin");

}  // namespace

ProjectScreen::ProjectScreen(Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      nameController_(new framework::TextEditingController({}, this)),
      descriptionController_(new framework::TextEditingController({}, this)),
      form_(new framework::FormState(this)) {
    setObjectName(QStringLiteral("ProjectScreen"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Every live research page hears an account switch, not only the first one subscribed.
    framework::EventBus::instance().on(kReLogin, framework::EventListener(this, &ProjectScreen::onReLogin),
                                       framework::SubscribeOptions{true});
    redraw();
    QMetaObject::invokeMethod(
        this, [this] { refreshResearchProject(); }, Qt::QueuedConnection);
}

ProjectScreen::~ProjectScreen() {
    framework::EventBus::instance().off(kReLogin, framework::EventListener(this, &ProjectScreen::onReLogin));
}

QString ProjectScreen::title() const {
    return services_.researchProjectName + QStringLiteral("项目");
}

bool ProjectScreen::mayAdd() const {
    const bool adminOrSuper = services_.isAdminOrSuper && services_.isAdminOrSuper();
    const bool tester = services_.isTester && services_.isTester();
    const bool mayCreate =
        services_.hasPermission && services_.hasPermission(QStringLiteral("project:create"));
    return adminOrSuper || tester || (mayCreate && !isEditing_);
}

bool ProjectScreen::mayEdit(const UserProject& project) const {
    if (services_.isAdminOrSuper && services_.isAdminOrSuper()) {
        return true;
    }
    const qint64 me = services_.userId ? services_.userId() : -1;
    return project.userId && *project.userId == me && services_.hasPermission &&
           services_.hasPermission(QStringLiteral("project:edit"));
}

// --- Loading --------------------------------------------------------------------------------------

void ProjectScreen::refreshResearchProject() {
    framework::detachTask(load(this, services_.projectApi), QStringLiteral("loading the research projects"));
}

void ProjectScreen::onReLogin() {
    refreshResearchProject();
}

QCoro::Task<> ProjectScreen::load(QPointer<ProjectScreen> self, std::shared_ptr<ProjectApi> api) {
    QList<UserProject> list;
    try {
        list = co_await api->queryResearchProjectList();
    } catch (...) {
        // Recorded by the client; the previous list stays.
        co_return;
    }
    if (self) {
        self->projects_ = std::move(list);
        self->redraw();
    }
}

// --- Controls -------------------------------------------------------------------------------------

void ProjectScreen::pressAdd() {
    typed_.clear();
    isAdding_ = !isAdding_;
    isEditing_ = false;
    form_->reset();
    formExtras_.clear();
    startText_.clear();
    endText_.clear();
    nameController_->clear();
    descriptionController_->clear();
    selectedProject_.reset();
    redraw();
}

void ProjectScreen::editProject(const UserProject& project) {
    typed_.clear();
    selectedProject_ = project;
    nameController_->setText(project.name);
    descriptionController_->setText(project.description);
    followMode_ = project.dutyMode.value_or(0);
    startText_ = dayText(project.startTime);
    endText_ = dayText(project.endTime);
    formExtras_.clear();
    isEditing_ = true;
    redraw();
}

void ProjectScreen::closeForm() {
    typed_.clear();
    isAdding_ = false;
    isEditing_ = false;
    form_->reset();
    formExtras_.clear();
    startText_.clear();
    endText_.clear();
    nameController_->clear();
    descriptionController_->clear();
    followMode_ = 0;
    selectedProject_.reset();
    redraw();
}

void ProjectScreen::applyPickedRange(const widgets::DateRange& range) {
    const qint64 start = framework::getSomeDayStart(range.start);
    const qint64 end = framework::getSomeDayEnd(range.end);
    formExtras_.insert(QStringLiteral("startTime"), start);
    formExtras_.insert(QStringLiteral("endTime"), end);
    typed_ = form_->instantValue();
    startText_ = dayText(start);
    endText_ = dayText(end);
    redraw();
}

void ProjectScreen::pickDateRange() {
    framework::detachTask(pickRange(this), QStringLiteral("the project's date range"));
}

QCoro::Task<> ProjectScreen::pickRange(QPointer<ProjectScreen> self) {
    std::optional<widgets::DateRange> initial;
    if (self->selectedProject_) {
        initial = widgets::DateRange(QDateTime::fromMSecsSinceEpoch(self->selectedProject_->startTime),
                                     QDateTime::fromMSecsSinceEpoch(self->selectedProject_->endTime));
    }
    const std::optional<widgets::DateRange> picked = co_await pickProjectRange(
        self, self->services_.clock ? *self->services_.clock : framework::Clock::system(), initial, 3650);
    if (picked && self) {
        self->applyPickedRange(*picked);
    }
}

void ProjectScreen::submit() {
    if (submitting_) {
        return;
    }
    form_->save();
    const bool editing = isEditing_;
    if (editing && selectedProject_ && !formExtras_.contains(QStringLiteral("startTime")) &&
        !formExtras_.contains(QStringLiteral("endTime"))) {
        // Unchanged dates: the project keeps its own.
        formExtras_.insert(QStringLiteral("startTime"), selectedProject_->startTime);
        formExtras_.insert(QStringLiteral("endTime"), selectedProject_->endTime);
    }
    if (!formExtras_.contains(QStringLiteral("startTime")) ||
        !formExtras_.contains(QStringLiteral("endTime"))) {
        framework::Application::toast(QStringLiteral("请选择时间"));
        return;
    }
    if (!form_->validate()) {
        return;
    }
    const QVariantMap& values = form_->value();
    Json request = Json::object();
    request["name"] = framework::toStdString(values.value(QStringLiteral("name")).toString());
    request["description"] = framework::toStdString(values.value(QStringLiteral("description")).toString());
    request["dutyMode"] = values.value(QStringLiteral("dutyMode")).toInt();
    request["startTime"] = formExtras_.value(QStringLiteral("startTime")).toLongLong();
    request["endTime"] = formExtras_.value(QStringLiteral("endTime")).toLongLong();
    if (editing && selectedProject_) {
        request["id"] = selectedProject_->id;
    } else {
        request["language"] = framework::Config::languageType;
    }
    const QString json = framework::toQString(request.dump());
    qCDebug(lcClient).noquote() << QStringLiteral("项目表单 ") + json;
    submitting_ = true;
    if (submitButton_) {
        // One request at a time: a second press before the reply would create the project twice.
        submitButton_->setEnabled(false);
    }
    framework::detachTask(send(this, services_.projectApi, json, editing),
                          QStringLiteral("saving the project"));
}

QCoro::Task<> ProjectScreen::send(QPointer<ProjectScreen> self, std::shared_ptr<ProjectApi> api, QString json,
                                  bool editing) {
    bool saved = false;
    try {
        if (editing) {
            co_await api->updateResearchProject(json);
        } else {
            co_await api->createResearchProject(json);
        }
        saved = true;
    } catch (...) {
        // Recorded by the client; the form stays open with its values.
    }
    if (!self) {
        co_return;
    }
    self->submitting_ = false;
    if (!saved) {
        if (self->submitButton_) {
            self->submitButton_->setEnabled(true);
        }
        co_return;
    }
    self->isAdding_ = false;
    self->isEditing_ = false;
    self->redraw();
    self->refreshResearchProject();
    framework::Application::toast(editing ? QStringLiteral("更新成功") : QStringLiteral("新增成功"));
}

// --- Views ----------------------------------------------------------------------------------------

void ProjectScreen::redraw() {
    for (QWidget* old : {appBar_, body_}) {
        if (old) {
            old->hide();
            column_->removeWidget(old);
            old->deleteLater();
        }
    }
    submitButton_ = nullptr;
    appBar_ = buildAppBar();
    column_->addWidget(appBar_);
    if (isAdding_ || isEditing_) {
        auto* holder = new QWidget(this);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(16, 16, 16, 16);
        QWidget* panel = buildAddProject();
        panel->setMaximumWidth(800);
        row->addStretch();
        row->addWidget(panel, 100);
        row->addStretch();
        body_ = holder;
    } else {
        body_ = buildProjectPage();
    }
    column_->addWidget(body_, 1);
    emit redrawn();
}

QWidget* ProjectScreen::buildAppBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addWidget(new TextLabel(title(), {{}, 18, 700, framework::inkColor(Palette::black87())}, bar), 1);
    if (mayAdd()) {
        const QIcon add = framework::svgIcon(framework::materialIconPath(QStringLiteral("add")),
                                             framework::AppColors::mainColor());
        auto* action = new framework::IconTextButton([this] { pressAdd(); }, add, QStringLiteral("新增项目"),
                                                     compactButton(), bar);
        action->setObjectName(QStringLiteral("addProject"));
        row->addWidget(action);
    }
    return bar;
}

QWidget* ProjectScreen::buildProjectPage() {
    if (projects_.isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无项目"), this);
    }
    auto* grid = new QWidget;
    auto* layout = new framework::StaggeredGridLayout(grid, 420, 20);
    layout->setContentsMargins(16, 16, 16, 16);
    for (const UserProject& project : projects_) {
        const bool editable = mayEdit(project);
        const qint64 id = project.id;
        layout->addWidget(research::makeProjectCard(
            project, editable, [this, project] { editProject(project); },
            [this, id] {
                if (services_.go) {
                    services_.go(QStringLiteral("/project/detail/") + QString::number(id));
                }
            },
            grid));
    }
    return scrollingArea(grid, this, Qt::Vertical);
}

QWidget* ProjectScreen::buildAddProject() {
    const bool editing = isEditing_;
    auto* content = new QWidget;
    QVBoxLayout* column =
        formPanelColumn(content, QStringLiteral("projectForm"),
                        new TextLabel(editing ? QStringLiteral("编辑项目") : QStringLiteral("新增项目"),
                                      {{}, 18, 700, framework::inkColor(Palette::black87())}, content),
                        [this] { closeForm(); });
    addNameAndDescription(form_, column, nameController_, descriptionController_, content);
    auto* mode = new framework::FormRadioGroup(
        form_, QStringLiteral("dutyMode"), QStringLiteral("随访模式"),
        typed_.value(QStringLiteral("dutyMode"), followMode_),
        {{0, QStringLiteral("开放随访")}, {1, QStringLiteral("主试随访")}}, content);
    column->addWidget(mode);
    column->addWidget(new TextLabel(
        QStringLiteral(
            "注：主试模式下，他评和下发任务，只有被试的主试可以操作；而开放模式下，每个主试都可。"),
        {{}, 12, 400, Palette::grey()}, content));

    auto* dates = new QHBoxLayout;
    dates->setSpacing(12);
    const framework::TextStyle dateStyle{{}, 14, 400, framework::inkColor(Palette::black87())};
    dates->addWidget(new TextLabel(QStringLiteral("开始时间 ") + startText_, dateStyle, content));
    dates->addWidget(new TextLabel(QStringLiteral("截止时间 ") + endText_, dateStyle, content));
    dates->addStretch();
    dates->addWidget(new framework::IconTextButton(
        [this] { pickDateRange(); },
        framework::svgIcon(framework::materialIconPath(QStringLiteral("calendar_month_outlined")),
                           framework::AppColors::mainColor()),
        QStringLiteral("选择时间"), compactButton(18), content));
    column->addLayout(dates);
    column->addWidget(thinDivider(content));

    auto* submitButton = new framework::TextElevatedButton(
        editing ? QStringLiteral("更新") : QStringLiteral("新增"), [this] { submit(); }, 0, content);
    submitButton->setObjectName(QStringLiteral("submitProject"));
    submitButton->setEnabled(!submitting_);
    submitButton_ = submitButton;
    column->addWidget(submitButton);
    column->addStretch();
    auto* card = new framework::CommonContainer(scrollingArea(content, nullptr, Qt::Vertical), -1);
    card->setParent(this);
    return card;
}

}  // namespace qd::client
