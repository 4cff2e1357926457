#include "models/research/user_quiz_detail.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<UserQuizDetail>& UserQuizDetail::schema() {
    using R = UserQuizDetail;
    static const framework::RecordSchema<R> s{
        field("userQuizList", &R::userQuizList, Required),
        field("questionList", &R::questionList, Required),
        field("dimList", &R::dimList, Required),
    };
    return s;
}

}  // namespace qd::models
