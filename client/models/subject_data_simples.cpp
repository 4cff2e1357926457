#include "client/models/subject_data_simples.h"

namespace qd::client {

using framework::field;
using framework::Required;

const framework::RecordSchema<SubjectDataSimples>& SubjectDataSimples::schema() {
    using R = SubjectDataSimples;
    static const framework::RecordSchema<R> s{
        field("quizList", &R::quizList, Required),
        field("summaryList", &R::summaryList, Required),
    };
    return s;
}

}  // namespace qd::client
