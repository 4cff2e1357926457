#include "models/research/user_task_merge_data.h"

#include "models/devices/minute_key_formatter.h"
#include "models/research/user_data_order.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<UserTaskMergeData>& UserTaskMergeData::schema() {
    using R = UserTaskMergeData;
    static const framework::RecordSchema<R> s{
        field("userTaskList", &R::userTaskList, Required),
        field("userQuizList", &R::userQuizList, Required),
        field("userSummaryList", &R::userSummaryList, Required),
        field("questionMaps", &R::questionMaps, Required),
        field("dimMaps", &R::dimMaps, Required),
    };
    return s;
}

const QList<framework::UserDataPtr>& UserTaskMergeData::list() const {
    if (!merged_.isEmpty()) {
        return merged_;
    }
    QList<framework::UserDataPtr> merged;
    merged.reserve(userQuizList.size() + userSummaryList.size());
    for (const UserQuizPtr& quiz : userQuizList) {
        merged.append(quiz);
    }
    MinuteKeyFormatter days;
    QSet<std::pair<qint64, QString>> seen;
    seen.reserve(userSummaryList.size());
    for (const UserSummaryPtr& summary : userSummaryList) {
        auto key = std::make_pair(days.localDay(summary->createTime), summary->text);
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(std::move(key));
        merged.append(summary);
    }
    sortOldestFirst(merged);
    merged_ = std::move(merged);
    return merged_;
}

UserSummaryPtr UserTaskMergeData::queryMaxSummary(qint64 jsonId) const {
    UserSummaryPtr candidate;
    qsizetype candidateItems = 0;
    for (auto it = userSummaryList.crbegin(); it != userSummaryList.crend(); ++it) {
        const UserSummaryPtr& summary = *it;
        if (summary->jsonId != jsonId) {
            continue;
        }
        const qsizetype items = summary->categories().size();
        if (!candidate || items > candidateItems) {
            candidate = summary;
            candidateItems = items;
        }
    }
    return candidate;
}

}  // namespace qd::models
