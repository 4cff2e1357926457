#pragma once

#include "framework/data/api/base_api.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::models {

struct OraPatientProfile;

// The hospital-record mirror: the short profile of one patient.
class MirrorApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The visit number is always sent empty.
    QCoro::Task<OraPatientProfile> queryOraPatientProfileSimple(QString patIdNo, QString patIndex);
};

}  // namespace qd::models
