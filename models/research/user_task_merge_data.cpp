#include "models/research/user_task_merge_data.h"

#include "models/research/local_days.h"

#include <QHash>

#include <algorithm>
#include <limits>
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

// Marks the summaries that repeat the local date and text of an earlier one. `times` are their
// creation times. Positions go into an open-addressing table, so nothing is allocated per summary.
std::vector<bool> repeatedSummaries(const QList<UserSummaryPtr>& summaries,
                                    const std::vector<qint64>& times) {
    const std::size_t n = times.size();
    qint64 from = std::numeric_limits<qint64>::max();
    qint64 to = 0;
    for (const qint64 time : times) {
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
            __builtin_prefetch(summaries[qsizetype(i + kReadAhead)]->text.constData());
        }
        const QString& text = summaries[qsizetype(i)]->text;
        dayOf[i] = days.dayOf(times[i]);
        hashOf[i] = dayTextHash(dayOf[i], text);
        for (std::size_t slot = hashOf[i] & mask;; slot = (slot + 1) & mask) {
            const std::size_t j = table[slot];
            if (j == n) {
                table[slot] = i;
                break;
            }
            if (hashOf[j] == hashOf[i] && dayOf[j] == dayOf[i] && summaries[qsizetype(j)]->text == text) {
                repeated[i] = true;
                break;
            }
        }
    }
    return repeated;
}

}  // namespace

const QList<framework::UserDataPtr>& UserTaskMergeData::list() const {
    if (!merged_.isEmpty()) {
        return merged_;
    }
    std::vector<qint64> summaryTimes;
    summaryTimes.reserve(std::size_t(userSummaryList.size()));
    for (qsizetype i = 0; i < userSummaryList.size(); ++i) {
        if (i + qsizetype(kReadAhead) < userSummaryList.size()) {
            __builtin_prefetch(userSummaryList[i + qsizetype(kReadAhead)].get());
        }
        summaryTimes.push_back(userSummaryList[i]->createTime);
    }
    const std::vector<bool> repeated = repeatedSummaries(userSummaryList, summaryTimes);
    // (time, position) pairs, results first, then the summaries kept: sorting these rather than the
    // records keeps the keys side by side, and the position keeps records of one time in order.
    const qsizetype quizzes = userQuizList.size();
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(std::size_t(quizzes + userSummaryList.size()));
    for (qsizetype i = 0; i < quizzes; ++i) {
        if (i + qsizetype(kReadAhead) < quizzes) {
            __builtin_prefetch(userQuizList[i + qsizetype(kReadAhead)].get());
        }
        order.emplace_back(userQuizList[i]->createTime, i);
    }
    for (std::size_t i = 0; i < summaryTimes.size(); ++i) {
        if (!repeated[i]) {
            order.emplace_back(summaryTimes[i], quizzes + qsizetype(i));
        }
    }
    std::sort(order.begin(), order.end());
    QList<framework::UserDataPtr> merged;
    merged.reserve(qsizetype(order.size()));
    for (const auto& [time, position] : order) {
        if (position < quizzes) {
            merged.append(userQuizList[position]);
        } else {
            merged.append(userSummaryList[position - quizzes]);
        }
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
