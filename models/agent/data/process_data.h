#pragma once

#include "models/agent/agent_schema.h"

#include <memory>

namespace qd::models {

// The payload of an agent process event (plan formulated, action start and result, model request
// and response, bound object, goal achieved).
class ProcessData {
public:
    virtual ~ProcessData() = default;

    virtual const char* className() const = 0;
    virtual framework::Json toJson() const = 0;

protected:
    ProcessData() = default;
    ProcessData(const ProcessData&) = default;
    ProcessData& operator=(const ProcessData&) = default;
};

using ProcessDataPtr = std::shared_ptr<const ProcessData>;

}  // namespace qd::models
