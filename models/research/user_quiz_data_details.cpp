#include "models/research/user_quiz_data_details.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<UserQuizDataDetails>& UserQuizDataDetails::schema() {
    using R = UserQuizDataDetails;
    static const framework::RecordSchema<R> s{
        field("quiz", &R::quiz, Required),
        field("questionList", &R::questionList, Required),
        field("dimList", &R::dimList, Required),
    };
    return s;
}

}  // namespace qd::models
