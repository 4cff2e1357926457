#pragma once

#include "tessary/core/scenario/plugin/scenario_run_handle.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qd::tessary {

struct ScenarioAppComposition;

struct ScenarioActivationReceipt {
    // Capability ids of the activated providers, in kind order.
    QStringList activatedProviders;
};

struct ScenarioAppActivation {
    ScenarioRunHandle handle;
    ScenarioActivationReceipt receipt;
};

// Activates every provider of a composition in kind order, each awaited before the next, and
// gathers their leases in a run handle that the caller owns. When one fails, the leases taken so
// far are released in reverse order before the failure is raised: a ScenarioAppFailure as it
// is, anything else as activationFailed "Scenario activation failed: <error>".
class ScenarioAppActivator {
public:
    QCoro::Task<ScenarioAppActivation> activate(const ScenarioAppComposition& composition) const;
};

}  // namespace qd::tessary
