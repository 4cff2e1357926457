#pragma once

#include "client/screens/schedule/push_plan_editor_view.h"
#include "models/research/user_subject.h"

#include <optional>

class QAbstractButton;

namespace qd::client {

// One subject's own copy of a group plan ("个性化配置"): the node's resources, the plan dates (up to
// the group plan's end), the daily strategy, counts and validity, the push switch and, for plans
// counted from enrolment, the first and last day. It only updates the plan it was opened for, and
// starts or restarts it.
class ScheduleConfigSubEditView : public PushPlanEditorView {
    Q_OBJECT

public:
    ScheduleConfigSubEditView(qint64 planId, qint64 navEndTime, framework::NavCategory category,
                              std::optional<models::UserSubject> subject, ScheduleServices services,
                              QWidget* parent = nullptr);

    qint64 planId() const { return planId_; }

    void initData();
    void save();
    void start();
    void restart();

    QAbstractButton* saveButton() const { return saveButton_; }
    QAbstractButton* startButton() const { return startButton_; }
    QAbstractButton* restartButton() const { return restartButton_; }

protected:
    QWidget* buildPage() override;
    void reload() override { initData(); }

private:
    static QCoro::Task<> load(QPointer<ScheduleConfigSubEditView> self);
    static QCoro::Task<> send(QPointer<ScheduleConfigSubEditView> self, QString body);

    qint64 planId_;
    std::optional<models::UserSubject> subject_;
    QAbstractButton* saveButton_ = nullptr;
    QAbstractButton* startButton_ = nullptr;
    QAbstractButton* restartButton_ = nullptr;
};

}  // namespace qd::client
