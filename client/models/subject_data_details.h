#pragma once

#include "framework/core/record.h"
#include "framework/core/shared_record_codec.h"
#include "framework/models/user_data/user_data.h"
#include "models/research/user_report.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

#include <QList>
#include <QString>

namespace qd::client {

// One day of a subject's time line: its title ("yyyy 年 MM 月 dd 日", "/" for records without a
// creation time) and its records, newest first.
struct SubjectDataDetailNavList {
    QString title;
    QList<framework::UserDataPtr> items;
};

// What a subject produced in one group, in full: questionnaire results, summaries and reports.
// The three keys are required; `mergedList` and `navList` are not part of the JSON and stay empty
// until `resetList`.
struct SubjectDataDetails {
    QList<models::UserQuizPtr> quizList;
    QList<models::UserSummaryPtr> summaryList;
    QList<models::UserReportPtr> reportList;
    QList<framework::UserDataPtr> mergedList;
    QList<SubjectDataDetailNavList> navList;

    static const framework::RecordSchema<SubjectDataDetails>& schema();

    bool isEmpty() const { return quizList.isEmpty() && summaryList.isEmpty() && reportList.isEmpty(); }

    // Rebuilds the time line: all records newest first, in one section per local day, days newest
    // first and the records without a creation time last. Leaves both lists as they are when
    // there are no records.
    void resetList();
};

}  // namespace qd::client
