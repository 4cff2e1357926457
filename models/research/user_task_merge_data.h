#pragma once

#include "framework/core/record.h"
#include "framework/core/shared_record_codec.h"
#include "framework/models/user_data/user_data.h"
#include "framework/models/user_data/user_task.h"
#include "models/item/item_records.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

#include <QList>
#include <QMap>
#include <QtGlobal>

namespace qd::models {

// A subject's tasks over a period with the questionnaire results and summaries they produced,
// and the questions and scoring dimensions of each questionnaire definition (by `jsonId`).
// Every key is required.
struct UserTaskMergeData {
    QList<framework::UserTask> userTaskList;
    QList<UserQuizPtr> userQuizList;
    QList<UserSummaryPtr> userSummaryList;
    QMap<qint64, QList<QuizQuestionData>> questionMaps;
    QMap<qint64, QList<QuizSettleItemData>> dimMaps;

    static const framework::RecordSchema<UserTaskMergeData>& schema();

    // The results and summaries as one list, oldest first. A summary is left out when an earlier
    // one of the same local date has the same text (all times of 0 or less count as one date).
    // Built once and kept: the same list until `clean()`; an empty result is built again.
    const QList<framework::UserDataPtr>& list() const;
    void clean() { merged_.clear(); }

    // No results and no summaries; tasks do not count.
    bool isEmpty() const { return userQuizList.isEmpty() && userSummaryList.isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }

    // Among the summaries of definition `jsonId`, the one with the most items; on a tie the one
    // nearer the end of the list. Null when none matches. Throws JsonError when a candidate's
    // items are not a JSON list of items.
    UserSummaryPtr queryMaxSummary(qint64 jsonId) const;

private:
    mutable QList<framework::UserDataPtr> merged_;
};

}  // namespace qd::models
