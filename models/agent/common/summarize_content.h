#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A summary in Markdown ("SUMMARY"); its content may be missing.
struct SummarizeContent final : AgentSchema {
    std::optional<QString> content;

    static const framework::RecordSchema<SummarizeContent>& schema();
    static SummarizeContent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "SummarizeContent"; }
};

}  // namespace qd::models
