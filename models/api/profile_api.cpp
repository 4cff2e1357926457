#include "models/api/profile_api.h"

#include "framework/config/endpoints.h"
#include "framework/models/paging/page_result.h"
#include "models/clinical/user_profile.h"

namespace qd::models {

using framework::Json;
using framework::PageResult;

namespace {

PageResult<UserProfile> patientPage(const Json& data) {
    return PageResult<UserProfile>::fromJson(data);
}

}  // namespace

QCoro::Task<PageResult<UserProfile>> ProfileApi::queryMyPatient(qint64 clinicalId, qint64 doctorId, qint64 current,
                                                                qint64 size) {
    const Json body = {{"current", current},
                       {"size", size},
                       {"clinicalId", clinicalId},
                       {"doctorId", doctorId},
                       {"groupId", -1},
                       {"projectId", -1},
                       {"token", ""},
                       {"stars", -1},
                       {"keyword", ""}};
    return decoded<PageResult<UserProfile>>(
        dio(), dio()->post(framework::ClinicalEndpoints::queryMyPatient.url(), body), &patientPage);
}

}  // namespace qd::models
