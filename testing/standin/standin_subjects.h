#pragma once

#include "framework/core/json.h"

#include <QtGlobal>

namespace qd::test {

class RestGateway;
class StandInBackend;
struct HttpRequest;

// Adds the research sample to a catalogue that lacks it: for the sample merchant a project of the
// sample researcher with two groups, a dozen subjects (user ids 2001 to 2012) with tasks, merged
// questionnaire results and forms, a day's merged records, a report each, collected files, clinic
// patients, task triggers and timers; for the other merchant one project and subject, so that
// scoping can be seen. A catalogue that has it is left as it is. Returns whether it changed.
bool addSubjectSample(framework::Json& catalogue, qint64 nowMs);

// The routes of the subject, task, profile and subject-record endpoints, one handler each. Every
// one needs a session; a record of another merchant's answers 403.
void installSubjectRoutes(StandInBackend& backend, RestGateway& gateway);

// The answer of "querySubjectById/<id>" from the catalogue's subjects.
framework::Json catalogueSubjectById(StandInBackend& backend, const HttpRequest& request);
// A page of the caller's subjects ("groupId", "projectId", "keyword", "current", "size").
framework::Json standInSubjectPage(StandInBackend& backend, const HttpRequest& request);

}  // namespace qd::test
