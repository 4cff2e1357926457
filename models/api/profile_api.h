#pragma once

#include "framework/data/api/base_api.h"

#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::framework {
template <class T>
struct PageResult;
}  // namespace qd::framework

namespace qd::models {

struct UserProfile;

// The clinic patients of a clinician. A failure is recorded with onError and thrown on unchanged.
class ProfileApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The patient lists pass -1 for both ids (every clinic, every doctor).
    QCoro::Task<framework::PageResult<UserProfile>> queryMyPatient(qint64 clinicalId, qint64 doctorId,
                                                                   qint64 current, qint64 size);
};

// Registered for the user and assistant stores; they hold nothing yet.
class UserRepository {};
class ClinicalRepository {};

}  // namespace qd::models
