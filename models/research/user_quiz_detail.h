#pragma once

#include "framework/core/record.h"
#include "models/item/item_records.h"
#include "models/user/user_quiz.h"

#include <QList>

namespace qd::models {

// All results of one questionnaire for a subject over a period, with the questionnaire's
// questions (a result's `scores` are keyed by their `nodeId`) and scoring dimensions (a result's
// `results` refer to them by `dimId`). Every key is required.
struct UserQuizDetail {
    QList<UserQuiz> userQuizList;
    QList<QuizQuestionData> questionList;
    QList<QuizSettleItemData> dimList;

    static const framework::RecordSchema<UserQuizDetail>& schema();
};

}  // namespace qd::models
