#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"
#include "models/agent/page/tag_item.h"

#include <QList>
#include <QString>

namespace qd::models {

// A row of tags.
struct TagComponent final : PageComponentBase {
    QList<TagItem> tags;

    static const framework::RecordSchema<TagComponent>& schema();
    static TagComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "TagComponent"; }
    QString schemaName() const override { return QStringLiteral("TAG"); }
};

}  // namespace qd::models
