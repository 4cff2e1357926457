#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// Reply of an upload to the upload service; every key is required.
struct FileUploadResp {
    QString url;
    QString text;
    QString jobId;
    qint64 recordId = 0;
    qint64 resId = 0;
    QString resName;
    int status = 0;

    static const RecordSchema<FileUploadResp>& schema();

    bool operator==(const FileUploadResp&) const = default;
};

}  // namespace qd::framework
