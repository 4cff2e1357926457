#pragma once

#include "client/screens/schedule/plan_card.h"
#include "client/screens/schedule/schedule_config_sub_edit_view.h"
#include "client/screens/schedule/schedule_services.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/paging/page_result.h"
#include "research/models/task_schedule.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qd::client {

// The subjects' copies of one enrolment plan (route "/schedule/subTask/..."), page by page: each can
// be started, restarted, previewed and edited in a dialog ("个性化配置").
class ScheduleConfigSubWidget : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        qint64 groupId = 0;
        qint64 parentId = 0;
        qint64 navType = 11;
        qint64 navId = 0;
        QString title;
        qint64 navEndTime = 0;
    };

    ScheduleConfigSubWidget(Inputs inputs, ScheduleServices services, QWidget* parent = nullptr);

    const Inputs& inputs() const { return inputs_; }
    QString title() const { return inputs_.title + QStringLiteral(" 被试计划列表"); }
    const std::optional<framework::PageResult<research::TaskSchedule>>& planPage() const { return planPage_; }
    int currentPage() const { return currentPage_; }
    const QList<framework::NavCategory>& categories() const { return categories_; }
    const PlanTestRun& preview() const { return preview_; }

    // --- Controls -----------------------------------------------------------------------------
    void initData();
    void refreshSchedulePage(int page);
    void choosePage(int index);
    void previewPlan(const research::TaskSchedule& plan);
    void changeStatus(const research::TaskSchedule& plan);
    void editPlan(const research::TaskSchedule& plan);
    // The open edit dialog's editor, or null.
    ScheduleConfigSubEditView* editor() const { return editor_; }
    // Closes the edit dialog and reloads the current page.
    void closeEditor();

    QWidget* body() const { return body_; }

signals:
    void redrawn();
    void plansLoaded();

private:
    void redraw();
    static QCoro::Task<> loadPage(QPointer<ScheduleConfigSubWidget> self, ScheduleServices services,
                                  Inputs inputs, int page, int generation);
    static QCoro::Task<> loadTree(QPointer<ScheduleConfigSubWidget> self, ScheduleServices services,
                                  qint64 navId, int generation);
    static QCoro::Task<> openEditor(QPointer<ScheduleConfigSubWidget> self, research::TaskSchedule plan,
                                    framework::NavCategory category, QString title);

    Inputs inputs_;
    ScheduleServices services_;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    std::optional<framework::PageResult<research::TaskSchedule>> planPage_;
    int currentPage_ = 1;
    QList<framework::NavCategory> categories_;
    PlanTestRun preview_;
    QPointer<ScheduleConfigSubEditView> editor_;
    int pageGeneration_ = 0;
    int treeGeneration_ = 0;
};

}  // namespace qd::client
