#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// A nested page: heading text, sort key and children.
struct PageComponent final : PageComponentBase {
    QString text;
    int sort = 0;
    QList<PageComponentPtr> children;

    static const framework::RecordSchema<PageComponent>& schema();
    static PageComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PageComponent"; }
    QString schemaName() const override { return QStringLiteral("PAGE"); }
};

}  // namespace qd::models
