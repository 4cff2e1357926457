#pragma once

#include "framework/core/record.h"

#include <QString>

namespace qd::models {

// The personal header of a report, kept as JSON text in `UserReport::extend`. Every key is
// optional; missing or null gives the empty text.
struct ReportExtend {
    QString name;
    QString gender;
    QString age;
    QString nation;

    static const framework::RecordSchema<ReportExtend>& schema();
    friend bool operator==(const ReportExtend&, const ReportExtend&) = default;
};

}  // namespace qd::models
