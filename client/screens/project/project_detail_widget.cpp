#include "client/screens/project/project_detail_widget.h"

#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/screens/project/project_page_parts.h"
#include "client/stores/project_store.h"
#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/inputs/tag_input.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "models/api/user_api.h"
#include "models/research/research_phases.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include <exception>

namespace qd::client {

using framework::NavCategory;
using framework::TextLabel;
using framework::UserInfo;
using research::ResearchGroup;
using research::ResearchMember;
namespace Palette = framework::Palette;


const QStringList& ProjectDetailWidget::phaseChoices() {
    static const QStringList codes{
        QStringLiteral("0W"), QStringLiteral("1W"), QStringLiteral("2W"),  QStringLiteral("3W"), QStringLiteral("1M"),
        QStringLiteral("5W"), QStringLiteral("6W"), QStringLiteral("7W"),  QStringLiteral("2M"), QStringLiteral("3M"),
        QStringLiteral("6M"), QStringLiteral("9M"), QStringLiteral("1Y"), QStringLiteral("18M"), QStringLiteral("2Y")};
    return codes;
}

QString ProjectDetailWidget::phasesToSend(const QStringList& codes) {
    return models::ResearchPhases::parse(codes.join(u',')).join(u',');
}

ProjectDetailWidget::ProjectDetailWidget(qint64 projectId, Services services, QWidget* parent)
    : QWidget(parent),
      projectId_(projectId),
      services_(std::move(services)),
      form_(new framework::FormState(this)),
      groupNameController_(new framework::TextEditingController({}, this)),
      groupDescriptionController_(new framework::TextEditingController({}, this)),
      numPrefixController_(new framework::TextEditingController({}, this)),
      memberSearchController_(new framework::TextEditingController({}, this)) {
    if (!services_.clock) {
        services_.clock = &framework::Clock::system();
    }
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    redraw();

    // The start, after the first frame: the detail with its first group, the members, and the two
    // resource option lists, each beginning with "无".
    subjectNavOptions_ = {models::SimpleConfig::emptyConfig()};
    researchNavOptions_ = {models::SimpleConfig::emptyConfig()};
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshProjectDetail(true);
            refreshProjectMembers();
            if (services_.itemApi) {
                framework::detachTask(loadNavOptions(this, services_.itemApi, 11),
                                      QStringLiteral("the subject resources"));
                framework::detachTask(loadNavOptions(this, services_.itemApi, 12),
                                      QStringLiteral("the research resources"));
            }
        },
        Qt::QueuedConnection);
}

ProjectDetailWidget::~ProjectDetailWidget() = default;

qint64 ProjectDetailWidget::nowMs() const {
    return services_.clock->nowMs();
}

QString ProjectDetailWidget::title() const {
    return name_ + QStringLiteral("（") + QString::number(loadedProjectId_) + QStringLiteral("）");
}

// --- Loading -------------------------------------------------------------------------------------

void ProjectDetailWidget::refreshProjectDetail(bool selectFirst) {
    framework::detachTask(loadDetail(this, services_.projectApi, projectId_, ++detailGeneration_, selectFirst),
                          QStringLiteral("the project detail"));
}

QCoro::Task<> ProjectDetailWidget::loadDetail(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> api,
                                              qint64 projectId, quint64 generation, bool selectFirst) {
    std::optional<research::ResearchProjectDetail> detail;
    try {
        detail = co_await api->queryResearchProjectDetail(projectId);
    } catch (...) {
        // Recorded by the client on its way out; the page keeps what it shows.
    }
    // A reload started meanwhile supersedes this one.
    if (!detail || !self || self->detailGeneration_ != generation) {
        co_return;
    }
    self->projectDetail_ = detail;
    self->loadedProjectId_ = detail->id;
    self->name_ = detail->name;
    self->description_ = detail->description;
    self->groups_ = detail->researchGroup;
    self->redraw();
    if (selectFirst && !detail->researchGroup.isEmpty()) {
        self->selectProjectGroup(detail->researchGroup.first());
    }
}

void ProjectDetailWidget::selectProjectGroup(const ResearchGroup& group) {
    const quint64 generation = ++selectionGeneration_;
    selectedGroup_ = group;
    selectedSubjectNavId_ = group.subjectNavId;
    selectedResearchNavId_ = group.researchNavId;
    subjectCategories_.clear();
    researchCategories_.clear();
    categoryTabIndex_ = 0;
    redraw();
    if (selectedSubjectNavId_ > 0) {
        framework::detachTask(loadCategories(this, services_.projectApi, group.subjectNavId, generation, true),
                              QStringLiteral("the subject categories"));
    }
    if (selectedResearchNavId_ > 0) {
        framework::detachTask(loadCategories(this, services_.projectApi, group.researchNavId, generation, false),
                              QStringLiteral("the research categories"));
    }
}

QCoro::Task<> ProjectDetailWidget::loadCategories(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> api,
                                                  qint64 navId, quint64 generation, bool subjectSide) {
    std::optional<QList<NavCategory>> categories;
    try {
        categories = co_await api->queryResearchSchedule(navId);
    } catch (...) {
        // Recorded by the client on its way out; the page keeps what it shows.
    }
    // Only the latest selection's categories are shown.
    if (!categories || !self || self->selectionGeneration_ != generation) {
        co_return;
    }
    (subjectSide ? self->subjectCategories_ : self->researchCategories_) = *categories;
    self->redraw();
}

void ProjectDetailWidget::refreshProjectMembers() {
    if (!services_.projectApi || !services_.userApi) {
        return;
    }
    framework::detachTask(
        loadMembers(this, services_.projectApi, services_.userApi, projectId_, ++membersGeneration_),
        QStringLiteral("the project members"));
}

QCoro::Task<> ProjectDetailWidget::loadMembers(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> projects,
                                               std::shared_ptr<models::UserApi> users, qint64 projectId,
                                               quint64 generation) {
    std::optional<QList<ResearchMember>> members;
    try {
        members = co_await projects->queryResearchMembers(projectId);
    } catch (...) {
        // Recorded by the client on its way out; the page keeps what it shows.
    }
    if (!members || !self || self->membersGeneration_ != generation) {
        co_return;
    }
    self->members_ = *members;
    std::optional<QList<UserInfo>> accounts;
    try {
        const QList<qint64> types{100, 0, 1000};
        accounts = co_await users->queryUserListByStatus(types);
    } catch (...) {
        // Recorded by the client on its way out; the page keeps what it shows.
    }
    if (!accounts || !self || self->membersGeneration_ != generation) {
        co_return;
    }
    QList<UserInfo> candidates;
    for (const UserInfo& account : *accounts) {
        const bool member = std::any_of(self->members_.cbegin(), self->members_.cend(),
                                        [&](const ResearchMember& m) { return m.userId == account.userId; });
        if (!member) {
            candidates << account;
        }
    }
    self->candidates_ = candidates;
    self->redraw();
}

QCoro::Task<> ProjectDetailWidget::loadNavOptions(QPointer<ProjectDetailWidget> self, std::shared_ptr<ItemApi> api,
                                                  qint64 navType) {
    std::optional<QList<models::SimpleConfig>> options;
    try {
        options = co_await api->queryNavSimpleList(navType);
    } catch (...) {
        // Recorded by the client on its way out; the page keeps what it shows.
    }
    if (!options || !self) {
        co_return;
    }
    (navType == 11 ? self->subjectNavOptions_ : self->researchNavOptions_).append(*options);
    self->redraw();
}

// --- Frame ---------------------------------------------------------------------------------------

void ProjectDetailWidget::setMainTab(int index) {
    if (isAdding_ || isEditingGroup_ || index == mainTabIndex_) {
        return;
    }
    mainTabIndex_ = index;
    redraw();
}

void ProjectDetailWidget::setCategoryTab(int index) {
    // Stored without a redraw.
    categoryTabIndex_ = index;
}

void ProjectDetailWidget::closePanel() {
    isAdding_ = false;
    isEditingGroup_ = false;
    redraw();
}

void ProjectDetailWidget::redraw() {
    // Views being replaced may be the sender of the signal that led here: they go later.
    for (QWidget* old : {appBar_, body_}) {
        if (old) {
            old->hide();
            column_->removeWidget(old);
            old->deleteLater();
        }
    }
    appBar_ = nullptr;
    appBarAction_ = nullptr;
    submitButton_ = nullptr;
    memberSearchEdit_ = nullptr;
    candidateGrid_ = nullptr;
    candidateHolder_ = nullptr;
    const bool panelOpen = isAdding_ || isEditingGroup_;
    if (!panelOpen) {
        appBar_ = buildAppBar();
        column_->addWidget(appBar_);
    }
    if (panelOpen) {
        auto* holder = new QWidget(this);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(16, 16, 16, 16);
        QWidget* panel = mainTabIndex_ == 1 ? buildAddingMember() : buildAddingGroup();
        panel->setMaximumWidth(mainTabIndex_ == 1 ? 1200 : 800);
        row->addStretch();
        row->addWidget(panel, 100);
        row->addStretch();
        body_ = holder;
    } else {
        body_ = buildTabs();
    }
    column_->addWidget(body_, 1);
    emit redrawn();
}

QWidget* ProjectDetailWidget::buildAppBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("projectAppBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addWidget(new TextLabel(title(), {{}, 18, 700, framework::inkColor(Palette::black87())}, bar), 1);
    const QIcon add = framework::svgIcon(framework::materialIconPath(QStringLiteral("add")), framework::AppColors::mainColor());
    if (mainTabIndex_ == 0) {
        const bool mayCreate = (services_.isAdminOrSuper && services_.isAdminOrSuper()) ||
                               (services_.hasPermission && services_.hasPermission(QStringLiteral("group:create")));
        if (mayCreate) {
            appBarAction_ = new framework::IconTextButton([this] { pressAddGroup(); }, add, QStringLiteral("新增分组"),
                                                          compactButton(), bar);
        }
    } else {
        appBarAction_ = new framework::IconTextButton([this] { pressAddMember(); }, add, QStringLiteral("新增成员"),
                                                      compactButton(), bar);
    }
    if (appBarAction_) {
        row->addWidget(appBarAction_);
    }
    return bar;
}

QWidget* ProjectDetailWidget::buildTabs() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);
    auto* tabs = new QTabBar(page);
    tabs->setObjectName(QStringLiteral("mainTabs"));
    tabs->addTab(services_.words.subject + QStringLiteral("分组"));
    tabs->addTab(services_.words.researchProjectName + QStringLiteral("成员"));
    tabs->setCurrentIndex(mainTabIndex_);
    tabs->setExpanding(false);
    connect(tabs, &QTabBar::currentChanged, this, [this](int index) { setMainTab(index); });
    column->addWidget(tabs);
    column->addWidget(mainTabIndex_ == 0 ? buildTaskGroupList() : buildMembers(), 1);
    return page;
}

// --- App-bar actions -------------------------------------------------------------------------------

void ProjectDetailWidget::pressAddGroup() {
    if (!projectDetail_) {
        framework::Application::toast(QStringLiteral("请先选择项目"));
        return;
    }
    if (projectDetail_->endTime < nowMs()) {
        framework::Application::toast(QStringLiteral("项目 【") + projectDetail_->name + QStringLiteral("】 已到期"));
        return;
    }
    // A fresh form; the number prefix and the numbering choice stay from the last opening.
    groupNameController_->clear();
    groupDescriptionController_->clear();
    startDateText_.clear();
    endDateText_.clear();
    delete tagController_;
    tagController_ = new framework::TagController({}, this);
    subjectTagList_.clear();
    phaseCodes_ = {QStringLiteral("0W")};
    showHealthyChoice_ = 1;
    pushWithMsgChoice_ = 0;
    subjectNavChoice_ = selectedSubjectNavId_;
    researchNavChoice_ = selectedResearchNavId_;
    formExtras_.clear();
    isAdding_ = true;
    redraw();
}

void ProjectDetailWidget::pressAddMember() {
    if (!projectDetail_) {
        framework::Application::toast(QStringLiteral("请先选择项目"));
        return;
    }
    memberSearchController_->clear();
    memberSearchText_.clear();
    isAdding_ = true;
    redraw();
}

}  // namespace qd::client
