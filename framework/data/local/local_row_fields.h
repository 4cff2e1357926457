#pragma once

#include "framework/storage/sqlite_row.h"

#include <QString>

#include <optional>

namespace qd::framework::local_rows {

// Row types read their fields by column name; a column the row lacks reads as null, while a value
// of the wrong storage class raises SqliteError naming the column.
inline std::optional<qint64> optionalInt64(const SqliteRow& row, const char* column) {
    return row.hasColumn(column) ? row.toOptionalInt64(column) : std::nullopt;
}

inline std::optional<int> optionalInt(const SqliteRow& row, const char* column) {
    return row.hasColumn(column) ? row.toOptionalInt(column) : std::nullopt;
}

inline std::optional<QString> optionalText(const SqliteRow& row, const char* column) {
    return row.hasColumn(column) ? row.toOptionalString(column) : std::nullopt;
}

}  // namespace qd::framework::local_rows
