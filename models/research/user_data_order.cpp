#include "models/research/user_data_order.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qd::models {

namespace {

// Sorts (time, position) pairs rather than the records: the keys sit side by side in memory,
// and the position keeps records of one time in their order.
template <class Before>
void sortByCreateTime(QList<framework::UserDataPtr>& records, Before before) {
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(std::size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        keys.emplace_back(records[i]->createTime, i);
    }
    std::sort(keys.begin(), keys.end(), [before](const auto& a, const auto& b) {
        return a.first != b.first ? before(a.first, b.first) : a.second < b.second;
    });
    QList<framework::UserDataPtr> sorted;
    sorted.reserve(records.size());
    for (const auto& key : keys) {
        sorted.append(std::move(records[key.second]));
    }
    records = std::move(sorted);
}

}  // namespace

void sortOldestFirst(QList<framework::UserDataPtr>& records) {
    sortByCreateTime(records, [](qint64 a, qint64 b) { return a < b; });
}

void sortNewestFirst(QList<framework::UserDataPtr>& records) {
    sortByCreateTime(records, [](qint64 a, qint64 b) { return a > b; });
}

}  // namespace qd::models
