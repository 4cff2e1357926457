#pragma once

#include "framework/models/user_data/user_project.h"
#include "research/models/research_group.h"

#include <QList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {
class SharedPreferenceHelper;
}

namespace qd::client {

class ProjectStore;

// The project and group a list screen opens on.
struct DefaultSelection {
    std::optional<framework::UserProject> project;
    std::optional<research::ResearchGroup> group;
};

// The list screens' rule: the project with the stored id, else the one the screen has chosen, else
// the first; among that project's groups the one with the stored id, else the screen's, else the
// first. The stored ids are shared by every account of an environment, so only an id found in this
// account's lists is ever chosen: a screen's earlier choice that is no longer listed falls back to
// the first entry as well. No projects: nothing; no groups of the project: no group.
DefaultSelection chooseDefaultSelection(const QList<framework::UserProject>& projects,
                                        const QList<research::ResearchGroup>& projectGroups, qint64 storedProjectId,
                                        qint64 storedGroupId, std::optional<qint64> currentProjectId,
                                        std::optional<qint64> currentGroupId);

// The rule applied to the store: reads "defProj" and "defGroup", selects the project in the store
// (not awaited) and gives the choice; the group stays with the screen.
QCoro::Task<DefaultSelection> applyDefaultSelection(ProjectStore& store, framework::SharedPreferenceHelper& preferences,
                                                    std::optional<qint64> currentProjectId,
                                                    std::optional<qint64> currentGroupId);

// Saves the ids after a page of the screen's data has loaded.
QCoro::Task<> saveDefaultSelection(framework::SharedPreferenceHelper& preferences, qint64 projectId, qint64 groupId);

}  // namespace qd::client
