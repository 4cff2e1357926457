#include "models/api/subject_api.h"

#include "framework/config/endpoints.h"
#include "framework/models/app/file_upload_resp.h"
#include "framework/models/navigation/id_content_request.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_project.h"
#include "models/api/api_call.h"
#include "models/api/reply_shapes.h"
#include "models/research/research_group.h"
#include "models/research/subject_collect.h"
#include "models/research/user_subject.h"

namespace qd::models {

using framework::Endpoints;
using framework::FileUploadResp;
using framework::Json;
using framework::PageResult;
using framework::ResearchEndpoints;

namespace {

constexpr qint64 kCollectPageSize = 9;

template <class T>
PageResult<T> pageData(const Json& data) {
    return PageResult<T>::fromJson(data);
}

Json text(const QString& value) {
    return Json(framework::toStdString(value));
}

// The download inside the client's guard: a failure is recorded and thrown on unchanged.
QCoro::Task<> guardedDownload(std::shared_ptr<framework::DioClient> dio, QString url,
                              framework::ProgressCallback progress, QString targetPath) {
    std::exception_ptr failure;
    try {
        co_await dio->download(std::move(url), std::move(progress), std::move(targetPath));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    framework::BaseAPI::recordError(api_support::appLogOf(*dio), failure);
    std::rethrow_exception(failure);
}

}  // namespace

QCoro::Task<UserSubject> SubjectApi::createSubject(QString subjectJson) {
    return decoded<UserSubject>(dio(), dio()->post(ResearchEndpoints::createUserSubject.url(), std::move(subjectJson)),
                                &api::recordData<UserSubject>);
}

QCoro::Task<UserSubject> SubjectApi::updateUserSubject(QString subjectJson) {
    return decoded<UserSubject>(dio(), dio()->post(ResearchEndpoints::updateUserSubject.url(), std::move(subjectJson)),
                                &api::recordData<UserSubject>);
}

QCoro::Task<PageResult<UserSubject>> SubjectApi::querySubjectPage(qint64 current, qint64 groupId, QString keyword,
                                                                  qint64 projectId, bool quality, qint64 researchId,
                                                                  qint64 size) {
    const Json body = {{"projectId", projectId}, {"groupId", groupId},       {"current", current},
                       {"size", size},           {"keyword", text(keyword)}, {"researchId", researchId},
                       {"quality", quality}};
    return decoded<PageResult<UserSubject>>(dio(), dio()->post(ResearchEndpoints::querySubjectPage.url(), body),
                                            &pageData<UserSubject>);
}

QCoro::Task<UserSubject> SubjectApi::querySubjectById(qint64 id) {
    return decoded<UserSubject>(dio(), dio()->get(api::joinPath(ResearchEndpoints::querySubjectById.url(), {id})),
                                &api::recordData<UserSubject>);
}

QCoro::Task<QList<UserSubject>> SubjectApi::queryClinicalSubjects(qint64 id) {
    return decoded<QList<UserSubject>>(
        dio(), dio()->post(ResearchEndpoints::queryClinicalSubjects.url(), Json{{"id", id}}),
        &api::listData<UserSubject>);
}

QCoro::Task<UserSubject> SubjectApi::bindClinicalToSubject(qint64 projectId, qint64 groupId, qint64 subjectId,
                                                           qint64 clinicalId) {
    const Json body = {
        {"projectId", projectId}, {"groupId", groupId}, {"subjectId", subjectId}, {"clinicalId", clinicalId}};
    return decoded<UserSubject>(dio(), dio()->post(ResearchEndpoints::bindClinicalToSubject.url(), body),
                                &api::recordData<UserSubject>);
}

QCoro::Task<QList<framework::UserProject>> SubjectApi::queryResearchProjectList() {
    return decoded<QList<framework::UserProject>>(
        dio(), dio()->get(ResearchEndpoints::queryResearchProjectList.url()),
        &api::listData<framework::UserProject>);
}

QCoro::Task<QList<ResearchGroup>> SubjectApi::queryResearchGroups(qint64 projectId) {
    return decoded<QList<ResearchGroup>>(
        dio(), dio()->get(api::joinPath(ResearchEndpoints::queryResearchGroups.url(), {projectId})),
        &api::listData<ResearchGroup>);
}

QCoro::Task<qint64> SubjectApi::changeUserTaskStatus(qint64 taskId, qint64 status) {
    return decoded<qint64>(dio(), dio()->put(api::joinPath(Endpoints::changeUserTaskStatus.url(), {taskId, status})),
                           &api::integerData);
}

QCoro::Task<qint64> SubjectApi::changeUserTaskStatusAll(qint64 userId) {
    return decoded<qint64>(
        dio(), dio()->put(api::joinPath(Endpoints::changeUserTaskStatusAll.url(), {userId, qint64(0), qint64(1)})),
        &api::integerData);
}

QCoro::Task<PageResult<SubjectCollect>> SubjectApi::queryCollectPage(qint64 current, qint64 subjectId) {
    const Json body = {{"subjectId", subjectId}, {"current", current}, {"size", kCollectPageSize}};
    return decoded<PageResult<SubjectCollect>>(dio(), dio()->post(ResearchEndpoints::queryCollectPage.url(), body),
                                               &pageData<SubjectCollect>);
}

QCoro::Task<SubjectCollect> SubjectApi::createSubjectCollect(qint64 subjectId, QString fileName, QString path,
                                                             qint64 stat) {
    const Json body = {{"subjectId", subjectId}, {"fileName", text(fileName)}, {"path", text(path)}, {"stat", stat}};
    return decoded<SubjectCollect>(dio(), dio()->post(ResearchEndpoints::createSubjectCollect.url(), body),
                                   &api::recordData<SubjectCollect>);
}

QCoro::Task<SubjectCollect> SubjectApi::updateCollectRemark(qint64 id, QString remark) {
    const framework::IdContentRequest request{id, std::move(remark)};
    return decoded<SubjectCollect>(
        dio(), dio()->post(ResearchEndpoints::updateCollectRemark.url(), framework::toJson(request)),
        &api::recordData<SubjectCollect>);
}

QCoro::Task<SubjectCollect> SubjectApi::hideSubjectCollect(qint64 id) {
    return decoded<SubjectCollect>(dio(), dio()->post(ResearchEndpoints::hideSubjectCollect.url(), Json{{"id", id}}),
                                   &api::recordData<SubjectCollect>);
}

QCoro::Task<> SubjectApi::downloadSubjectCollect(qint64 id, QString targetPath, framework::ProgressCallback progress) {
    return guardedDownload(dio(), api::joinPath(ResearchEndpoints::downloadSubjectCollect.url(), {id}),
                           std::move(progress), std::move(targetPath));
}

QCoro::Task<FileUploadResp> SubjectApi::uploadSubjectPicture(QString label, qint64 id, QString filePath,
                                                            framework::ProgressCallback progress) {
    return decoded<FileUploadResp>(
        dio(),
        dio()->upload(api::joinPath(ResearchEndpoints::uploadSubjectPicture.url(), {std::move(label), id}),
                      std::move(progress), std::move(filePath)),
        &api::recordData<FileUploadResp>);
}

QCoro::Task<FileUploadResp> SubjectApi::uploadSubjectAudio(QString label, qint64 id, QString filePath,
                                                          framework::ProgressCallback progress) {
    return decoded<FileUploadResp>(
        dio(),
        dio()->upload(api::joinPath(ResearchEndpoints::uploadSubjectAudio.url(), {std::move(label), id}),
                      std::move(progress), std::move(filePath)),
        &api::recordData<FileUploadResp>);
}

QCoro::Task<FileUploadResp> SubjectApi::transferSubjectAudio(QString label, qint64 id) {
    return decoded<FileUploadResp>(
        dio(), dio()->put(api::joinPath(ResearchEndpoints::transferSubjectAudio.url(), {std::move(label), id})),
        &api::recordData<FileUploadResp>);
}

}  // namespace qd::models
