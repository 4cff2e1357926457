#pragma once

#include "framework/core/json.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_task.h"

#include <QString>

#include <optional>

namespace qd::framework {

// A page of a subject's tasks with the subject's counters. Not a user-data record: the user API
// builds it from reply data that holds the page ("page", "result") beside the counters.
struct UserTaskWithUndoneCnt {
    PageResult<UserTask> result;
    int unfinishedCnt = 0;
    std::optional<int> todayTotalCnt;
    std::optional<int> todayFinishedCnt;
    std::optional<int> todayOverdueCnt;

    bool isNotEmpty() const { return result.isNotEmpty(); }

    // Nothing when `data` is not an object holding "result". Unlike record readers, the counters
    // must be JSON integers ("unfinishedCnt" required): anything else fails with a JsonError
    // naming the key.
    static std::optional<UserTaskWithUndoneCnt> fromReplyData(const Json& data);

    // "UserTaskWithUndoneCnt{result: ..., unfinishedCnt: 3, ...}" for logs.
    QString toString() const;
};

}  // namespace qd::framework
