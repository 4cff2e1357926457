#pragma once

#include "framework/core/record.h"

#include <QString>

namespace qd::framework {

// One property of a hospital record; only written.
struct RecordPropInfo {
    QString prop;  // the property key, such as "chiefComplaint"
    QString content;

    static const RecordSchema<RecordPropInfo>& schema();
};

}  // namespace qd::framework
