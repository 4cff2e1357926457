#pragma once

#include "framework/core/json.h"

#include <QtGlobal>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace qd::models {
struct DeviceMergeDetailData;
}

namespace qd::test {

// Believable data of research subjects, the same for one seed on every machine: questionnaire
// results with their answer, dimension and key-value texts, summaries with their item texts,
// reports with their header, stored chat sessions with their prompts, list forms, keyword hits,
// merged task data with the question and dimension maps of each questionnaire, and merged
// wearable lists of minute heart rate with nightly minute sleep codes. Used by the tests and
// benchmarks of the subject records and by the stand-in backend's sample data. Times fall after
// `start` (milliseconds), spread over `days` days.
class SubjectDataGenerator {
public:
    explicit SubjectDataGenerator(std::uint64_t seed, qint64 start = 1714694400000LL, int days = 30);

    // One record object of a mixed list, each with its "tableName" ("user_summary" and
    // "user_session" keep it when read; the others do not read it).
    framework::Json quiz();
    framework::Json summary();
    framework::Json report();
    framework::Json session();
    framework::Json quizSimple();
    framework::Json summarySimple();
    framework::Json statRecognize();
    framework::Json task();

    // `count` records of a subject's mixed list: questionnaire results, summaries, sessions,
    // tasks, wearable day statistics, reports and task cards in a fixed mix.
    framework::Json mixedList(int count);
    // {"userTaskList", "userQuizList", "userSummaryList", "questionMaps", "dimMaps"}; a third of
    // the summaries repeat an earlier summary's text on its day.
    framework::Json taskMergeData(int tasks, int quizzes, int summaries);
    // {"userQuizList", "userSummaryList", "statRecognizeList"}.
    framework::Json detailMerge(int each);
    // {"quizList", "summaryList", "reportList"} and {"quizList", "summaryList"}.
    framework::Json subjectDataDetails(int each);
    framework::Json subjectDataSimples(int each);
    // A questionnaire with its answers and dimensions: {"userQuizList", "questionList", "dimList"}.
    framework::Json quizDetail(int results);

    // `days` days from `start`: a heart rate every minute, blood oxygen every 10 minutes, a
    // step total per day and one night of sleep per day (a code per minute, 5 to 9 hours).
    models::DeviceMergeDetailData wearableLists(int days);

    std::uint64_t next();
    // In [low, high].
    qint64 between(qint64 low, qint64 high);

private:
    // An object of `each` records per key, each made by its member.
    framework::Json lists(
        int each,
        std::initializer_list<std::pair<const char*, framework::Json (SubjectDataGenerator::*)()>> kinds);
    framework::Json questions(qint64 jsonId);
    framework::Json dimensions(qint64 jsonId);
    qint64 someTime();
    std::string sleepCodes(int minutes);

    std::uint64_t state_;
    qint64 start_;
    int days_;
    qint64 nextId_ = 1000;
};

}  // namespace qd::test
