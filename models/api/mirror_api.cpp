#include "models/api/mirror_api.h"

#include "framework/config/endpoints.h"
#include "models/api/api_call.h"
#include "models/hospital/ostrel/ora_patient_profile.h"

namespace qd::models {

QCoro::Task<OraPatientProfile> MirrorApi::queryOraPatientProfileSimple(QString patIdNo, QString patIndex) {
    const framework::Json body = {{"patIdNo", framework::toStdString(patIdNo)},
                                  {"patIndex", framework::toStdString(patIndex)},
                                  {"visitNo", ""}};
    return decoded<OraPatientProfile>(
        dio(), dio()->post(framework::Endpoints::queryOraPatientProfileSimple.url(), body),
        &api::recordData<OraPatientProfile>);
}

}  // namespace qd::models
