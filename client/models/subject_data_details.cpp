#include "client/models/subject_data_details.h"

#include "framework/models/common/time_format.h"
#include "models/research/local_days.h"
#include "models/research/user_data_order.h"

#include <QHash>

namespace qd::client {

using framework::field;
using framework::Required;

const framework::RecordSchema<SubjectDataDetails>& SubjectDataDetails::schema() {
    using R = SubjectDataDetails;
    static const framework::RecordSchema<R> s{
        field("quizList", &R::quizList, Required),
        field("summaryList", &R::summaryList, Required),
        field("reportList", &R::reportList, Required),
    };
    return s;
}

void SubjectDataDetails::resetList() {
    if (isEmpty()) {
        return;
    }
    QList<framework::UserDataPtr> merged;
    merged.reserve(quizList.size() + summaryList.size() + reportList.size());
    for (const auto& quiz : quizList) {
        merged.append(quiz);
    }
    for (const auto& summary : summaryList) {
        merged.append(summary);
    }
    for (const auto& report : reportList) {
        merged.append(report);
    }
    models::sortNewestFirst(merged);

    // A local day has one title and a title one day, so sections are found by day; each title is
    // written once.
    QList<SubjectDataDetailNavList> sections;
    QHash<qint64, qsizetype> sectionOfDay;
    // Newest first: the range runs from the last record to the first.
    const models::LocalDays days(merged.constLast()->createTime, merged.constFirst()->createTime);
    for (const framework::UserDataPtr& record : merged) {
        const qint64 day = days.dayOf(record->createTime);
        auto it = sectionOfDay.constFind(day);
        if (it == sectionOfDay.cend()) {
            it = sectionOfDay.insert(day, sections.size());
            sections.append({framework::formatTime(record->createTime, QStringLiteral("/"),
                                                   QStringLiteral("yyyy 年 MM 月 dd 日")),
                             {}});
        }
        sections[*it].items.append(record);
    }
    mergedList = std::move(merged);
    navList = std::move(sections);
}

}  // namespace qd::client
