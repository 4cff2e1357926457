#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::framework {
struct NavCategory;
struct UserProject;
}  // namespace qd::framework

namespace qd::research {
struct ResearchGroup;
struct ResearchMember;
struct ResearchProjectDetail;
}  // namespace qd::research

namespace qd::client {

struct SubjectDataDetails;
struct SubjectDataSimples;

// The REST client of research projects: the edition's project list and one project's detail;
// groups (list, create, edit, rename, switch on or off, mark as default); members (list, add,
// remove); the navigation tree behind a group's resources; one subject's data in one group. Every
// call reads the envelope's "data" with the record's reader; a failure is recorded with onError and
// thrown on unchanged.
class ProjectApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // GET, followed by the current edition's index (Config::languageType).
    QCoro::Task<QList<framework::UserProject>> queryResearchProjectList();
    QCoro::Task<research::ResearchProjectDetail> queryResearchProjectDetail(qint64 projectId);
    // `status` filters: 1 enabled groups only, -1 every status.
    QCoro::Task<QList<research::ResearchGroup>> queryResearchGroups(qint64 status);
    // The group form's JSON text, sent unchanged.
    QCoro::Task<research::ResearchGroup> createResearchGroup(QString body);
    QCoro::Task<research::ResearchGroup> updateResearchGroup(QString body);
    QCoro::Task<research::ResearchGroup> changeGroupName(qint64 id, QString content);
    QCoro::Task<research::ResearchGroup> changeResearchGroupStatus(qint64 id, qint64 status);
    QCoro::Task<research::ResearchGroup> changeResearchGroupDefault(qint64 id);
    QCoro::Task<QList<research::ResearchMember>> queryResearchMembers(qint64 projectId);
    // A GET without a body: the backend's own form of this change.
    QCoro::Task<research::ResearchMember> addResearchMembers(qint64 projectId, qint64 userId);
    // `memberId` is the membership record's id, not the account's.
    QCoro::Task<qint64> deleteResearchMembers(qint64 memberId);
    // The categories of a navigation flow (a group's subjectNavId or researchNavId).
    QCoro::Task<QList<framework::NavCategory>> queryResearchSchedule(qint64 navId);
    QCoro::Task<SubjectDataSimples> querySubjectDataSimple(qint64 userId, qint64 twinId, qint64 groupId,
                                                           qint64 jsonId);
    QCoro::Task<SubjectDataDetails> querySubjectDataDetail(qint64 userId, qint64 twinId, qint64 groupId);
    // The project form's JSON text, sent unchanged; "data" is the project's id.
    QCoro::Task<qint64> createResearchProject(QString body);
    QCoro::Task<qint64> updateResearchProject(QString body);
};

}  // namespace qd::client
