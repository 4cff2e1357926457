#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One psychotherapy.
struct Psychotherapy {
    QString name;
    std::optional<QString> description;
    std::optional<QString> duration;
    std::optional<QString> frequency;
    std::optional<QString> notes;
    QList<QString> references;

    static const framework::RecordSchema<Psychotherapy>& schema();
    static Psychotherapy fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Psychotherapies ("PSYCHOTHERAPIES").
struct Psychotherapies final : AgentSchema {
    QList<Psychotherapy> psychotherapies;

    static const framework::RecordSchema<Psychotherapies>& schema();
    static Psychotherapies fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "Psychotherapies"; }

    bool isNotEmpty() const { return !psychotherapies.isEmpty(); }
    // The width of one item card in a row `width` wide.
    double calculateWidth(double width) const;
};

}  // namespace qd::models
