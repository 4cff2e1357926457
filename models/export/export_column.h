#pragma once

#include <QString>

namespace qd::models {

// One published column of an export table. Columns are equal when their keys are.
struct ExportColumn {
    QString key;          // the key of the column's cell in every row's value map
    QString displayName;  // the header text
    // "base", "demographic", "quiz_name", "quiz_dimension", "quiz", "form", "device_health",
    // "patient"; in the snapshot table also "stats", "quiz_timestamp", "form_timestamp".
    QString category;

    friend bool operator==(const ExportColumn& a, const ExportColumn& b) { return a.key == b.key; }
};

}  // namespace qd::models
