#pragma once

#include "client/screens/schedule/plan_labels.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QAbstractButton;

namespace qd::research {
struct TaskSchedule;
}

namespace qd::client {

class ResearchApi;
struct TaskScheduleLog;

// One push plan of a plan list: title and start kind (or subject and enrolment), rule and period in
// three columns, last reset and change, and the state with its button. The group list and the
// subject list differ in the title, the right-hand buttons and two state colours.
class PlanCard : public QWidget {
    Q_OBJECT

public:
    struct Options {
        bool subjectList = false;
        QString title;                    // the node name, or the subject's number and name
        QString beside;                   // start kind, or "入组时间: ..."
        bool testPending = false;         // this plan's test run is waiting: a ring instead of the button
        std::function<void()> onTestRun;  // "试运行" / "预览"
        std::function<void()> onSubjectPlans;  // "被试计划" (group list, start kind 3)
        std::function<void()> onEdit;          // "编辑" (subject list)
        std::function<void()> onStatus;        // "启动计划" / "重新启动"
    };

    PlanCard(const research::TaskSchedule& plan, const PlanCardTexts& texts, Options options,
             QWidget* parent = nullptr);

    // Null when the card has no such button.
    QAbstractButton* testButton() const { return testButton_; }
    QAbstractButton* subjectPlansButton() const { return subjectPlansButton_; }
    QAbstractButton* editButton() const { return editButton_; }
    QAbstractButton* statusButton() const { return statusButton_; }
    QWidget* progressRing() const { return ring_; }

private:
    QAbstractButton* testButton_ = nullptr;
    QAbstractButton* subjectPlansButton_ = nullptr;
    QAbstractButton* editButton_ = nullptr;
    QAbstractButton* statusButton_ = nullptr;
    QWidget* ring_ = nullptr;
};

// A column of plan cards, one per plan in order, as the schedule and subject-plan pages list them
// (16 at the sides and foot, 8 on top, 12 between). `optionsFor` gives a card's options from its
// plan and texts; `today` is the start of the day the texts count from.
using PlanCardOptionsFor = std::function<PlanCard::Options(const research::TaskSchedule&, const PlanCardTexts&)>;
QWidget* planCardColumn(const QList<research::TaskSchedule>& plans,
                        const QList<framework::NavCategory>& categories, qint64 today,
                        const PlanCardOptionsFor& optionsFor);

// One test run per list: while one waits, every other is refused with a toast.
struct PlanTestRun {
    bool pending = false;
    qint64 planId = -1;
};

// Asks for the start ("启动计划", to 1, for a plan not started) or restart (to 0) of a plan in a
// warning dialog titled "操作提示" and sends the change; toasts "启动成功" or "重新启动成功" and runs
// `changed` once the backend took it, while `owner` lives.
QCoro::Task<> changePlanStatus(QPointer<QWidget> owner, std::shared_ptr<ResearchApi> api,
                               research::TaskSchedule plan, QString nodeName, std::function<void()> changed);

// The result dialog of a test run: "试运行结果（最近 3 天）", each day's logs as Markdown.
void showTestRunResult(QWidget* context, const QList<TaskScheduleLog>& logs);
// The scrolling content of that dialog (1000 × 700), for tests and the dialog.
QWidget* testRunContent(const QList<TaskScheduleLog>& logs);

// Runs a plan's test for a list: refuses with `busyToast` while `run` is pending, sets it for
// `planId`, calls `changed` whenever it flips, and shows the logs. A failed run frees the list
// again and toasts "试运行失败".
QCoro::Task<> runPlanTest(QPointer<QWidget> owner, std::shared_ptr<ResearchApi> api, PlanTestRun* run,
                          qint64 planId, QString busyToast, std::function<void()> changed);

}  // namespace qd::client
