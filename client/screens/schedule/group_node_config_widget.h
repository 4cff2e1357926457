#pragma once

#include "client/screens/schedule/push_plan_editor_view.h"
#include "framework/models/paging/page_result.h"
#include "models/research/user_subject.h"

#include <functional>
#include <optional>

class QAbstractButton;

namespace qd::client {

// The push plan of one research group for one resource category: the group's subjects and the
// category's resources, the push dates, completion kind, daily strategy, counts, cycle, start
// kind and push switch; it creates or updates the plan after a question and starts or restarts it.
// Shown in the schedule page's place and on the route "/schedule/edit".
class GroupNodeConfigWidget : public PushPlanEditorView {
    Q_OBJECT

public:
    struct Params {
        qint64 groupId = 0;
        QString groupName;
        qint64 jsonId = 0;              // the group's navigation tree
        std::function<void()> onClose;  // none: closes the route
        qint64 groupEndTime = 0;
        framework::NavCategory navCategory;
        QString closeLabel = QStringLiteral("关闭");
        QString closeIcon = QStringLiteral("close");
        bool editPermission = false;
        bool executePermission = false;
        int bottomPadding = 0;
    };

    GroupNodeConfigWidget(Params params, ScheduleServices services, QWidget* parent = nullptr);

    const Params& params() const { return params_; }
    const std::optional<framework::PageResult<models::UserSubject>>& subjectPage() const {
        return subjectPage_;
    }
    bool subjectsExpanded() const { return subjectsExpanded_; }

    // --- Controls -----------------------------------------------------------------------------
    void initData(bool showStartDialog = false);
    void toggleSubjects();
    void refreshSubjectPage(int page);
    void chooseExecuteType(qint64 executeType);
    void chooseResetUnit(qint64 unit);
    void chooseStartKind(qint64 kind);
    // "保存" / "更新": checks, asks, sends.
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
    QWidget* subjectsBox(QWidget* parent);
    QWidget* bottomBar(QWidget* parent);
    static QCoro::Task<> load(QPointer<GroupNodeConfigWidget> self, bool showStartDialog);
    static QCoro::Task<> loadSubjects(QPointer<GroupNodeConfigWidget> self, int page);
    static QCoro::Task<> send(QPointer<GroupNodeConfigWidget> self, QString body, bool create);
    static StatusWords statusWords();

    Params params_;
    std::optional<framework::PageResult<models::UserSubject>> subjectPage_;
    int subjectPageNumber_ = 1;
    bool subjectsExpanded_ = false;
    QAbstractButton* saveButton_ = nullptr;
    QAbstractButton* startButton_ = nullptr;
    QAbstractButton* restartButton_ = nullptr;
};

}  // namespace qd::client
