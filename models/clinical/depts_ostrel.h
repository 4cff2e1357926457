#pragma once

#include <QList>
#include <QVariantMap>

namespace qd::models {

// The hospital's wards for the inpatient list when the merchant configuration names none: 22
// entries, each a map of "dept" (the ward's name) and "deptCode" (the hospital's integer code, not
// in name order). The first, "全部病区" with code -1, stands for all wards.
const QList<QVariantMap>& ostrelInDeptJson();

}  // namespace qd::models
