#include "models/research/user_detail_merge.h"

#include "models/research/user_data_order.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<UserDetailMerge>& UserDetailMerge::schema() {
    using R = UserDetailMerge;
    static const framework::RecordSchema<R> s{
        field("userQuizList", &R::userQuizList, Required),
        field("userSummaryList", &R::userSummaryList, Required),
        field("statRecognizeList", &R::statRecognizeList, Required),
    };
    return s;
}

QList<framework::UserDataPtr> UserDetailMerge::list() const {
    QList<framework::UserDataPtr> merged;
    merged.reserve(userQuizList.size() + userSummaryList.size() + statRecognizeList.size());
    for (const auto& quiz : userQuizList) {
        merged.append(quiz);
    }
    for (const auto& summary : userSummaryList) {
        merged.append(summary);
    }
    for (const auto& hit : statRecognizeList) {
        merged.append(hit);
    }
    sortOldestFirst(merged);
    return merged;
}

}  // namespace qd::models
