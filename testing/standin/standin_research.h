#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QtGlobal>

namespace qd::test {

class RestGateway;
class StandInBackend;
struct StandInAccount;

// The research sample of the project pages, kept in the data file under "research": two projects of
// the research edition (follow-up by everyone and by the experimenter), five groups (one switched
// off) with follow-up phases and the navigation trees of their questionnaires and forms, the
// projects' members from the sample accounts, about thirty subjects with questionnaire, summary and
// report records (made by SubjectDataGenerator), push plans, and the option lists of the navigation
// flows. Times fall around `nowMs`.
framework::Json standInResearchSample(qint64 nowMs);

// The project, group, member, navigation, subject-record and push-plan endpoints of the project
// pages and the research pages, answered from that sample. Every route needs a session. A caller
// sees the projects it is a member of (administrators see all); "userId" -1 record pages cover only
// those projects. Member and group changes are refused (403) to non-members who are not
// administrators, and group changes to accounts without "group:create" / "group:edit".
void installResearchRoutes(StandInBackend& backend, RestGateway& gateway);

// The ids of every group of the projects `caller` sees.
QList<qint64> visibleResearchGroups(const StandInBackend& backend, const StandInAccount& caller);

}  // namespace qd::test
