#include "models/research/user_task_merge_data.h"

#include "models/research/local_days.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <span>
#include <utility>
#include <vector>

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

namespace {

// Records and their texts are separate allocations; the merge waits on memory more than it
// computes, so the loops ask for the record (or text) this many places ahead.
constexpr std::size_t kReadAhead = 8;

// A cheap hash of a day and a text: its length and its first and last eight code units. Equal
// texts still get compared in full; a hash over every unit cost more than the whole merge.
std::size_t dayTextHash(qint64 day, QStringView text) {
    std::size_t h = (std::size_t(day) * 0x9E3779B97F4A7C15ULL) ^ std::size_t(text.size());
    const qsizetype n = text.size();
    const qsizetype head = std::min<qsizetype>(n, 8);
    for (qsizetype k = 0; k < head; ++k) {
        h = (h ^ text[k].unicode()) * 0x100000001B3ULL;
    }
    for (qsizetype k = std::max(head, n - 8); k < n; ++k) {
        h = (h ^ text[k].unicode()) * 0x100000001B3ULL;
    }
    return h ^ (h >> 29);
}

// Marks the summaries that repeat the local date and text of an earlier one, given their texts
// and creation times. Positions go into an open-addressing table, so nothing is allocated per
// summary.
std::vector<bool> repeatedSummaries(const std::vector<QStringView>& texts, const qint64* times) {
    const std::size_t n = texts.size();
    qint64 from = std::numeric_limits<qint64>::max();
    qint64 to = 0;
    for (const qint64 time : std::span(times, n)) {
        if (time >= 1) {
            from = std::min(from, time);
            to = std::max(to, time);
        }
    }
    const LocalDays days(from, to);
    std::vector<qint64> dayOf(n);
    std::vector<std::size_t> hashOf(n);
    std::size_t capacity = 16;
    while (capacity < 2 * n) {
        capacity *= 2;
    }
    const std::size_t mask = capacity - 1;
    std::vector<std::size_t> table(capacity, n);  // n: free
    std::vector<bool> repeated(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kReadAhead < n) {
            __builtin_prefetch(texts[i + kReadAhead].data());
        }
        const QStringView text = texts[i];
        dayOf[i] = days.dayOf(times[i]);
        hashOf[i] = dayTextHash(dayOf[i], text);
        for (std::size_t slot = hashOf[i] & mask;; slot = (slot + 1) & mask) {
            const std::size_t j = table[slot];
            if (j == n) {
                table[slot] = i;
                break;
            }
            if (hashOf[j] == hashOf[i] && dayOf[j] == dayOf[i] && texts[j] == text) {
                repeated[i] = true;
                break;
            }
        }
    }
    return repeated;
}

// Sorts (time, position) pairs. When the times span less than 2^42 ms (about 139 years) and the
// positions fit in 22 bits, each pair packs into one 64-bit key in the same order, and those
// sort in about half the time.
void sortByTime(std::vector<std::pair<qint64, qsizetype>>& order) {
    constexpr int kPositionBits = 22;
    constexpr quint64 kPositionMask = (quint64(1) << kPositionBits) - 1;
    if (order.empty()) {
        return;
    }
    qint64 low = order.front().first;
    qint64 high = low;
    for (const auto& [time, position] : order) {
        low = std::min(low, time);
        high = std::max(high, time);
    }
    if (order.size() > kPositionMask ||
        quint64(high) - quint64(low) >= (quint64(1) << (64 - kPositionBits))) {
        std::sort(order.begin(), order.end());
        return;
    }
    std::vector<quint64> keys;
    keys.reserve(order.size());
    for (const auto& [time, position] : order) {
        keys.push_back(((quint64(time) - quint64(low)) << kPositionBits) | quint64(position));
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        order[k] = {qint64(quint64(low) + (keys[k] >> kPositionBits)), qsizetype(keys[k] & kPositionMask)};
    }
}

}  // namespace

const QList<framework::UserDataPtr>& UserTaskMergeData::list() const {
    if (!merged_.isEmpty()) {
        return merged_;
    }
    // The records in list order, results first, each copied as its creation time is read: the
    // copy writes to the record's control block, which lies beside the time, so every record is
    // fetched from memory once and in memory order rather than again in time order.
    const qsizetype quizzes = userQuizList.size();
    const qsizetype total = quizzes + userSummaryList.size();
    std::vector<framework::UserDataPtr> records;
    records.reserve(std::size_t(total));
    std::vector<qint64> times;
    times.reserve(std::size_t(total));
    // The summaries' texts are taken on the same visit (the records stay alive meanwhile).
    std::vector<QStringView> texts;
    texts.reserve(std::size_t(userSummaryList.size()));
    const auto read = [&records, &times](const auto& list, const auto& alsoRead) {
        const qsizetype n = list.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i + qsizetype(kReadAhead) < n) {
                __builtin_prefetch(list[i + qsizetype(kReadAhead)].get());
            }
            times.push_back(list[i]->createTime);
            alsoRead(*list[i]);
            records.push_back(list[i]);
        }
    };
    read(userQuizList, [](const UserQuiz&) {});
    read(userSummaryList, [&texts](const UserSummary& summary) { texts.emplace_back(summary.text); });
    const std::vector<bool> repeated = repeatedSummaries(texts, times.data() + quizzes);
    // (time, position) pairs of the results and the summaries kept: sorting these rather than the
    // records keeps the keys side by side, and the position keeps records of one time in order.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(std::size_t(total));
    for (qsizetype i = 0; i < total; ++i) {
        if (i < quizzes || !repeated[std::size_t(i - quizzes)]) {
            order.emplace_back(times[std::size_t(i)], i);
        }
    }
    sortByTime(order);
    QList<framework::UserDataPtr> merged(qsizetype(order.size()));
    framework::UserDataPtr* out = merged.data();
    for (const auto& [time, position] : order) {
        *out++ = std::move(records[std::size_t(position)]);
    }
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
