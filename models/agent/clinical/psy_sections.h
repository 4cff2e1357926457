#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// The mental-status section on general condition ("GENERAL").
struct PsyGeneral final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<PsyGeneral>& schema();
    static PsyGeneral fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PsyGeneral"; }
};

// The mental-status section on cognitive activity ("COGNITIVE").
struct PsyCognitive final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<PsyCognitive>& schema();
    static PsyCognitive fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PsyCognitive"; }
};

// The mental-status section on emotional activity ("EMOTIONAL").
struct PsyEmotional final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<PsyEmotional>& schema();
    static PsyEmotional fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PsyEmotional"; }
};

// The mental-status section on volition and behaviour ("BEHAVIORAL").
struct PsyBehavioral final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<PsyBehavioral>& schema();
    static PsyBehavioral fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PsyBehavioral"; }
};

// The mental-status section on insight into the illness ("SELF_AWARENESS").
struct SelfAwareness final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<SelfAwareness>& schema();
    static SelfAwareness fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "SelfAwareness"; }
};

}  // namespace qd::models
