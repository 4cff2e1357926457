#pragma once

#include "framework/core/record.h"
#include "models/agent/data/process_data.h"

#include <QList>
#include <QString>

namespace qd::models {

// A prompt sent to the model.
struct LlmRequest final : ProcessData {
    QString prompt;

    static const framework::RecordSchema<LlmRequest>& schema();
    static LlmRequest fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "LlmRequest"; }
};

}  // namespace qd::models
