#pragma once

#include "models/agent/agent_schema.h"

#include <QString>

namespace qd::models {

// A component of a server-driven result page. `schemaName` is the component's kind ("METRIC",
// "ROW", ...), fixed by its class and never read from JSON.
class PageComponentBase : public AgentSchema {
public:
    virtual QString schemaName() const = 0;
};

using PageComponentPtr = std::shared_ptr<const PageComponentBase>;

}  // namespace qd::models
