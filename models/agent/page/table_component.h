#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// Header texts and rows of cell texts; a row may hold fewer or more cells than there are headers.
struct TableComponent final : PageComponentBase {
    QList<QString> tableHeaders;
    QList<QList<QString>> tableRows;

    static const framework::RecordSchema<TableComponent>& schema();
    static TableComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "TableComponent"; }
    QString schemaName() const override { return QStringLiteral("TABLE"); }
};

}  // namespace qd::models
