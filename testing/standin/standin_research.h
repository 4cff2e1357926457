#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QtGlobal>

namespace qd::test {

class RestGateway;
class StandInBackend;
struct StandInAccount;

// The stand-in's one research sample, kept in the data file under "research" and served by every
// project, group, subject, record, plan and dispatch endpoint: two projects of the research edition
// (follow-up by everyone and by the experimenter), five groups (one switched off) with follow-up
// phases and the navigation trees of their questionnaires and forms, the projects' members from the
// sample accounts, thirty subjects (standin_research_access.h) with questionnaire, summary and report
// records (made by SubjectDataGenerator), their user tasks and the subject screens' records
// (standin_subjects.h), push plans, and the option lists of the navigation flows. The catalogue's
// devices are worn by its subjects. Times fall around `nowMs`.
framework::Json standInResearchSample(qint64 nowMs);

// Gives a research sample written before it held the subject screens' records (user tasks, collected
// files, merged records, reports, clinic patients, triggers and timers) those records; its subjects
// become the current sample's and its group plans get their subjects' copies again. Projects, groups,
// members and other records stay. Returns whether it changed.
bool completeResearchSample(framework::Json& research, qint64 nowMs);

// The project, group, member, navigation, subject-record and push-plan endpoints of the project
// pages and the research pages, answered from that sample. Every route needs a session. A caller
// sees the projects it is a member of (administrators see all); "userId" -1 record pages cover only
// those projects. Member and group changes are refused (403) to non-members who are not
// administrators, and group changes to accounts without "group:create" / "group:edit".
void installResearchRoutes(StandInBackend& backend, RestGateway& gateway);

// The ids of every group of the projects `caller` sees.
QList<qint64> visibleResearchGroups(const StandInBackend& backend, const StandInAccount& caller);

}  // namespace qd::test
