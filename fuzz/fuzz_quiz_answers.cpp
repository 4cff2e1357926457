// A submitted questionnaire's answer text and a question's configuration text as the answer view
// reads them: the answers (by node id) and the options of every answered question type.

#include "fuzz/fuzz_support.h"
#include "models/item/item_records.h"
#include "models/research/user_quiz_data_details.h"
#include "widgets/common/quiz_details_widget.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first half is the answers, the rest the questions' configuration.
    const QString scores = QString::fromUtf8(input.substr(0, size / 2));
    const QString info = QString::fromUtf8(input.substr(size / 2));
    qd::models::UserQuizDataDetails details;
    details.quiz.scores = scores;
    qint64 nodeId = 0;
    for (const qint64 type : {208, 209, 213, 32}) {
        qd::models::QuizQuestionData question;
        question.nodeType = type;
        question.nodeId = nodeId++;
        question.infoJson = info;
        details.questionList.append(question);
    }
    const auto views = qd::widgets::QuizDetailsWidget::questionViews(details);
    if (views.size() != details.questionList.size()) {
        qd::fuzz::fail("a question went missing");
    }
    for (const auto& view : views) {
        if (view.options.size() != view.ticked.size() || (view.fillIn && !view.options.isEmpty())) {
            qd::fuzz::fail("options and ticks disagree");
        }
    }
    return 0;
}
