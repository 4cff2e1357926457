#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qd::models {

// An ISO 8601 date ("2024-03-05", "20240305") or date-time ("2024-03-05T09:30", "2024-03-05 09:30:15.5Z",
// "...+08:00"): local time without a zone, UTC with one. Null for null or text that does not parse.
std::optional<QDateTime> parsePlanDate(const std::optional<QString>& text);

}  // namespace qd::models
