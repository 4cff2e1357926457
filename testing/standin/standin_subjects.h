#pragma once

#include "framework/core/json.h"

#include <QtGlobal>

namespace qd::test {

class RestGateway;
class StandInBackend;

// Adds the subject screens' records to the research sample, whose subjects are linked
// (linkResearchSubjects): three user tasks of each subject (under "tasks" by user id), merged
// questionnaire results and forms, a day's merged records and a report of each, collected recordings
// and pictures of the first four, four clinic patients (801 to 803 are the first three subjects),
// and two task triggers and two timers of product line 1.
void addSubjectRecords(framework::Json& research, qint64 nowMs);

// The routes of the subject, task, profile and subject-record endpoints over the research sample,
// one handler each. Every one needs a session; a subject outside the caller's projects answers 403
// (standin_research_access.h), an unknown one 404.
void installSubjectRoutes(StandInBackend& backend, RestGateway& gateway);

}  // namespace qd::test
