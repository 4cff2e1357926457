#pragma once

#include "framework/models/account/user_info.h"
#include "framework/models/navigation/nav_category.h"
#include "models/item/item_records.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace qd::framework {
class Clock;
class FormState;
class TagController;
class TextEditingController;
}  // namespace qd::framework

namespace qd::models {
class UserApi;
}

namespace qd::widgets {
struct DateRange;
}

namespace qd::client {

class ItemApi;
class ProjectApi;
class ProjectStore;

// The page of one research project ("/project/detail/<id>"): its groups with the selected group's
// content categories, its members, and the panels that add or edit a group and add members. It
// talks to the backend through the API clients; the project store only reloads the application's
// group list after a group changed.
//
// Replies are kept by request generation: a reload of the detail, a group selection and a member
// refresh each drop the replies of the ones they superseded, so a late reply never shows another
// group's categories. A reply that arrives after the page has gone is ignored.
class ProjectDetailWidget : public QWidget {
    Q_OBJECT

public:
    struct Words {
        QString subject = QStringLiteral("被试");
        QString researcher = QStringLiteral("研究者");
        QString researchProjectName = QStringLiteral("科研");
    };
    struct Services {
        std::shared_ptr<ProjectStore> projectStore;
        std::shared_ptr<ItemApi> itemApi;
        std::shared_ptr<ProjectApi> projectApi;
        std::shared_ptr<models::UserApi> userApi;
        std::function<bool()> isAdminOrSuper;
        std::function<bool(const QString&)> hasPermission;
        // The internal-network deployment shows the follow-up phase chips.
        std::function<bool()> isInternal;
        framework::Clock* clock = nullptr;
        Words words;
    };

    // The 15 phase chips of the group form, in their order.
    static const QStringList& phaseChoices();

    ProjectDetailWidget(qint64 projectId, Services services, QWidget* parent = nullptr);
    ~ProjectDetailWidget() override;

    qint64 projectId() const { return projectId_; }

    // --- State (read by the views and the tests) ---------------------------------------------
    bool isAdding() const { return isAdding_; }
    bool isEditingGroup() const { return isEditingGroup_; }
    int mainTabIndex() const { return mainTabIndex_; }
    const std::optional<research::ResearchProjectDetail>& projectDetail() const { return projectDetail_; }
    const std::optional<QList<research::ResearchGroup>>& groups() const { return groups_; }
    const std::optional<research::ResearchGroup>& selectedGroup() const { return selectedGroup_; }
    const QList<framework::NavCategory>& subjectCategories() const { return subjectCategories_; }
    const QList<framework::NavCategory>& researchCategories() const { return researchCategories_; }
    int categoryTabIndex() const { return categoryTabIndex_; }
    const QList<research::ResearchMember>& members() const { return members_; }
    const QList<framework::UserInfo>& candidates() const { return candidates_; }
    const QString& memberSearchText() const { return memberSearchText_; }
    const QStringList& phaseCodes() const { return phaseCodes_; }
    const QList<models::SimpleConfig>& subjectNavOptions() const { return subjectNavOptions_; }
    const QList<models::SimpleConfig>& researchNavOptions() const { return researchNavOptions_; }
    const QString& startDateText() const { return startDateText_; }
    const QString& endDateText() const { return endDateText_; }
    framework::TagController* tagController() const { return tagController_; }
    framework::FormState* form() const { return form_; }
    // The values put into the form besides its fields ("scope", "startTime", "id", ...).
    const QVariantMap& formExtras() const { return formExtras_; }
    bool isSubmitting() const { return submitting_; }
    QString title() const;
    // The candidates the adding panel lists for the current search.
    QList<framework::UserInfo> filteredCandidates() const;

    // --- Loading ---------------------------------------------------------------------------
    void refreshProjectDetail(bool selectFirst);
    void selectProjectGroup(const research::ResearchGroup& group);
    void refreshProjectMembers();

    // --- Controls --------------------------------------------------------------------------
    void setMainTab(int index);
    void setCategoryTab(int index);
    void pressAddGroup();
    void pressAddMember();
    void openEditGroup();
    void closePanel();
    void togglePhase(const QString& code);
    void setShowHealthyChoice(int value);
    void setAutoNumChoice(bool value);
    void setPushWithMsgChoice(int value);
    void setNavChoice(bool subjectSide, qint64 id);
    // The range the date picker starts at: the selected group's, kept within the project's dates.
    std::optional<widgets::DateRange> initialDateRange() const;
    // A range picked on the calendar: local midnight of its first day to the last millisecond of
    // its last day.
    void applyPickedRange(const widgets::DateRange& range);
    void submitGroup();
    void toggleGroupStatus();
    void setMemberSearch(const QString& text);
    // Asks to confirm, then removes the membership (by its record id).
    void removeMember(const research::ResearchMember& member);
    void addMember(const framework::UserInfo& user);

    // --- Views (for the tests) ------------------------------------------------------------------
    QWidget* body() const { return body_; }
    QAbstractButton* appBarAction() const { return appBarAction_; }
    QAbstractButton* submitButton() const { return submitButton_; }
    QLineEdit* memberSearchEdit() const { return memberSearchEdit_; }

    // The "phases" text sent: the codes joined, normalised and ordered by day offset.
    static QString phasesToSend(const QStringList& codes);

signals:
    // After each redraw.
    void redrawn();

private:
    void redraw();
    QWidget* buildAppBar();
    QWidget* buildTabs();
    QWidget* buildTaskGroupList();
    QWidget* buildGroupPanel(const research::ResearchGroup& group);
    QWidget* buildNavCategory(const QList<framework::NavCategory>& categories);
    QWidget* buildMembers();
    QWidget* buildAddingMember();
    void rebuildCandidateGrid();
    QWidget* buildAddingGroup();
    QWidget* buildTagView();
    QWidget* buildNavChoice(const QList<models::SimpleConfig>& options, qint64 startValue, bool subjectSide);
    void pickDateRange();
    qint64 nowMs() const;

    static QCoro::Task<> loadDetail(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> api,
                                    qint64 projectId, quint64 generation, bool selectFirst);
    static QCoro::Task<> loadCategories(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> api,
                                        qint64 navId, quint64 generation, bool subjectSide);
    static QCoro::Task<> loadMembers(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> projects,
                                     std::shared_ptr<models::UserApi> users, qint64 projectId, quint64 generation);
    static QCoro::Task<> loadNavOptions(QPointer<ProjectDetailWidget> self, std::shared_ptr<ItemApi> api,
                                        qint64 navType);
    static QCoro::Task<> sendGroup(QPointer<ProjectDetailWidget> self, Services services, QString json, bool editing);
    static QCoro::Task<> sendStatus(QPointer<ProjectDetailWidget> self, Services services, qint64 groupId,
                                    qint64 status);
    static QCoro::Task<> confirmRemoval(QPointer<ProjectDetailWidget> self, research::ResearchMember member);
    static QCoro::Task<> sendRemoval(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> api,
                                     qint64 memberId);
    static QCoro::Task<> sendAddition(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> api,
                                      qint64 projectId, qint64 userId);
    static QCoro::Task<> pickRange(QPointer<ProjectDetailWidget> self);

    qint64 projectId_;
    Services services_;

    bool isAdding_ = false;
    bool isEditingGroup_ = false;
    int mainTabIndex_ = 0;
    std::optional<research::ResearchProjectDetail> projectDetail_;
    QString name_;
    QString description_;
    qint64 loadedProjectId_ = 0;
    std::optional<QList<research::ResearchGroup>> groups_;
    std::optional<research::ResearchGroup> selectedGroup_;
    qint64 selectedSubjectNavId_ = -1;
    qint64 selectedResearchNavId_ = -1;
    QList<framework::NavCategory> subjectCategories_;
    QList<framework::NavCategory> researchCategories_;
    int categoryTabIndex_ = 0;
    QList<research::ResearchMember> members_;
    QList<framework::UserInfo> candidates_;
    QString memberSearchText_;
    framework::FormState* form_;
    QVariantMap formExtras_;
    framework::TextEditingController* groupNameController_;
    framework::TextEditingController* groupDescriptionController_;
    framework::TextEditingController* numPrefixController_;
    framework::TextEditingController* memberSearchController_;
    framework::TagController* tagController_ = nullptr;
    QStringList subjectTagList_;
    QStringList phaseCodes_{QStringLiteral("0W")};
    int showHealthyChoice_ = 1;
    bool autoNumChoice_ = false;
    int pushWithMsgChoice_ = 0;
    qint64 subjectNavChoice_ = -1;
    qint64 researchNavChoice_ = -1;
    QString startDateText_;
    QString endDateText_;
    QList<models::SimpleConfig> subjectNavOptions_;
    QList<models::SimpleConfig> researchNavOptions_;
    bool submitting_ = false;

    quint64 detailGeneration_ = 0;
    quint64 selectionGeneration_ = 0;
    quint64 membersGeneration_ = 0;

    QVBoxLayout* column_;
    QWidget* appBar_ = nullptr;
    QWidget* body_ = nullptr;
    QAbstractButton* appBarAction_ = nullptr;
    QAbstractButton* submitButton_ = nullptr;
    QLineEdit* memberSearchEdit_ = nullptr;
    QWidget* candidateGrid_ = nullptr;
    QVBoxLayout* candidateHolder_ = nullptr;
};

}  // namespace qd::client
