#pragma once

#include "framework/core/json.h"
#include "models/charts/count_line_item.h"

#include <QList>
#include <QtGlobal>

namespace qd::test {

// The dashboard's daily line over `records`: the 7 local days ending with the day of `nowMs`, oldest
// first (index 0 to 6), each with its date as "MM-dd" and the number of records created that day.
QList<models::CountLineItem> dailyCountLine(const framework::Json& records, qint64 nowMs);

// Gives the research sample's subjects what the dashboard shows of them: a record with a name, a
// number from the group's prefix, gender, age, project and group, its id as the entry's "twinId",
// and makes their records point at them (the answers' "twinId"/"twinName", the entries'
// "archiveId"/"archiveName"), so that a recent record opens its own subject.
void linkResearchSubjects(framework::Json& research);

}  // namespace qd::test
