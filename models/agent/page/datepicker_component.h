#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// A date picker; "layout" 2 asks for a date range, any other value for a single date.
struct DatepickerComponent final : PageComponentBase {
    int layout = 1;

    static const framework::RecordSchema<DatepickerComponent>& schema();
    static DatepickerComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "DatepickerComponent"; }
    QString schemaName() const override { return QStringLiteral("DATE_PICKER"); }
};

}  // namespace qd::models
