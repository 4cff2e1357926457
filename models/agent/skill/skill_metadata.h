#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One recalled skill; "datetime" stays text.
struct SkillMetadata {
    qint64 id = 0;
    QString name;
    std::optional<QString> category;
    std::optional<QString> summary;
    std::optional<QString> recommendation;
    std::optional<QString> datetime;

    static const framework::RecordSchema<SkillMetadata>& schema();
    static SkillMetadata fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
