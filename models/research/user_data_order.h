#pragma once

#include "framework/models/user_data/user_data.h"

#include <QList>

namespace qd::models {

// Sorts a mixed record list (no null entries) by `createTime`, oldest first; records of one time
// keep their order.
void sortOldestFirst(QList<framework::UserDataPtr>& records);
// The same, newest first.
void sortNewestFirst(QList<framework::UserDataPtr>& records);

}  // namespace qd::models
