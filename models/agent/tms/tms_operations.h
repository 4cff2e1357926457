#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One TMS operating instruction.
struct TmsOperation {
    QString name;
    std::optional<QString> description;
    QList<QString> steps;
    std::optional<QString> precautions;

    static const framework::RecordSchema<TmsOperation>& schema();
    static TmsOperation fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// TMS operating instructions ("TMS_OPERATIONS").
struct TmsOperations final : AgentSchema {
    QList<TmsOperation> operations;

    static const framework::RecordSchema<TmsOperations>& schema();
    static TmsOperations fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "TmsOperations"; }

    bool isNotEmpty() const { return !operations.isEmpty(); }
    // The width of one item card in a row `width` wide.
    double calculateWidth(double width) const;
};

}  // namespace qd::models
