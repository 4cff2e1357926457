#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A label with a colour code ("success", "error", "warning", "primary").
struct TagItem {
    QString label;
    std::optional<QString> color;

    static const framework::RecordSchema<TagItem>& schema();
    static TagItem fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
