#include "client/stores/project_store.h"

#include "client/data/project_repository.h"
#include "framework/core/errors.h"
#include "framework/data/network/dio_error_util.h"
#include "framework/data/network/dio_exception.h"
#include "framework/stores/error_store.h"
#include "framework/stores/store_description.h"

#include <QPointer>

namespace qd::client {

using framework::ObservableBatch;
using framework::UserProject;
using models::describeKind;
using models::describeList;
using models::storeAssign;
using research::ResearchGroup;
using research::ResearchMember;

ProjectStore::ProjectStore(std::shared_ptr<ProjectRepository> repository, framework::Clock& clock, QObject* parent)
    : QObject(parent),
      repository_(std::move(repository)),
      errorStore_(std::make_unique<framework::ErrorStore>(clock)) {
    actions_.nameFields({{&researchProjects_, "researchProjects"},
                         {&selectedProject_, "selectedProject"},
                         {&researchGroups_, "researchGroups"},
                         {&selectedGroup_, "selectedGroup"},
                         {&projectMembers_, "projectMembers"}});
}

ProjectStore::~ProjectStore() = default;

template <class T>
QCoro::Task<QList<T>> ProjectStore::load(const char* action, framework::Observable<QList<T>> ProjectStore::*field,
                                         QCoro::Task<QList<T>> call) {
    QPointer<ProjectStore> self(this);
    const quint64 generation = accountGeneration_;
    QList<T> list;
    try {
        list = co_await std::move(call);
    } catch (const framework::DioException& error) {
        if (self) {
            self->errorStore_->setErrorMessage(framework::DioErrorUtil::handleError(error));
        }
        throw;
    }
    // A reply for an account that has been torn down meanwhile is not kept.
    if (self && self->accountGeneration_ == generation) {
        self->actions_.run(action, [&](ObservableBatch& batch) { storeAssign(batch, self.data()->*field, list); });
    }
    co_return list;
}

QCoro::Task<QList<UserProject>> ProjectStore::getAllProjects() {
    return load("getAllProjects", &ProjectStore::researchProjects_, repository_->queryResearchProjects());
}

QCoro::Task<QList<ResearchGroup>> ProjectStore::getAllGroups() {
    return load("getAllGroups", &ProjectStore::researchGroups_, repository_->queryResearchGroups());
}

QCoro::Task<QList<ResearchMember>> ProjectStore::refreshProjectMembers(qint64 projectId) {
    return load("refreshProjectMembers", &ProjectStore::projectMembers_, repository_->queryProjectMembers(projectId));
}

QCoro::Task<> ProjectStore::setSelectedProject(std::optional<UserProject> project) {
    actions_.run("setSelectedProject",
                 [&](ObservableBatch& batch) { storeAssign(batch, selectedProject_, project); });
    if (project) {
        co_await refreshProjectMembers(project->id);
    }
}

void ProjectStore::setSelectedGroup(std::optional<ResearchGroup> group) {
    actions_.run("setSelectedGroup", [&](ObservableBatch& batch) { storeAssign(batch, selectedGroup_, std::move(group)); });
}

ResearchGroup ProjectStore::resetSelectedGroup(qint64 groupId) {
    const ResearchGroup group = queryGroup(groupId);
    setSelectedGroup(group);
    return group;
}

qint64 ProjectStore::projectId() const {
    return selectedProject_.get() ? selectedProject_.get()->id : 0;
}

qint64 ProjectStore::taskGroupId() const {
    return selectedGroup_.get() ? selectedGroup_.get()->id : 0;
}

UserProject ProjectStore::queryProject(qint64 id) const {
    for (const UserProject& project : researchProjects_.get()) {
        if (project.id == id) {
            return project;
        }
    }
    throw framework::Error(QStringLiteral("No element"));
}

ResearchGroup ProjectStore::queryGroup(qint64 id) const {
    for (const ResearchGroup& group : researchGroups_.get()) {
        if (group.id == id) {
            return group;
        }
    }
    throw framework::Error(QStringLiteral("No element"));
}

std::optional<ResearchGroup> ProjectStore::findGroup(qint64 id) const {
    for (const ResearchGroup& group : researchGroups_.get()) {
        if (group.id == id) {
            return group;
        }
    }
    return std::nullopt;
}

QList<ResearchGroup> ProjectStore::queryGroups(qint64 projectId) const {
    QList<ResearchGroup> groups;
    for (const ResearchGroup& group : researchGroups_.get()) {
        if (group.projectId == projectId) {
            groups << group;
        }
    }
    return groups;
}

void ProjectStore::resetAccountData() {
    ++accountGeneration_;
    actions_.run("resetAccountData", [&](ObservableBatch& batch) {
        storeAssign(batch, researchProjects_, QList<UserProject>());
        storeAssign(batch, selectedProject_, std::optional<UserProject>());
        storeAssign(batch, researchGroups_, QList<ResearchGroup>());
        storeAssign(batch, selectedGroup_, std::optional<ResearchGroup>());
        storeAssign(batch, projectMembers_, QList<ResearchMember>());
    });
}

QString ProjectStore::description() const {
    return framework::StoreDescription()
        .add(u"researchProjects", describeList(researchProjects_.get(), "UserProject"))
        .add(u"selectedProject", describeKind(selectedProject_.get(), "UserProject"))
        .add(u"researchGroups", describeList(researchGroups_.get(), "ResearchGroup"))
        .add(u"selectedGroup", describeKind(selectedGroup_.get(), "ResearchGroup"))
        .add(u"projectMembers", describeList(projectMembers_.get(), "ResearchMember"))
        .text();
}

}  // namespace qd::client
