#pragma once

#include "framework/core/record.h"
#include "models/item/item_records.h"
#include "models/user/user_quiz.h"

#include <QList>

namespace qd::models {

// One stored questionnaire answer with the questionnaire's questions and scoring dimensions.
// Every key is required.
struct UserQuizDataDetails {
    UserQuiz quiz;
    QList<QuizQuestionData> questionList;
    QList<QuizSettleItemData> dimList;

    static const framework::RecordSchema<UserQuizDataDetails>& schema();
};

}  // namespace qd::models
