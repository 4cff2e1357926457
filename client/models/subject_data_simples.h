#pragma once

#include "framework/core/record.h"
#include "models/research/user_quiz_simple.h"
#include "models/research/user_summary_simple.h"

#include <QList>

namespace qd::client {

// The short form of what a subject produced in one group: the subject pages tell by an entry's
// `nodeId` which resources of the group already hold a record. Both keys are required.
struct SubjectDataSimples {
    QList<models::UserQuizSimple> quizList;
    QList<models::UserSummarySimple> summaryList;

    static const framework::RecordSchema<SubjectDataSimples>& schema();

    bool isEmpty() const { return quizList.isEmpty() && summaryList.isEmpty(); }
};

}  // namespace qd::client
