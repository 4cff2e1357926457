// The backend clients' readings of a reply's data: the raw subject download's text, the JSON texts
// in "data" (navigation flow, object-store credentials), the strict record, list, page and integer
// readings (subjects, groups, upload replies, questionnaire details) and the library's lenient lists. A reply the clients cannot use fails with an Error, never anything else; the
// lenient lists never fail and keep only objects.

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/models/app/aliyun_oss_credentials.h"
#include "framework/models/app/file_upload_resp.h"
#include "framework/models/paging/page_result.h"
#include "fuzz/fuzz_support.h"
#include "models/api/api_call.h"
#include "models/api/download_api.h"
#include "models/api/library_api.h"
#include "models/devices/device_history.h"
#include "models/engine/info/nav_flow_info.h"
#include "models/export/subject_download.h"
#include "models/media/resource_info.h"
#include "models/research/research_group.h"
#include "models/research/user_quiz_data_details.h"
#include "models/research/user_subject.h"

#include <cstdlib>
#include <string_view>

using namespace qd::framework;
using namespace qd::models;

namespace {

template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const qd::framework::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    guarded([&] { (void)readSubjectDownload(text); });
    const Json asText = std::string(bytes);
    guarded([&] { (void)api::jsonTextRecord<NavFlowInfo>(asText); });
    guarded([&] { (void)api::jsonTextRecord<AliyunOssCredentials>(asText); });

    const Json parsed = parseJson(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (parsed.is_discarded()) {
        return 0;
    }
    guarded([&] { (void)api::listData<DeviceHistory>(parsed); });
    guarded([&] { (void)api::listData<ResearchGroup>(parsed); });
    guarded([&] { (void)PageResult<UserSubject>::fromJson(parsed); });
    guarded([&] { (void)api::recordData<FileUploadResp>(parsed); });
    guarded([&] { (void)api::recordData<UserQuizDataDetails>(parsed); });
    guarded([&] { (void)api::integerData(parsed); });
    std::size_t objects = 0;
    if (parsed.is_array()) {
        for (const Json& element : parsed) {
            objects += element.is_object() ? 1 : 0;
        }
    }
    if (std::size_t(libraryResourceList(parsed).size()) != objects ||
        std::size_t(libraryVoList<QuizConfig>(parsed).size()) != objects) {
        std::abort();
    }
    for (const QuizConfig& vo : libraryVoList<QuizConfig>(parsed)) {
        (void)vo.id();
        (void)vo.name();
        (void)vo.minutes();
        (void)vo.subName();
    }
    return 0;
}
