#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/page/page_section.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A general result page made of sections ("PAGE_LAYOUT").
struct PageLayout final : AgentSchema {
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> summary;
    QList<PageSection> sections;

    static const framework::RecordSchema<PageLayout>& schema();
    static PageLayout fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PageLayout"; }

    // A layout without sections counts as empty, whatever its title.
    bool isEmpty() const { return sections.isEmpty(); }
    bool isNotEmpty() const { return !sections.isEmpty(); }
};

}  // namespace qd::models
