#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <optional>

namespace qd::test {

class StandInBackend;
struct StandInAccount;

// What the research sample's handlers share with the push-plan handlers: the sample, who sees and
// who may change a project or group, record pages and new ids.
namespace research_access {

const framework::Json& researchOf(const StandInBackend& backend);
bool isAdministrator(const StandInAccount& account);
// The project, when the caller may see it; 403 otherwise.
framework::Json visibleProject(const StandInBackend& backend, const StandInAccount& caller, qint64 projectId);
// Members of the project and administrators; 403 otherwise.
void requireProjectWrite(const StandInBackend& backend, const StandInAccount& caller, qint64 projectId);
// The group's index, for a caller who may change it (404, 403 otherwise).
std::size_t writableGroup(const StandInBackend& backend, const StandInAccount& caller, qint64 groupId);
// The groups a record page may cover: the asked group or groups, within the caller's projects.
QList<qint64> pageGroups(const StandInBackend& backend, const StandInAccount& caller,
                         const framework::Json& query);
// A page of `list`, newest first by "createTime".
framework::Json pageOf(framework::Json list, qint64 current, qint64 size);
qint64 nextId(const framework::Json& list, qint64 floor);

// Whether the caller sees the project: members and administrators.
bool seesProject(const StandInBackend& backend, const StandInAccount& caller, qint64 projectId);
// The project of a group; nullopt for an unknown group.
std::optional<qint64> projectOfGroup(const framework::Json& research, qint64 groupId);

// How a request names a subject: by its subject record's id (the records' "twinId") or its user id.
enum class SubjectKey { Record, User };
// The index in "subjects" of the subject named `id`, for a caller who sees its group's project:
// 404 for an unknown subject, 403 otherwise. Each entry holds "userId", "groupId", "twinId" (the
// record's id), the subject record under "record" and its data records under "details"/"simples".
std::size_t visibleSubject(const StandInBackend& backend, const StandInAccount& caller, SubjectKey key, qint64 id);
// The next free id of the subjects' user tasks (kept per user id under "tasks").
qint64 nextTaskId(const framework::Json& research);

}  // namespace research_access
}  // namespace qd::test
