#pragma once

#include "framework/core/json.h"

#include <QtGlobal>

namespace qd::test {

class RestGateway;
class StandInBackend;

// The hospital information system's sample of the sample merchant, kept in the research sample under
// "hospital": two inpatient wards, two outpatient clinics, six inpatients, twelve visits (six stays
// and six clinic visits) and records of all nine kinds spread over the year before `nowMs`, the
// test reports' texts, and the clinical user records the switch has made (the first two patients
// are the clinical records 801 and 802, to which sample subjects are bound).
framework::Json standInHospitalSample(qint64 nowMs);

// The hospital record and task distribution endpoints: the nine per-patient record lists (time
// bounds apply), single records, profiles, the inpatient and outpatient pages (department, keyword
// and time filters), the department lists, the clinical switch (finds or creates a stored record)
// and the three distributions, which become user tasks of the subjects. Every route needs a session.
// Refused with 403: another merchant's hospital data, and distributions to groups outside the
// caller's projects (administrators excepted).
void installHospitalRoutes(StandInBackend& backend, RestGateway& gateway);

}  // namespace qd::test
