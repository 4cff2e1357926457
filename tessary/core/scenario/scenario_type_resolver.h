#pragma once

#include "tessary/core/scenario/models/agentic_scenario.h"

#include <QString>
#include <QStringList>

namespace qd::tessary {

// Which workbench a scenario belongs to: its declared type 1 to 9, 0 when it declared another
// value, else the type its id implies (older documents carry no type).
class ScenarioTypeResolver {
public:
    static int resolve(const AgenticScenario& scenario);
    // The first legacy id fragment the trimmed, lower-cased id contains; 0 for none.
    static int resolveLegacyId(const QString& scenarioId);
};

// Whether a scenario belongs to one workbench: its resolved type, then its declared delivery
// renderer, then legacy id fragments.
struct ScenarioWorkbenchQuery {
    int scenarioType = 0;
    QString deliveryRenderer;
    QStringList legacyIdFragments;

    bool matches(const AgenticScenario& scenario) const;
    bool operator()(const AgenticScenario& scenario) const { return matches(scenario); }

    // The creative workbench: type 8 delivered to "scenario-card".
    static ScenarioWorkbenchQuery creativeBench();
};

}  // namespace qd::tessary
