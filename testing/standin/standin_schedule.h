#pragma once

#include "framework/core/json.h"

#include <QtGlobal>

namespace qd::test {

class RestGateway;
class StandInBackend;

// The subject record of the research sample's subject `index` before linkResearchSubjects names it.
framework::Json researchSubjectRecord(qint64 userId, qint64 groupId, int index, qint64 nowMs);

// `plans` followed by one copy of every plan that starts from enrolment (start kind 3) for each
// subject of its group, under the plan ("parentId"), each carrying its subject.
framework::Json withSubjectCopies(framework::Json plans, const framework::Json& subjects);

// The push-plan endpoints over the research sample: plan pages per group node and per parent plan,
// the plan of one node and by id, creation and update (a plan starting from enrolment gets a copy
// per subject of its group, and a group plan's update reaches its copies), status changes (a group
// plan's reach its copies) and test runs with three days of logs worked out from the plan's rule.
// Plan writes, status changes and test runs are refused (403) to accounts that are neither members
// of the project nor administrators. (The batch dispatch to a group is the hospital routes'.)
void installScheduleRoutes(StandInBackend& backend, RestGateway& gateway);

}  // namespace qd::test
