#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// The brief medical record section ("HIS_BRIEF").
struct HisBrief final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisBrief>& schema();
    static HisBrief fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisBrief"; }
};

// The chief complaint section ("CHIEF_COMPLAINT"). Missing advices read as an empty list.
struct ChiefComplaint final : AgentSchema {
    QString content;
    QString schemaName;
    QList<QString> advices;

    static const framework::RecordSchema<ChiefComplaint>& schema();
    static ChiefComplaint fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ChiefComplaint"; }
};

// The history of the present illness section ("HIS_PRESENT").
struct HisPresent final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisPresent>& schema();
    static HisPresent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisPresent"; }
};

// The past medical history section ("HIS_PAST").
struct HisPast final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisPast>& schema();
    static HisPast fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisPast"; }
};

// The personal history section ("HIS_PERSONAL").
struct HisPersonal final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisPersonal>& schema();
    static HisPersonal fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisPersonal"; }
};

// The family history section ("HIS_FAMILY").
struct HisFamily final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisFamily>& schema();
    static HisFamily fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisFamily"; }
};

// The allergy history section ("HIS_ALLERGY").
struct HisAllergy final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisAllergy>& schema();
    static HisAllergy fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisAllergy"; }
};

// The surgical history section ("HIS_SURGERY").
struct HisSurgery final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisSurgery>& schema();
    static HisSurgery fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisSurgery"; }
};

// The marital and childbearing history section ("HIS_MARITAL").
struct HisMarital final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisMarital>& schema();
    static HisMarital fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisMarital"; }
};

// The menstrual history section ("HIS_MENSTRUAL").
struct HisMenstrual final : AgentSchema {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<HisMenstrual>& schema();
    static HisMenstrual fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisMenstrual"; }
};

}  // namespace qd::models
