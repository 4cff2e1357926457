#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QtGlobal>

namespace qd::test {

// The workbench sample the stand-in serves to one researcher of one merchant: two assistant
// workspaces with memories, activities and a dream run, a small harness manifest with its console
// records, studio agents, templates (with their flow nodes), datasets, a resource and retrieval
// chunks, two stored chat sessions, two tools-JSON drafts and two praxis resources. Records carry
// the owner's "userId" and "merchant", which scope every query.
framework::Json workbenchSample(qint64 ownerId, const QString& merchant, qint64 nowMs);

}  // namespace qd::test
