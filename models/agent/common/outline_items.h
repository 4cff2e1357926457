#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// One outline entry.
struct OutlineItem {
    QString title;
    QString content;

    static const framework::RecordSchema<OutlineItem>& schema();
    static OutlineItem fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// An outline written for a role ("OUTLINES").
struct OutlineItems final : AgentSchema {
    QString title;
    QString roleName;
    QList<OutlineItem> items;

    static const framework::RecordSchema<OutlineItems>& schema();
    static OutlineItems fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "OutlineItems"; }
};

}  // namespace qd::models
