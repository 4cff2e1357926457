#pragma once

#include "framework/core/json.h"

#include <QtGlobal>

namespace qd::test {

class RestGateway;
class StandInBackend;

// The stand-in's sample records behind the item configuration, library, device, export, download,
// hospital-mirror and user-task endpoints: one section per merchant ("Quenby", the sample
// researcher's, and "Northwind", whose records Quenby's accounts may not see). Quenby's section
// holds its merchant configuration with departments, navigation categories, chat configurations
// and a navigation flow, library media, questionnaires and tools, a ring and a band worn by two
// subjects with a week of merged ring data, export metadata, two hospital patients, a subject's
// tasks and comments. Times are spread over the week before `nowMs`.
framework::Json standInCatalogueSample(qint64 nowMs);

// The routes of those endpoints, one handler each. Every route but the start-up's merchant
// configuration needs a session; a caller sees its own merchant's section only, and a record of
// another merchant's (a device, a subject) answers 403.
void installCatalogueRoutes(StandInBackend& backend, RestGateway& gateway);

}  // namespace qd::test
