#pragma once

#include "models/task/task_board.h"
#include "research/models/research_group.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace qd::framework {
class FormState;
class TextEditingController;
}  // namespace qd::framework

namespace qd::client {

class GroupTaskApi;
class ProjectApi;
class ProjectStore;

// The page "/group" ("科研分组"): every research group of every status on the left; on the right the
// selected one with its switches ("启用", "默认分组"), its rename field and the grid of its task
// items; and the form that creates a task group. The controls do not depend on the account's
// rights: the backend refuses what the account may not change. A failed request changes nothing.
class GroupScreen : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<ProjectApi> projectApi;
        std::shared_ptr<GroupTaskApi> taskApi;
        std::shared_ptr<ProjectStore> projectStore;  // may be null
        // Today, for the date picker; null: the system clock.
        std::function<QDate()> today;
    };

    explicit GroupScreen(Services services, QWidget* parent = nullptr);
    ~GroupScreen() override;

    // --- State --------------------------------------------------------------------------------
    const QList<research::ResearchGroup>& groups() const { return groups_; }
    const std::optional<research::ResearchGroup>& selectedGroup() const { return selectedGroup_; }
    const QList<models::TaskBoard>& taskItems() const { return taskItems_; }
    bool isAdding() const { return isAdding_; }
    bool isEditingName() const { return isEditingName_; }
    const QString& startDateText() const { return startDateText_; }
    const QString& endDateText() const { return endDateText_; }
    framework::FormState* form() const { return form_; }
    framework::TextEditingController* groupNameController() const { return groupNameController_; }
    bool isSubmitting() const { return submitting_; }

    // --- Controls -----------------------------------------------------------------------------
    void refreshGroups(bool selectFirst);
    void selectTaskGroup(const research::ResearchGroup& group);
    void toggleAdding();
    void toggleStatus();
    void makeDefault();
    void setEditingName(bool editing);
    void saveName();
    // Asks "是否删除？" first.
    void preDelete(const models::TaskBoard& item);
    void deleteItem(qint64 id);
    // A date picked for the start ("startTime") or the end ("endTime") row.
    void applyPickedDate(bool start, const QDate& date);
    void pickDate(bool start);
    void submit();

    QWidget* body() const { return body_; }
    QAbstractButton* submitButton() const { return submitButton_; }

signals:
    void redrawn();

private:
    void redraw();
    QWidget* buildAppBar();
    QWidget* buildTaskGroupList();
    QWidget* buildSelected();
    QWidget* buildAdding();
    void changed(const research::ResearchGroup& group, bool refreshStore, const QString& toast);
    static QCoro::Task<> loadGroups(QPointer<GroupScreen> self, std::shared_ptr<ProjectApi> api, bool selectFirst);
    static QCoro::Task<> loadItems(QPointer<GroupScreen> self, std::shared_ptr<GroupTaskApi> api, qint64 groupId);
    static QCoro::Task<> change(QPointer<GroupScreen> self, QCoro::Task<research::ResearchGroup> call,
                                bool refreshStore, QString toast);
    static QCoro::Task<> removeItem(QPointer<GroupScreen> self, std::shared_ptr<GroupTaskApi> api, qint64 id);
    static QCoro::Task<> confirmDelete(QPointer<GroupScreen> self, qint64 id);
    static QCoro::Task<> create(QPointer<GroupScreen> self, std::shared_ptr<ProjectApi> api, QString json);

    Services services_;
    QVBoxLayout* column_ = nullptr;
    QWidget* appBar_ = nullptr;
    QWidget* body_ = nullptr;
    QAbstractButton* submitButton_ = nullptr;
    QList<research::ResearchGroup> groups_;
    std::optional<research::ResearchGroup> selectedGroup_;
    QList<models::TaskBoard> taskItems_;
    bool isAdding_ = false;
    bool isEditingName_ = false;
    bool submitting_ = false;
    QString startDateText_;
    QString endDateText_;
    QVariantMap formExtras_;
    // The adding form's values across a redraw (a picked date rebuilds the form).
    QVariantMap typed_;
    framework::TextEditingController* groupNameController_ = nullptr;
    framework::FormState* form_ = nullptr;
};

}  // namespace qd::client
