#pragma once

#include "framework/core/json.h"

#include <QtGlobal>

namespace qd::test {

class RestGateway;
class StandInBackend;

// The stand-in's sample records behind the item configuration, library, device, export, download,
// hospital-mirror and comment endpoints: one section per merchant ("Quenby", the sample
// researcher's, and "Northwind", whose records Quenby's accounts may not see). Quenby's section
// holds its merchant configuration with departments, navigation categories, chat configurations
// and a navigation flow, library media, questionnaires and tools, a ring and a band worn by the
// research sample's subjects 5001 and 5002 (standin_research.h) with a week of merged ring data,
// export metadata, two mirror patients and comments. Subjects and their records are the research
// sample's only. Times are spread over the week before `nowMs`.
framework::Json standInCatalogueSample(qint64 nowMs);

// A catalogue written before the research sample held every subject gives up its own subjects
// ("research", "subjects" and their "tasks" in a section); its devices are then worn by the
// subjects of the fresh sample (by device id, nobody for others) with the fresh sample's device
// history and merged data. Its other records stay. Returns whether it changed.
bool foldCatalogueSubjects(framework::Json& catalogue, qint64 nowMs);

// The routes of those endpoints, one handler each. Every route but the start-up's merchant
// configuration needs a session; a caller sees its own merchant's section only, a device of another
// merchant's answers 403, and so does a subject outside the caller's projects.
void installCatalogueRoutes(StandInBackend& backend, RestGateway& gateway);

}  // namespace qd::test
