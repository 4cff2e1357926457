#pragma once

#include "models/agent/data/process_data.h"

namespace qd::models {

// The empty payload, and the result of an unrecognised schema name: reads nothing, writes {}.
class ProcessEmpty final : public ProcessData, public AgentSchema {
public:
    static ProcessEmpty fromJson(const framework::Json&) { return ProcessEmpty(); }
    framework::Json toJson() const override;
    const char* className() const override { return "ProcessEmpty"; }
};

}  // namespace qd::models
