#include "client/stores/default_selection.h"

#include "client/stores/project_store.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/preferences/shared_preference_helper.h"

#include <QPointer>

namespace qd::client {

namespace {

template <class T>
std::optional<T> withId(const QList<T>& list, std::optional<qint64> id) {
    if (id) {
        for (const T& entry : list) {
            if (entry.id == *id) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

template <class T>
std::optional<T> choose(const QList<T>& list, qint64 storedId, std::optional<qint64> currentId) {
    if (list.isEmpty()) {
        return std::nullopt;
    }
    if (auto stored = withId(list, storedId)) {
        return stored;
    }
    if (auto current = withId(list, currentId)) {
        return current;
    }
    return list.first();
}

}  // namespace

DefaultSelection chooseDefaultSelection(const QList<framework::UserProject>& projects,
                                        const QList<research::ResearchGroup>& projectGroups, qint64 storedProjectId,
                                        qint64 storedGroupId, std::optional<qint64> currentProjectId,
                                        std::optional<qint64> currentGroupId) {
    DefaultSelection selection;
    selection.project = choose(projects, storedProjectId, currentProjectId);
    if (!selection.project) {
        return selection;
    }
    QList<research::ResearchGroup> candidates;
    for (const research::ResearchGroup& group : projectGroups) {
        if (group.projectId == selection.project->id) {
            candidates << group;
        }
    }
    selection.group = choose(candidates, storedGroupId, currentGroupId);
    return selection;
}

QCoro::Task<DefaultSelection> applyDefaultSelection(ProjectStore& store, framework::SharedPreferenceHelper& preferences,
                                                    std::optional<qint64> currentProjectId,
                                                    std::optional<qint64> currentGroupId) {
    QPointer<ProjectStore> guard(&store);
    if (store.researchProjects().get().isEmpty()) {
        co_return DefaultSelection{};
    }
    const qint64 storedProject = co_await preferences.defProj();
    const qint64 storedGroup = co_await preferences.defGroup();
    if (!guard) {
        co_return DefaultSelection{};
    }
    DefaultSelection selection = chooseDefaultSelection(guard->researchProjects().get(), guard->researchGroups().get(),
                                                        storedProject, storedGroup, currentProjectId, currentGroupId);
    if (selection.project) {
        framework::detachTask(guard->setSelectedProject(selection.project), QStringLiteral("selecting the project"));
    }
    co_return selection;
}

QCoro::Task<> saveDefaultSelection(framework::SharedPreferenceHelper& preferences, qint64 projectId, qint64 groupId) {
    co_await preferences.saveDefProj(projectId);
    co_await preferences.saveDefGroup(groupId);
}

}  // namespace qd::client
