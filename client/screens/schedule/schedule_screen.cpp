#include "client/screens/schedule/schedule_screen.h"

#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/logging.h"
#include "client/screens/project/project_page_parts.h"
#include "client/screens/schedule/group_node_config_widget.h"
#include "client/screens/schedule/plan_page_bar.h"
#include "client/stores/default_selection.h"
#include "client/stores/project_store.h"
#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/event_bus.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "framework/utils/date_util.h"
#include "widgets/api/ema_api.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace qd::client {

using framework::TextLabel;
namespace Palette = framework::Palette;

namespace {

const QString kReLogin = QStringLiteral("relogin");
constexpr qint64 kMinuteMs = 60'000;

QString cutName(const QString& name) {
    return name.size() > 8 ? name.left(8) + QStringLiteral("...") : name;
}

QIcon material(const char* name, const QColor& color = framework::AppColors::mainColor()) {
    return framework::svgIcon(framework::materialIconPath(QString::fromLatin1(name)), color);
}

}  // namespace

ScheduleScreen::ScheduleScreen(ScheduleServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("ScheduleScreen"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Every live research page hears an account switch, not only the first one subscribed.
    framework::EventBus::instance().on(kReLogin, framework::EventListener(this, &ScheduleScreen::onRelogin),
                                       framework::SubscribeOptions{true});
    redraw();
    QMetaObject::invokeMethod(
        this,
        [this] {
            currentTab_ = 0;
            initData();
        },
        Qt::QueuedConnection);
}

ScheduleScreen::~ScheduleScreen() {
    framework::EventBus::instance().off(kReLogin, framework::EventListener(this, &ScheduleScreen::onRelogin));
}

// --- Loading --------------------------------------------------------------------------------------

void ScheduleScreen::initData() {
    navOptions_ = {models::SimpleConfig::emptyConfig()};
    if (services_.itemApi) {
        framework::detachTask(loadNavOptions(this, services_), QStringLiteral("the navigation options"));
    }
    refreshProjectGroups();
}

QCoro::Task<> ScheduleScreen::loadNavOptions(QPointer<ScheduleScreen> self, ScheduleServices services) {
    try {
        QList<models::SimpleConfig> options = co_await services.itemApi->queryNavSimpleList(11);
        if (self) {
            self->navOptions_ += options;
        }
    } catch (const std::exception& error) {
        qCDebug(lcClient).noquote() << QStringLiteral("暂无资源 ") + QString::fromUtf8(error.what());
    }
}

void ScheduleScreen::refreshProjectGroups() {
    framework::detachTask(refresh(this, services_), QStringLiteral("reloading the schedule's projects"));
}

void ScheduleScreen::onRelogin() {
    refreshProjectGroups();
}

QCoro::Task<> ScheduleScreen::refresh(QPointer<ScheduleScreen> self, ScheduleServices services) {
    try {
        co_await services.projectStore->getAllProjects();
    } catch (...) {
        // Kept in the store's error text; the page keeps what it shows.
        co_return;
    }
    if (self) {
        self->initScreen();
    }
}

void ScheduleScreen::initScreen() {
    framework::detachTask(choose(this, services_),
                          QStringLiteral("choosing the schedule's project and group"));
}

QCoro::Task<> ScheduleScreen::choose(QPointer<ScheduleScreen> self, ScheduleServices services) {
    if (!self || services.projectStore->researchProjects().get().isEmpty()) {
        co_return;
    }
    const std::optional<qint64> currentProject =
        self->projectId_ >= 0 ? std::optional<qint64>(self->projectId_) : std::nullopt;
    const std::optional<qint64> currentGroup =
        self->groupId_ >= 0 ? std::optional<qint64>(self->groupId_) : std::nullopt;
    const DefaultSelection selection = co_await applyDefaultSelection(
        *services.projectStore, *services.preferences, currentProject, currentGroup);
    if (!self || !selection.project) {
        co_return;
    }
    self->navType_ = 11;
    self->project_ = selection.project;
    self->projectId_ = selection.project->id;
    self->projectItems_.clear();
    for (const framework::UserProject& project : services.projectStore->researchProjects().get()) {
        self->projectItems_ << qMakePair(QString::number(project.id), project.shortName());
    }
    self->groups_ = services.projectStore->queryGroups(self->projectId_);
    if (self->groups_.isEmpty() || !selection.group) {
        self->redraw();
        co_return;
    }
    self->group_ = selection.group;
    self->groupId_ = selection.group->id;
    self->groupItems_.clear();
    for (const research::ResearchGroup& group : self->groups_) {
        self->groupItems_ << qMakePair(QString::number(group.id), cutName(group.name));
    }
    self->redraw();
    if (self->group_->subjectNavId > 0) {
        self->loadCategories(self->group_->subjectNavId, false);
    }
    // The tab the user is on stays; the plans it shows are brought up to date.
    if (self->currentTab_ == 1) {
        self->refreshSchedulePage(self->planPageNumber_);
    }
}

void ScheduleScreen::loadCategories(qint64 navId, bool clearOnFailure) {
    framework::detachTask(loadTree(this, services_, navId, ++treeGeneration_, clearOnFailure),
                          QStringLiteral("the schedule's categories"));
}

QCoro::Task<> ScheduleScreen::loadTree(QPointer<ScheduleScreen> self, ScheduleServices services, qint64 navId,
                                       int generation, bool clearOnFailure) {
    QList<framework::NavCategory> list;
    try {
        list = co_await services.projectApi->queryResearchSchedule(navId);
    } catch (...) {
        if (clearOnFailure) {
            qCDebug(lcClient).noquote() << QStringLiteral("查找资源失败");
        }
        co_return;
    }
    if (!self || generation != self->treeGeneration_) {
        co_return;
    }
    self->categories_ = std::move(list);
    self->redraw();
    emit self->categoriesLoaded();
}

void ScheduleScreen::refreshSchedulePage(int page) {
    if (groupId_ < 0) {
        return;
    }
    planPageNumber_ = page;
    framework::detachTask(loadPage(this, services_, page, groupId_, projectId_, ++pageGeneration_),
                          QStringLiteral("the schedule's plans"));
}

QCoro::Task<> ScheduleScreen::loadPage(QPointer<ScheduleScreen> self, ScheduleServices services, int page,
                                       qint64 groupId, qint64 projectId, int generation) {
    std::optional<framework::PageResult<research::TaskSchedule>> answer;
    try {
        answer = co_await services.researchApi->queryTaskSchedulePage(page, groupId, 11);
    } catch (...) {
        // Reported by the REST layer; the previous page stays.
    }
    if (self && generation == self->pageGeneration_) {
        if (answer) {
            self->planPage_ = std::move(answer);
        }
        self->redraw();
        emit self->plansLoaded();
    }
    // A page closed before its reply came (the account signed out, the window went) leaves the
    // remembered choice alone: the preferences it would write may belong to another account by now.
    if (answer && self && services.preferences) {
        co_await saveDefaultSelection(*services.preferences, projectId, groupId);
    }
}

// --- Choices --------------------------------------------------------------------------------------

void ScheduleScreen::chooseProject(qint64 id) {
    projectId_ = id;
    project_ = services_.projectStore->queryProject(id);
    framework::detachTask(services_.projectStore->setSelectedProject(project_),
                          QStringLiteral("selecting the project"));
    groups_ = services_.projectStore->queryGroups(id);
    if (groups_.isEmpty()) {
        groupItems_.clear();
        planPage_.reset();
        categories_.clear();
        group_.reset();
        groupId_ = -1;
        ++treeGeneration_;
        ++pageGeneration_;
        redraw();
        return;
    }
    group_ = groups_.first();
    groupId_ = group_->id;
    categories_.clear();
    groupItems_.clear();
    for (const research::ResearchGroup& group : groups_) {
        groupItems_ << qMakePair(QString::number(group.id), group.name);
    }
    redraw();
    if (group_->subjectNavId > 0) {
        loadCategories(group_->subjectNavId, true);
    } else {
        ++treeGeneration_;
    }
    refreshSchedulePage(1);
}

void ScheduleScreen::chooseGroup(qint64 id) {
    categories_.clear();
    groupId_ = id;
    group_.reset();
    for (const research::ResearchGroup& group : groups_) {
        if (group.id == id) {
            group_ = group;
        }
    }
    redraw();
    if (group_ && group_->subjectNavId > 0) {
        loadCategories(group_->subjectNavId, true);
    } else {
        ++treeGeneration_;
    }
    refreshSchedulePage(1);
}

void ScheduleScreen::chooseTab(int tab) {
    currentTab_ = tab;
    if (tabs_ && tabs_->currentIndex() != tab) {
        tabs_->setCurrentIndex(tab);
    }
    if (tab == 1) {
        refreshSchedulePage(1);
    } else {
        initScreen();
    }
}

void ScheduleScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!wasHidden_) {
        return;
    }
    // Back from a page opened over this one.
    wasHidden_ = false;
    if (currentTab_ == 1) {
        refreshSchedulePage(1);
    } else {
        redraw();
    }
}

void ScheduleScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    wasHidden_ = true;
}

// --- Configuration and dispatch -------------------------------------------------------------------

void ScheduleScreen::openNodeConfig(const framework::NavCategory& category) {
    configCategory_ = category;
    configShown_ = !configShown_;
    redraw();
}

void ScheduleScreen::closeNodeConfig() {
    configShown_ = false;
    redraw();
}

void ScheduleScreen::openDispatch(const framework::NavContentNodeData& item) {
    validityField_ = nullptr;
    sendSms_ = 0;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    const framework::TextStyle text{{}, 14, 400, framework::inkColor(Palette::black87())};
    column->addWidget(new TextLabel(QStringLiteral("确定批量下发到该组所有成员?"), text, content));
    auto* smsRow = new QHBoxLayout;
    smsRow->addWidget(new TextLabel(QStringLiteral("是否发送短信："), text, content));
    auto* choices = new QButtonGroup(content);
    const QStringList labels{QStringLiteral("不发送"), QStringLiteral("发送")};
    for (int value = 0; value < 2; ++value) {
        auto* radio = new QRadioButton(labels[value], content);
        radio->setObjectName(value == 0 ? QStringLiteral("smsNo") : QStringLiteral("smsYes"));
        radio->setChecked(value == 0);
        choices->addButton(radio, value);
        smsRow->addWidget(radio);
    }
    connect(choices, &QButtonGroup::idClicked, this, [this](int value) { sendSms_ = value; });
    smsRow->addStretch();
    column->addLayout(smsRow);
    auto* validityRow = new QHBoxLayout;
    validityRow->addWidget(new TextLabel(QStringLiteral("有效期:"), text, content));
    auto* field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("validityField"));
    field->setPlaceholderText(QStringLiteral("请输入有效时间,置空长期有效"));
    field->setMaxLength(10);
    field->setMinimumWidth(240);
    validityField_ = field;
    validityRow->addWidget(field, 1);
    validityRow->addWidget(new TextLabel(QStringLiteral("分钟"), text, content));
    column->addLayout(validityRow);

    framework::CustomAlertDialogOptions options;
    const auto button = [&](const QString& label, const char* name, std::function<void()> action) {
        auto* view = new framework::TextElevatedButton(label, std::move(action));
        view->setObjectName(QString::fromLatin1(name));
        options.actions << view;
        return view;
    };
    QPointer<QWidget> holder = content;
    button(QStringLiteral("取消"), "dispatchCancel", [holder] {
        if (holder) {
            framework::closeDialog(holder);
        }
    });
    button(QStringLiteral("下发单次任务"), "dispatchOnce", [this, holder, item] {
        if (dispatch(item, 1) && holder) {
            framework::closeDialog(holder);
        }
    });
    button(QStringLiteral("下发常驻任务"), "dispatchStanding", [this, holder, item] {
        if (dispatch(item, 2) && holder) {
            framework::closeDialog(holder);
        }
    });
    framework::detachTask(
        [](QWidget* c, QPointer<ScheduleScreen> self,
           framework::CustomAlertDialogOptions o) -> QCoro::Task<> {
            co_await framework::showCustomAlertDialog(c, self, QStringLiteral("提示"), std::move(o));
        }(content, this, std::move(options)),
        QStringLiteral("the dispatch dialog"));
}

bool ScheduleScreen::dispatch(const framework::NavContentNodeData& item, int executeType) {
    const QString text = validityField_ ? validityField_->text().trimmed() : QString();
    qint64 alive = 0;
    if (!text.isEmpty()) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (!digits.match(text).hasMatch()) {
            framework::Application::toast(QStringLiteral("请输入正确的有效时间"));
            return false;
        }
        alive = text.toLongLong() * kMinuteMs;
    }
    if (!item.jsonId || !group_) {
        // Nothing to dispatch: the item names no content, or no group is chosen.
        framework::Application::toast(QStringLiteral("该资源暂不支持下发"));
        return false;
    }
    GroupDispatch request;
    request.jsonId = *item.jsonId;
    request.flowType = item.flowType();
    request.groupId = group_->id;
    request.parentId = group_->subjectNavId;
    request.nodeId = item.fixedNodeId;
    request.aliveTime = alive;
    request.pushWithMsg = sendSms_;
    request.taskExecuteType = executeType;
    framework::detachTask(send(services_, request), QStringLiteral("the batch dispatch"));
    return true;
}

QCoro::Task<> ScheduleScreen::send(ScheduleServices services, GroupDispatch request) {
    try {
        co_await services.emaApi->distributeUserGroupTask(request.jsonId, request.flowType, request.groupId,
                                                          request.parentId, request.nodeId, request.aliveTime,
                                                          request.pushWithMsg, request.taskExecuteType);
    } catch (...) {
        // Reported by the REST layer.
        co_return;
    }
    framework::Application::toast(QStringLiteral("发送成功"));
}

// --- Plans ----------------------------------------------------------------------------------------

void ScheduleScreen::testRun(const research::TaskSchedule& plan) {
    framework::detachTask(runPlanTest(this, services_.researchApi, &testRun_, plan.id,
                                      QStringLiteral("正在试运行中，请稍后"), [this] { redraw(); }),
                          QStringLiteral("the plan's test run"));
}

void ScheduleScreen::changeStatus(const research::TaskSchedule& plan) {
    framework::detachTask(changePlanStatus(this, services_.researchApi, plan, planNodeName(categories_, plan),
                                           [this] {
                                               if (currentTab_ == 1) {
                                                   refreshSchedulePage(1);
                                               }
                                           }),
                          QStringLiteral("the plan's state"));
}

QString ScheduleScreen::subjectPlansRoute(const research::TaskSchedule& plan) const {
    return QStringLiteral("/schedule/subTask/%1/%2/%3/%4")
        .arg(plan.groupId)
        .arg(plan.id)
        .arg(navType_)
        .arg(group_ ? group_->subjectNavId : 0);
}

void ScheduleScreen::openSubjectPlans(const research::TaskSchedule& plan) {
    if (!services_.push) {
        return;
    }
    QVariantMap extra;
    extra.insert(QStringLiteral("title"),
                 (group_ ? group_->name : QString()) + u'(' + planNodeName(categories_, plan) + u')');
    extra.insert(QStringLiteral("navEndTime"), plan.endTime);
    services_.push(subjectPlansRoute(plan), extra);
}

// --- Views ----------------------------------------------------------------------------------------

void ScheduleScreen::redraw() {
    for (QWidget* old : {appBar_, body_}) {
        if (old) {
            old->hide();
            column_->removeWidget(old);
            old->deleteLater();
        }
    }
    appBar_ = nullptr;
    tabs_ = nullptr;
    if (configShown_) {
        body_ = buildEditConfig();
    } else {
        appBar_ = buildAppBar();
        column_->addWidget(appBar_);
        auto* holder = new QWidget(this);
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        tabs_ = new QTabBar(holder);
        tabs_->setObjectName(QStringLiteral("scheduleTabs"));
        tabs_->addTab(QStringLiteral("配置"));
        tabs_->addTab(QStringLiteral("执行"));
        tabs_->setCurrentIndex(currentTab_);
        connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
            if (index >= 0) {
                chooseTab(index);
            }
        });
        stack->addWidget(tabs_, 0, Qt::AlignLeft);
        stack->addWidget(currentTab_ == 0 ? buildNavCategory() : buildPage(), 1);
        body_ = holder;
    }
    column_->addWidget(body_, 1);
    emit redrawn();
}

QWidget* ScheduleScreen::buildAppBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    const framework::TextStyle label{{}, 14, 400, framework::inkColor(Palette::black87())};
    row->addWidget(new TextLabel(QStringLiteral("任务计划与自动下发系统"),
                                 {{}, 18, 700, framework::inkColor(Palette::black87())}, bar),
                   1);
    const auto chooser = [&](const QString& name, const QString& title,
                             const QList<QPair<QString, QString>>& items, qint64 value,
                             std::function<void(qint64)> onChoose) {
        row->addWidget(new TextLabel(title, label, bar));
        auto* box = new QComboBox(bar);
        box->setObjectName(name);
        box->setMinimumWidth(140);
        for (const auto& [id, text] : items) {
            box->addItem(text, id);
        }
        box->setCurrentIndex(box->findData(QString::number(value)));
        connect(box, &QComboBox::activated, this,
                [box, onChoose](int index) { onChoose(box->itemData(index).toString().toLongLong()); });
        row->addWidget(box);
    };
    chooser(QStringLiteral("projectChooser"), QStringLiteral("项目："), projectItems_, projectId_,
            [this](qint64 id) { chooseProject(id); });
    chooser(QStringLiteral("groupChooser"), QStringLiteral("分组："), groupItems_, groupId_,
            [this](qint64 id) { chooseGroup(id); });
    auto* refreshButton = new framework::IconTextButton([this] { initData(); }, material("refresh"),
                                                        QStringLiteral("刷新"), compactButton(20), bar);
    refreshButton->setObjectName(QStringLiteral("refreshSchedule"));
    row->addWidget(refreshButton);
    return bar;
}

QWidget* ScheduleScreen::buildNavCategory() {
    if (categories_.isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无数据"), this);
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);
    for (const framework::NavCategory& category : categories_) {
        auto* card = new QWidget;
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(12, 10, 12, 10);
        auto* head = new QHBoxLayout;
        head->addWidget(new framework::IconView(material("calendar_month_outlined"), 20, card));
        head->addWidget(
            new TextLabel(category.text, {{}, 16, 600, framework::inkColor(Palette::black87())}, card), 1);
        auto* configure =
            new framework::IconTextButton([this, category] { openNodeConfig(category); }, material("edit"),
                                          QStringLiteral("配置计划"), compactButton(20), card);
        configure->setObjectName(QStringLiteral("configurePlan"));
        head->addWidget(configure);
        inner->addLayout(head);
        inner->addWidget(thinDivider(card));
        if (category.list.isEmpty()) {
            inner->addWidget(new TextLabel(QStringLiteral("暂无数据"), {{}, 14, 400, Palette::grey()}, card));
        } else {
            auto* strip = new QWidget;
            auto* items = new QHBoxLayout(strip);
            items->setContentsMargins(0, 0, 0, 0);
            items->setSpacing(10);
            for (const framework::NavContentNodeData& item : category.list) {
                framework::NavContentItemCard::Params params;
                params.node = item;
                params.showAction = true;
                params.actionText = QStringLiteral("批量下发");
                params.onAction = [this, item] { openDispatch(item); };
                auto* view = new framework::NavContentItemCard(std::move(params), strip);
                view->setFixedWidth(300);
                items->addWidget(view);
            }
            items->addStretch();
            inner->addWidget(framework::sidewaysRow(strip, card));
        }
        framework::CommonContainer::Options box;
        box.noBorder = true;
        box.padding = 0;
        box.radius = 10;
        column->addWidget(new framework::CommonContainer(card, -1, box, list));
    }
    column->addStretch();
    return scrollingArea(list, this, Qt::Vertical);
}

QWidget* ScheduleScreen::buildPage() {
    if (!planPage_ || planPage_->isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无计划配置"), this);
    }
    const qint64 today = framework::getSomeDayStart(QDateTime::fromMSecsSinceEpoch(
        services_.clock ? services_.clock->nowMs() : QDateTime::currentMSecsSinceEpoch()));
    QWidget* list = planCardColumn(
        *planPage_->result, categories_, today, [this](const research::TaskSchedule& plan, const PlanCardTexts& texts) {
            PlanCard::Options options;
            options.title = texts.nodeName;
            options.beside = texts.startKind;
            options.testPending = testRun_.pending && testRun_.planId == plan.id;
            options.onTestRun = [this, plan] { testRun(plan); };
            options.onSubjectPlans = [this, plan] { openSubjectPlans(plan); };
            options.onStatus = [this, plan] { changeStatus(plan); };
            return options;
        });
    return pagedList(
        list, pageCount(planPage_->page.total, planPage_->page.size), planPageNumber_ - 1,
        [this](int index) { refreshSchedulePage(index + 1); }, this);
}

QWidget* ScheduleScreen::buildEditConfig() {
    if (!group_ || !configCategory_) {
        return new QWidget(this);
    }
    GroupNodeConfigWidget::Params params;
    params.groupId = group_->id;
    params.groupName = group_->name;
    params.jsonId = group_->subjectNavId;
    params.groupEndTime = group_->endTime.value_or(0);
    params.navCategory = *configCategory_;
    params.onClose = [this] { closeNodeConfig(); };
    params.closeLabel = QStringLiteral("返回");
    params.closeIcon = QStringLiteral("turn_left");
    params.editPermission = true;
    params.executePermission = false;
    params.bottomPadding = 5;
    return new GroupNodeConfigWidget(std::move(params), services_, this);
}

}  // namespace qd::client
