#pragma once

#include "framework/models/navigation/option_item.h"
#include "models/messages/message_body.h"
#include "models/nodes/control_node_data.h"
#include "models/nodes/question_node_data.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

// Question and result cards of questionnaires and tests.
namespace qd::models {

// The settled result of one dimension in dimension and test reports.
struct DimSettleQuizItemData {
    QString result;
    QString explain;
    QString text;
    QString dimId;
    qint64 score = 0;
    qint64 value = 0;

    static const framework::RecordSchema<DimSettleQuizItemData>& schema();
    friend bool operator==(const DimSettleQuizItemData&, const DimSettleQuizItemData&) = default;
};

// Single choice; published under its own socket command.
class QuizRadioMessage : public Message<QuizRadioMessage, 211> {
public:
    static constexpr int kCmd = 11163;

    QuizRadioNodeData info;
    qint64 cur = 0;
    qint64 total = 0;
    QList<qint64> index;
    QString label;
    QString value;
    qint64 nextAction = 0;

    static const framework::RecordSchema<QuizRadioMessage>& schema();
    int cmd() const override { return kCmd; }
    auto props() const { return std::make_tuple(info.toJson(), cur, index, label, total, nextAction); }
};

class QuizSelectMessage : public Message<QuizSelectMessage, 212> {
public:
    QuizSelectNodeData info;
    qint64 cur = 0;
    QString value;
    QString label;
    QList<qint64> index;
    qint64 total = 0;
    qint64 nextAction = 0;

    static const framework::RecordSchema<QuizSelectMessage>& schema();
    auto props() const { return std::make_tuple(info.toJson(), cur, index, label, total, nextAction); }
};

class QuizSliderMessage : public Message<QuizSliderMessage, 210> {
public:
    QuizSliderNodeData info;
    qint64 cur = 0;
    QString label;
    qint64 total = 0;
    qint64 nextAction = 0;

    static const framework::RecordSchema<QuizSliderMessage>& schema();
    auto props() const { return std::make_tuple(info.toJson(), cur, label, total, nextAction); }
};

class QuizFillMessage : public Message<QuizFillMessage, 222> {
public:
    QuizFillNodeData info;
    qint64 cur = 0;
    qint64 total = 0;
    QString label;
    QString value;  // an earlier answer
    qint64 nextAction = 0;

    static const framework::RecordSchema<QuizFillMessage>& schema();
    auto props() const { return std::make_tuple(info.toJson(), cur, label, total, nextAction); }
};

// Per-dimension results of a questionnaire.
class QuizExplainMessage : public Message<QuizExplainMessage, 202> {
public:
    QString img;
    QList<QuizExplainItemData> dims;
    qint64 jsonId = 0;
    qint64 mode = 0;
    QList<framework::OptionItem> options;
    bool showScoreBar = false;

    static const framework::RecordSchema<QuizExplainMessage>& schema();
    auto props() const {
        return std::make_tuple(img, dims, jsonId, mode, framework::toJson(options), showScoreBar);
    }
};

// The dimension report panel (code 123 when the JSON has none).
class DimsReportMessage : public Message<DimsReportMessage, 123> {
public:
    qint64 jsonId = 0;
    QList<DimSettleQuizItemData> dims;
    bool showScoreBar = false;
    std::optional<QString> img;
    std::optional<QList<framework::OptionItem>> options;

    static const framework::RecordSchema<DimsReportMessage>& schema();
    auto props() const { return std::make_tuple(jsonId, dims); }
};

class TestReportMessage : public Message<TestReportMessage, 213> {
public:
    qint64 jsonId = 0;
    qint64 average = 0;
    QString img;
    QList<DimSettleQuizItemData> dims;

    static const framework::RecordSchema<TestReportMessage>& schema();
    auto props() const { return std::make_tuple(jsonId, average, img, dims); }
};

class ArithmeticMessage : public Message<ArithmeticMessage, 221> {
public:
    ArithmeticNodeData info;

    static const framework::RecordSchema<ArithmeticMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, tplId, info.toJson()); }
};

}  // namespace qd::models
