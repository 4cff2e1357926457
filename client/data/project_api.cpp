#include "client/data/project_api.h"

#include "client/models/subject_data_details.h"
#include "client/models/subject_data_simples.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/user_data/user_project.h"
#include "models/api/api_call.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"

namespace qd::client {

using framework::Json;
using framework::ResearchEndpoints;
using models::api::integerData;
using models::api::joinPath;
using models::api::listData;
using models::api::recordData;
using research::ResearchGroup;
using research::ResearchMember;

QCoro::Task<QList<framework::UserProject>> ProjectApi::queryResearchProjectList() {
    const QString url =
        joinPath(ResearchEndpoints::queryResearchProjectList.url(), {qint64(framework::Config::languageType)});
    return decoded<QList<framework::UserProject>>(dio(), dio()->get(url), &listData<framework::UserProject>);
}

QCoro::Task<research::ResearchProjectDetail> ProjectApi::queryResearchProjectDetail(qint64 projectId) {
    return decoded<research::ResearchProjectDetail>(
        dio(), dio()->post(ResearchEndpoints::queryResearchProjectDetail.url(), Json{{"projectId", projectId}}),
        &recordData<research::ResearchProjectDetail>);
}

QCoro::Task<QList<ResearchGroup>> ProjectApi::queryResearchGroups(qint64 status) {
    const Json body = {{"scoringTask", false}, {"dialogTask", false}, {"status", status}};
    return decoded<QList<ResearchGroup>>(dio(), dio()->post(ResearchEndpoints::queryResearchTaskGroup.url(), body),
                                         &listData<ResearchGroup>);
}

QCoro::Task<ResearchGroup> ProjectApi::createResearchGroup(QString body) {
    return decoded<ResearchGroup>(dio(), dio()->post(ResearchEndpoints::createResearchGroup.url(), std::move(body)),
                                  &recordData<ResearchGroup>);
}

QCoro::Task<ResearchGroup> ProjectApi::updateResearchGroup(QString body) {
    return decoded<ResearchGroup>(dio(), dio()->post(ResearchEndpoints::updateResearchGroup.url(), std::move(body)),
                                  &recordData<ResearchGroup>);
}

QCoro::Task<ResearchGroup> ProjectApi::changeGroupName(qint64 id, QString content) {
    const Json body = {{"id", id}, {"content", framework::toStdString(content)}};
    return decoded<ResearchGroup>(dio(), dio()->post(ResearchEndpoints::changeGroupName.url(), body),
                                  &recordData<ResearchGroup>);
}

QCoro::Task<ResearchGroup> ProjectApi::changeResearchGroupStatus(qint64 id, qint64 status) {
    const Json body = {{"id", id}, {"status", status}};
    return decoded<ResearchGroup>(dio(), dio()->post(ResearchEndpoints::changeTaskGroupStatus.url(), body),
                                  &recordData<ResearchGroup>);
}

QCoro::Task<ResearchGroup> ProjectApi::changeResearchGroupDefault(qint64 id) {
    return decoded<ResearchGroup>(dio(), dio()->post(ResearchEndpoints::changeTaskGroupDefault.url(), Json{{"id", id}}),
                                  &recordData<ResearchGroup>);
}

QCoro::Task<QList<ResearchMember>> ProjectApi::queryResearchMembers(qint64 projectId) {
    return decoded<QList<ResearchMember>>(
        dio(), dio()->get(joinPath(ResearchEndpoints::queryResearchMembers.url(), {projectId})),
        &listData<ResearchMember>);
}

QCoro::Task<ResearchMember> ProjectApi::addResearchMembers(qint64 projectId, qint64 userId) {
    return decoded<ResearchMember>(
        dio(), dio()->get(joinPath(ResearchEndpoints::addResearchMember.url(), {projectId, userId})),
        &recordData<ResearchMember>);
}

QCoro::Task<qint64> ProjectApi::deleteResearchMembers(qint64 memberId) {
    return decoded<qint64>(
        dio(), dio()->deleteResource(joinPath(ResearchEndpoints::deleteResearchMember.url(), {memberId})),
        &integerData);
}

QCoro::Task<QList<framework::NavCategory>> ProjectApi::queryResearchSchedule(qint64 navId) {
    return decoded<QList<framework::NavCategory>>(
        dio(), dio()->post(joinPath(ResearchEndpoints::queryResearchSchedule.url(), {navId}), Json{{"id", navId}}),
        &listData<framework::NavCategory>);
}

QCoro::Task<SubjectDataSimples> ProjectApi::querySubjectDataSimple(qint64 userId, qint64 twinId, qint64 groupId,
                                                                   qint64 jsonId) {
    const Json body = {{"userId", userId}, {"twinId", twinId}, {"groupId", groupId}, {"jsonId", jsonId}};
    return decoded<SubjectDataSimples>(dio(), dio()->post(ResearchEndpoints::querySubjectDataSimple.url(), body),
                                       &recordData<SubjectDataSimples>);
}

QCoro::Task<SubjectDataDetails> ProjectApi::querySubjectDataDetail(qint64 userId, qint64 twinId, qint64 groupId) {
    const Json body = {{"userId", userId}, {"twinId", twinId}, {"groupId", groupId}};
    return decoded<SubjectDataDetails>(dio(), dio()->post(ResearchEndpoints::querySubjectDataDetail.url(), body),
                                       &recordData<SubjectDataDetails>);
}

QCoro::Task<qint64> ProjectApi::createResearchProject(QString body) {
    return decoded<qint64>(dio(), dio()->post(ResearchEndpoints::createResearchProject.url(), std::move(body)),
                           &integerData);
}

QCoro::Task<qint64> ProjectApi::updateResearchProject(QString body) {
    return decoded<qint64>(dio(), dio()->post(ResearchEndpoints::updateResearchProject.url(), std::move(body)),
                           &integerData);
}

}  // namespace qd::client
