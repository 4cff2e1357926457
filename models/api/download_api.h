#pragma once

#include "framework/data/api/base_api.h"

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::models {

struct SubjectDownloadRequest;
struct SubjectDownloadVO;

// The raw download of all data of one subject over a range.
class DownloadApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The reply body as one text, unread: the envelope is the caller's to check, also when its code
    // is an error (readSubjectDownload does). A reply that is not text fails with a JsonError.
    QCoro::Task<QString> downloadSubjectDataRaw(SubjectDownloadRequest request);
};

// The download the scholar synchronisation is given: subject `subjectId` over the range, without
// the backend hint.
QCoro::Task<QString> downloadSubjectData(std::shared_ptr<DownloadApi> api, qint64 subjectId, qint64 startTime,
                                         qint64 endTime);

// The data of a raw download's text, read through the depth-capped parse: a framework::Error with
// the envelope's message when its "code" is not 200, a format error (framework::Error) when the
// text is not JSON, a JsonError when it is no envelope or its "data" no download record.
SubjectDownloadVO readSubjectDownload(const QString& text);

}  // namespace qd::models
