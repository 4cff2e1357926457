#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One syndrome and the symptoms that make it up.
struct SyndromeDetail {
    QString name;
    std::optional<QString> description;
    QList<QString> symptomList;

    static const framework::RecordSchema<SyndromeDetail>& schema();
    static SyndromeDetail fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Syndromes ("SYNDROMES").
struct SyndromeDetails final : AgentSchema {
    QList<SyndromeDetail> details;

    static const framework::RecordSchema<SyndromeDetails>& schema();
    static SyndromeDetails fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "SyndromeDetails"; }

    bool isNotEmpty() const { return !details.isEmpty(); }
};

}  // namespace qd::models
