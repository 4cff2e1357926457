#pragma once

#include "client/screens/schedule/plan_card.h"
#include "client/screens/schedule/schedule_services.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_project.h"
#include "models/item/item_records.h"
#include "research/models/research_group.h"
#include "research/models/task_schedule.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QTabBar;
class QVBoxLayout;

namespace qd::client {

// The page "/schedule" ("任务计划与自动下发系统"): a project and a group chosen at the top, then two
// tabs. "配置" lists the categories of the group's subject navigation with their content items; an
// item can be dispatched to every subject of the group at once ("批量下发"), and a category's plan
// editor shown in the page's place ("配置计划"). "执行" lists the group's plans page by page; a plan
// is started, restarted or test-run there, and an enrolment plan leads to its subjects' plans.
class ScheduleScreen : public QWidget {
    Q_OBJECT

public:
    explicit ScheduleScreen(ScheduleServices services, QWidget* parent = nullptr);
    ~ScheduleScreen() override;

    // --- State --------------------------------------------------------------------------------
    qint64 projectId() const { return projectId_; }
    qint64 groupId() const { return groupId_; }
    const std::optional<research::ResearchGroup>& group() const { return group_; }
    const QList<QPair<QString, QString>>& projectItems() const { return projectItems_; }
    const QList<QPair<QString, QString>>& groupItems() const { return groupItems_; }
    const QList<framework::NavCategory>& categories() const { return categories_; }
    const std::optional<framework::PageResult<research::TaskSchedule>>& planPage() const { return planPage_; }
    int currentTab() const { return currentTab_; }
    int planPageNumber() const { return planPageNumber_; }
    bool configShown() const { return configShown_; }
    const PlanTestRun& testRun() const { return testRun_; }
    int sendSms() const { return sendSms_; }
    // The navigation options of kind 11, led by "无".
    const QList<models::SimpleConfig>& navOptions() const { return navOptions_; }

    // --- Controls -----------------------------------------------------------------------------
    void initData();
    void refreshProjectGroups();
    void initScreen();
    void onRelogin();
    void chooseProject(qint64 id);
    void chooseGroup(qint64 id);
    void chooseTab(int tab);
    // Loads page `page` (from 1) of the group's plans.
    void refreshSchedulePage(int page);
    void openNodeConfig(const framework::NavCategory& category);
    void closeNodeConfig();
    // Opens the dispatch dialog of a content item.
    void openDispatch(const framework::NavContentNodeData& item);
    // The dispatch dialog's buttons: checks the validity text and sends; false when refused.
    bool dispatch(const framework::NavContentNodeData& item, int executeType);
    void testRun(const research::TaskSchedule& plan);
    void changeStatus(const research::TaskSchedule& plan);
    void openSubjectPlans(const research::TaskSchedule& plan);
    // The route "被试计划" pushes for a plan.
    QString subjectPlansRoute(const research::TaskSchedule& plan) const;

    QLineEdit* validityField() const { return validityField_; }
    QWidget* body() const { return body_; }

signals:
    void redrawn();
    void plansLoaded();
    void categoriesLoaded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void redraw();
    QWidget* buildAppBar();
    QWidget* buildNavCategory();
    QWidget* buildPage();
    QWidget* buildEditConfig();
    void loadCategories(qint64 navId, bool clearOnFailure);
    static QCoro::Task<> refresh(QPointer<ScheduleScreen> self, ScheduleServices services);
    static QCoro::Task<> choose(QPointer<ScheduleScreen> self, ScheduleServices services);
    static QCoro::Task<> loadTree(QPointer<ScheduleScreen> self, ScheduleServices services, qint64 navId,
                                  int generation, bool clearOnFailure);
    static QCoro::Task<> loadPage(QPointer<ScheduleScreen> self, ScheduleServices services, int page,
                                  qint64 groupId, qint64 projectId, int generation);
    static QCoro::Task<> loadNavOptions(QPointer<ScheduleScreen> self, ScheduleServices services);
    static QCoro::Task<> send(ScheduleServices services, GroupDispatch request);

    ScheduleServices services_;
    QVBoxLayout* column_ = nullptr;
    QWidget* appBar_ = nullptr;
    QWidget* body_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QLineEdit* validityField_ = nullptr;

    qint64 projectId_ = -1;
    std::optional<framework::UserProject> project_;
    QList<QPair<QString, QString>> projectItems_;  // (id as text, label)
    QList<research::ResearchGroup> groups_;
    qint64 groupId_ = -1;
    std::optional<research::ResearchGroup> group_;
    QList<QPair<QString, QString>> groupItems_;
    std::optional<framework::PageResult<research::TaskSchedule>> planPage_;
    int planPageNumber_ = 1;
    int currentTab_ = 0;
    qint64 navType_ = 11;
    QList<models::SimpleConfig> navOptions_;
    QList<framework::NavCategory> categories_;
    std::optional<framework::NavCategory> configCategory_;
    bool configShown_ = false;
    PlanTestRun testRun_;
    int sendSms_ = 0;
    // Replies of a superseded category or plan request are dropped.
    int treeGeneration_ = 0;
    int pageGeneration_ = 0;
    bool wasHidden_ = false;
};

}  // namespace qd::client
