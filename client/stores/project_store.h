#pragma once

#include "framework/core/observable.h"
#include "framework/models/user_data/user_project.h"
#include "models/stores/store_support.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"

#include <QList>
#include <QObject>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
class ErrorStore;
}  // namespace qd::framework

namespace qd::client {

class ProjectRepository;

// The client's one source of the current edition's research projects, of the enabled groups of
// all of them, of the selected project and group and of the selected project's members. Loads run
// as named actions; a network failure puts its text into the store's own error store (cleared
// after 200 ms), keeps the previous values and fails the action with the same error.
class ProjectStore : public QObject {
    Q_OBJECT

public:
    ProjectStore(std::shared_ptr<ProjectRepository> repository, framework::Clock& clock, QObject* parent = nullptr);
    ~ProjectStore() override;

    const framework::Observable<QList<framework::UserProject>>& researchProjects() const { return researchProjects_; }
    const framework::Observable<std::optional<framework::UserProject>>& selectedProject() const {
        return selectedProject_;
    }
    const framework::Observable<QList<research::ResearchGroup>>& researchGroups() const { return researchGroups_; }
    const framework::Observable<std::optional<research::ResearchGroup>>& selectedGroup() const {
        return selectedGroup_;
    }
    const framework::Observable<QList<research::ResearchMember>>& projectMembers() const { return projectMembers_; }

    // Selects the project and, when there is one, waits for its members.
    QCoro::Task<> setSelectedProject(std::optional<framework::UserProject> project);
    QCoro::Task<QList<framework::UserProject>> getAllProjects();
    // Enabled groups of every project.
    QCoro::Task<QList<research::ResearchGroup>> getAllGroups();
    QCoro::Task<QList<research::ResearchMember>> refreshProjectMembers(qint64 projectId);

    void setSelectedGroup(std::optional<research::ResearchGroup> group);
    // The first group with `groupId` becomes the selected one; framework::Error ("No element")
    // when there is none, the selection then unchanged.
    research::ResearchGroup resetSelectedGroup(qint64 groupId);

    // Ids of the selection, 0 when none.
    qint64 projectId() const;
    qint64 taskGroupId() const;
    // The first entry with the id; framework::Error ("No element") when there is none.
    framework::UserProject queryProject(qint64 id) const;
    research::ResearchGroup queryGroup(qint64 id) const;
    // The same lookup without the failure, for screens whose group may have been switched off since
    // (the store holds enabled groups only): none when it is not in the list.
    std::optional<research::ResearchGroup> findGroup(qint64 id) const;
    // The groups of one project in their order in `researchGroups`.
    QList<research::ResearchGroup> queryGroups(qint64 projectId) const;

    framework::ErrorStore& errorStore() const { return *errorStore_; }
    // The current action's debug name ("_ProjectStore.getAllGroups"); empty between actions.
    const QString& currentAction() const { return actions_.currentAction(); }

    // The account teardown: projects, groups, members and both selections go, and a load still
    // under way for the previous account is dropped when it arrives.
    void resetAccountData();

    QString description() const;

private:
    template <class T>
    QCoro::Task<QList<T>> load(const char* action, framework::Observable<QList<T>> ProjectStore::*field,
                               QCoro::Task<QList<T>> call);

    std::shared_ptr<ProjectRepository> repository_;
    std::unique_ptr<framework::ErrorStore> errorStore_;
    models::StoreActions actions_{QStringLiteral("_ProjectStore")};
    quint64 accountGeneration_ = 0;
    framework::Observable<QList<framework::UserProject>> researchProjects_;
    framework::Observable<std::optional<framework::UserProject>> selectedProject_;
    framework::Observable<QList<research::ResearchGroup>> researchGroups_;
    framework::Observable<std::optional<research::ResearchGroup>> selectedGroup_;
    framework::Observable<QList<research::ResearchMember>> projectMembers_;
};

}  // namespace qd::client
