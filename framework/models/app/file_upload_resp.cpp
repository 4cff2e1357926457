#include "framework/models/app/file_upload_resp.h"

namespace qd::framework {

const RecordSchema<FileUploadResp>& FileUploadResp::schema() {
    static const RecordSchema<FileUploadResp> s{
        field("url", &FileUploadResp::url, Required),
        field("text", &FileUploadResp::text, Required),
        field("jobId", &FileUploadResp::jobId, Required),
        field("recordId", &FileUploadResp::recordId, Required),
        field("resId", &FileUploadResp::resId, Required),
        field("resName", &FileUploadResp::resName, Required),
        field("status", &FileUploadResp::status, Required),
    };
    return s;
}

}  // namespace qd::framework
