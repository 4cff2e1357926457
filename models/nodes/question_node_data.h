#pragma once

#include "framework/models/navigation/option_item.h"
#include "models/nodes/base_node_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// Questions of a flow: scored questionnaire items, guide and settle points, and the unscored form
// inputs, with the records nested in them.
namespace qd::models {

// One answer choice of a questionnaire item.
struct ChoiceItemData {
    qint64 nodeId = 0;
    QString text;
    double score = 0.0;
    qint64 index = 0;

    static const framework::RecordSchema<ChoiceItemData>& schema();
    friend bool operator==(const ChoiceItemData&, const ChoiceItemData&) = default;
};

// The settled result of one scoring dimension.
struct QuizExplainItemData {
    QString explain;
    qint64 originalTotal = 0;
    qint64 original = 0;
    QString result;
    QString dimId;
    qint64 score = 0;  // out of 100
    QString text;
    std::optional<qint64> testTotal;
    std::optional<qint64> value;
    qint64 settleType = 0;
    std::optional<qint64> addition;

    static const framework::RecordSchema<QuizExplainItemData>& schema();
    friend bool operator==(const QuizExplainItemData&, const QuizExplainItemData&) = default;
};

// The answer a question card sends back with "next_ques".
struct NextQuizData {
    qint64 nodeId = 0;
    QString dimId;
    double score = 0.0;
    std::optional<qint64> index;
    std::optional<QString> text;
    std::optional<std::vector<NextQuizData>> items;

    static const framework::RecordSchema<NextQuizData>& schema();
    friend bool operator==(const NextQuizData&, const NextQuizData&) = default;
};

// 209: single choice. The engine puts the current guide text into `guidelines`.
class QuizRadioNodeData : public NodeData<QuizRadioNodeData> {
public:
    QString key;
    qint64 jsonId = 0;
    QString dimId;
    std::optional<QString> guidelines;
    QList<ChoiceItemData> options;

    static const framework::RecordSchema<QuizRadioNodeData>& schema();
};

// 208: multiple choice; "guidelines" is required here.
class QuizSelectNodeData : public NodeData<QuizSelectNodeData> {
public:
    QString key;
    qint64 jsonId = 0;
    QString dimId;
    std::optional<QString> guidelines;
    QList<ChoiceItemData> options;

    static const framework::RecordSchema<QuizSelectNodeData>& schema();
};

// 207: answered on a scale.
class QuizSliderNodeData : public NodeData<QuizSliderNodeData> {
public:
    QString key;
    qint64 jsonId = 0;
    QString dimId;
    std::optional<QString> guidelines;
    double max = 0.0;
    double min = 0.0;
    QString left;
    QString right;
    qint64 coe = 0;
    qint64 step = 0;
    double value = 0.0;

    static const framework::RecordSchema<QuizSliderNodeData>& schema();
};

// 213: answered by free text.
class QuizFillNodeData : public NodeData<QuizFillNodeData> {
public:
    qint64 jsonId = 0;
    QString dimId;
    std::optional<QString> guidelines;
    QList<ChoiceItemData> options;
    std::optional<qint64> score;
    std::optional<QString> referenceText;
    std::optional<qint64> max;
    std::optional<qint64> maxLines;

    static const framework::RecordSchema<QuizFillNodeData>& schema();
};

// 334: its text becomes the guidelines of the following questions.
class QuizGuideNodeData : public NodeData<QuizGuideNodeData> {
public:
    static const framework::RecordSchema<QuizGuideNodeData>& schema();
};

// 308: where the answers so far are scored.
class QuizSettleNodeData : public NodeData<QuizSettleNodeData> {
public:
    QList<QuizExplainItemData> dims;
    bool showScoreBar = false;

    static const framework::RecordSchema<QuizSettleNodeData>& schema();
};

// 200: a choice from options without scoring.
class SelectNodeData : public NodeData<SelectNodeData> {
public:
    QString key;
    qint64 max = 0;
    QString style;
    QList<framework::OptionItem> options;

    static const framework::RecordSchema<SelectNodeData>& schema();
};

// 201: a text input.
class InputNodeData : public NodeData<InputNodeData> {
public:
    std::optional<qint64> inputType;
    std::optional<bool> responsive;
    std::optional<QString> placeholder;
    std::optional<QString> action;
    std::optional<QString> key;
    std::optional<qint64> max;
    std::optional<qint64> maxLines;
    std::optional<QList<framework::OptionItem>> options;
    std::optional<QList<QString>> dims;
    std::optional<QList<qint64>> supports;  // 1 text, 9 image, 10 voice
    bool scannerAble = false;
    bool required = true;

    static const framework::RecordSchema<InputNodeData>& schema();
    // Only voice: "supports" present, not empty and all 10.
    bool voiceSupportOnly() const;
    bool supportsChannel(qint64 channel) const;
};

// 206: a value or a range on a slider.
class SliderNodeData : public NodeData<SliderNodeData> {
public:
    qint64 sliderType = 0;  // 1 one value, else a range
    double max = 0.0;
    double min = 0.0;
    QString left;
    QString right;
    qint64 step = 0;
    QString key;
    double value = 0.0;
    double start = 0.0;
    double end = 0.0;

    static const framework::RecordSchema<SliderNodeData>& schema();
};

// 204: a date or time.
class DatepickerNodeData : public NodeData<DatepickerNodeData> {
public:
    qint64 dateType = 0;  // 1 date and time, 2 date, 3 time
    qint64 showType = 0;
    QString key;

    static const framework::RecordSchema<DatepickerNodeData>& schema();
};

}  // namespace qd::models
