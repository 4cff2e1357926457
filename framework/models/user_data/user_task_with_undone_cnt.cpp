#include "framework/models/user_data/user_task_with_undone_cnt.h"

#include "framework/core/json_path.h"

#include <limits>

namespace qd::framework {
namespace {

std::optional<int> readCounter(const Json& data, const char* key, bool required) {
    const JsonPath root;
    const JsonPath path(root, key);
    const auto it = data.find(key);
    if (it == data.end() || it->is_null()) {
        if (required) {
            path.failMissing();
        }
        return std::nullopt;
    }
    if (!it->is_number_integer()) {
        path.failType("an integer", *it);
    }
    const qint64 value = it->get<qint64>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        path.fail(QStringLiteral("is out of range for its integer type, got %1").arg(value));
    }
    return int(value);
}

QString counterText(const std::optional<int>& value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

}  // namespace

std::optional<UserTaskWithUndoneCnt> UserTaskWithUndoneCnt::fromReplyData(const Json& data) {
    if (!data.is_object() || !data.contains("result")) {
        return std::nullopt;
    }
    UserTaskWithUndoneCnt out;
    out.result = PageResult<UserTask>::fromJson(data);
    out.unfinishedCnt = *readCounter(data, "unfinishedCnt", true);
    out.todayTotalCnt = readCounter(data, "todayTotalCnt", false);
    out.todayFinishedCnt = readCounter(data, "todayFinishedCnt", false);
    out.todayOverdueCnt = readCounter(data, "todayOverdueCnt", false);
    return out;
}

QString UserTaskWithUndoneCnt::toString() const {
    // The page has no text form of its own; this is how the original client printed it.
    return QStringLiteral(
               "UserTaskWithUndoneCnt{result: Instance of 'PageResult<UserTask>', unfinishedCnt: %1, "
               "todayTotalCnt: %2, todayFinishedCnt: %3, todayOverdueCnt: %4}")
        .arg(QString::number(unfinishedCnt), counterText(todayTotalCnt), counterText(todayFinishedCnt),
             counterText(todayOverdueCnt));
}

}  // namespace qd::framework
