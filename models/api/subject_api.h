#pragma once

#include "framework/data/api/base_api.h"
#include "framework/data/network/request_options.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::framework {
struct FileUploadResp;
struct UserProject;
template <class T>
struct PageResult;
}  // namespace qd::framework

namespace qd::models {

struct UserSubject;
struct ResearchGroup;
struct SubjectCollect;

// Research subjects: creating, paging and looking them up, the research projects and their groups,
// enrolling a clinic patient, the status of a subject's tasks, and a subject's collected files
// (pages, remarks, hiding, download, picture and audio uploads, recording transfer). Every call
// records a failure with onError and throws it on unchanged. Path segments made from outside text
// (the storage label) are percent-encoded.
class SubjectApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The caller's subject JSON text is posted as it is.
    QCoro::Task<UserSubject> createSubject(QString subjectJson);
    QCoro::Task<UserSubject> updateUserSubject(QString subjectJson);
    // Callers pass sizes 18, 20, 21 or 36.
    QCoro::Task<framework::PageResult<UserSubject>> querySubjectPage(qint64 current, qint64 groupId,
                                                                     QString keyword = {}, qint64 projectId = -1,
                                                                     bool quality = false, qint64 researchId = -1,
                                                                     qint64 size = 36);
    QCoro::Task<UserSubject> querySubjectById(qint64 id);
    // The subjects of one clinic patient.
    QCoro::Task<QList<UserSubject>> queryClinicalSubjects(qint64 id);
    // `subjectId` -1 enrols the patient as a new subject.
    QCoro::Task<UserSubject> bindClinicalToSubject(qint64 projectId, qint64 groupId, qint64 subjectId,
                                                   qint64 clinicalId);
    QCoro::Task<QList<framework::UserProject>> queryResearchProjectList();
    QCoro::Task<QList<ResearchGroup>> queryResearchGroups(qint64 projectId);

    // The server's integer, uninterpreted.
    QCoro::Task<qint64> changeUserTaskStatus(qint64 taskId, qint64 status);
    // Discards all of a subject's app-side tasks: the path ends in the fixed segments 0 and 1.
    QCoro::Task<qint64> changeUserTaskStatusAll(qint64 userId);

    // Nine collects a page.
    QCoro::Task<framework::PageResult<SubjectCollect>> queryCollectPage(qint64 current, qint64 subjectId);
    // Posted to the upload base address.
    QCoro::Task<SubjectCollect> createSubjectCollect(qint64 subjectId, QString fileName, QString path, qint64 stat);
    QCoro::Task<SubjectCollect> updateCollectRemark(qint64 id, QString text);
    QCoro::Task<SubjectCollect> hideSubjectCollect(qint64 id);
    // Streams the collect into `targetPath`; the file appears only once the whole reply has arrived.
    QCoro::Task<> downloadSubjectCollect(qint64 id, QString targetPath, framework::ProgressCallback progress = {});
    // `label`: the storage area, "prod" (or "test"); `id`: the record the file belongs to.
    QCoro::Task<framework::FileUploadResp> uploadSubjectPicture(QString label, qint64 id, QString filePath,
                                                                framework::ProgressCallback progress = {});
    QCoro::Task<framework::FileUploadResp> uploadSubjectAudio(QString label, qint64 id, QString filePath,
                                                              framework::ProgressCallback progress = {});
    // Asks the upload service to transfer a stored recording.
    QCoro::Task<framework::FileUploadResp> transferSubjectAudio(QString label, qint64 id);
};

}  // namespace qd::models
