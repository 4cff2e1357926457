#pragma once

#include "framework/core/record.h"
#include "framework/core/shared_record_codec.h"
#include "framework/models/user_data/user_data.h"
#include "models/research/stat_recognize_simple.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

#include <QList>

namespace qd::models {

// One day of a subject's questionnaire results, summaries and recognised keywords. Every key is
// required.
struct UserDetailMerge {
    QList<UserQuizPtr> userQuizList;
    QList<UserSummaryPtr> userSummaryList;
    QList<StatRecognizeSimplePtr> statRecognizeList;

    static const framework::RecordSchema<UserDetailMerge>& schema();

    // All three lists as one, oldest first; a new list on every call.
    QList<framework::UserDataPtr> list() const;
    bool isEmpty() const {
        return userQuizList.isEmpty() && userSummaryList.isEmpty() && statRecognizeList.isEmpty();
    }
    bool isNotEmpty() const { return !isEmpty(); }
};

}  // namespace qd::models
