#pragma once

#include "framework/models/navigation/option_item.h"
#include "models/item/category_item_data.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/question_node_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Flow control, exercises and reports. The three exercise nodes are the only classes that read
// "marks": the engine stamps their entry and exit marks for the psychological report.
namespace qd::models {

// 101 and 142: a text the user acknowledges.
class TextNodeData : public NodeData<TextNodeData> {
public:
    static const framework::RecordSchema<TextNodeData>& schema();
};

// 116: the closing card; the engine reads "confirm" and "img" from the raw node data.
class EndNodeData : public NodeData<EndNodeData> {
public:
    static const framework::RecordSchema<EndNodeData>& schema();
};

// 328: the results go to the finish handler; nothing is shown.
class FinishNodeData : public NodeData<FinishNodeData> {
public:
    static const framework::RecordSchema<FinishNodeData>& schema();
};

// 115: the first node; entering it clears the guide text.
class StartNodeData : public NodeData<StartNodeData> {
public:
    qint64 theme = 1;
    qint64 executeMode = 1;  // 1 server-driven, 2 local

    static const framework::RecordSchema<StartNodeData>& schema();
};

// 302: a node the local engine shows nothing for.
class FunNodeData : public NodeData<FunNodeData> {
public:
    qint64 targetId = 0;
    QString targetValue;
    QString operator_;  // "operator"

    static const framework::RecordSchema<FunNodeData>& schema();
};

// One stage of a breathing cycle.
struct BreathStageData {
    QString type;      // "inhale", "hold", "exhale"; anything else counts as "inhale"
    QString position;  // "mouth" or "nose"
    qint64 seconds = 0;
    qint64 milliseconds = 0;

    static const framework::RecordSchema<BreathStageData>& schema();
    friend bool operator==(const BreathStageData&, const BreathStageData&) = default;

    // Scale and opacity at the start and end of the stage; `previous` is the stage before it in
    // the cycle, null for the first.
    double tweenBegin(const BreathStageData* previous) const;
    double tweenEnd(const BreathStageData* previous) const;
    double opacityBegin(const BreathStageData* previous) const;
    double opacityEnd(const BreathStageData* previous) const;
};

// 140: a paced breathing exercise.
class BreathNodeData : public NodeData<BreathNodeData> {
public:
    QString key;
    QString backgroundColor;
    QString img;
    QList<BreathStageData> steps;
    qint64 seconds = 0;

    static const framework::RecordSchema<BreathNodeData>& schema();
};

// 156: a timed rest.
class RestingNodeData : public NodeData<RestingNodeData> {
public:
    QString img;
    qint64 seconds = 0;

    static const framework::RecordSchema<RestingNodeData>& schema();
};

// An inclusive integer range.
struct RangeItemData {
    qint64 start = 0;
    qint64 end = 0;

    static const framework::RecordSchema<RangeItemData>& schema();
    friend bool operator==(const RangeItemData&, const RangeItemData&) = default;
    // Uniform from start to end inclusive; a reversed range draws from end to start.
    qint64 random() const;
};

// 212: a timed mental arithmetic drill.
class ArithmeticNodeData : public NodeData<ArithmeticNodeData> {
public:
    RangeItemData left;
    RangeItemData right;
    qint64 operator_ = 0;  // "operator": 1 +, 2 -, 3 *, 4 /
    qint64 totalTimer = 0;
    qint64 totalSeconds = 0;
    qint64 perSeconds = 0;

    static const framework::RecordSchema<ArithmeticNodeData>& schema();
};

// 351: the dimension report of a questionnaire.
class DimsReportNodeData : public NodeData<DimsReportNodeData> {
public:
    qint64 jsonId = 0;
    QString img;
    QList<QuizExplainItemData> dims;
    std::optional<QList<framework::OptionItem>> options;

    static const framework::RecordSchema<DimsReportNodeData>& schema();
};

// 469: the psychological report; it receives the marks of the run.
class PsyReportNodeData : public NodeData<PsyReportNodeData> {
public:
    qint64 reportType = 0;
    qint64 duration = 0;
    std::optional<QList<framework::OptionItem>> options;

    static const framework::RecordSchema<PsyReportNodeData>& schema();
};

// The settings of a wearable device: one option per measurement ("heart", "oxygen", "temp",
// "hrv"), its value the setting.
class DeviceSettingNodeData : public NodeData<DeviceSettingNodeData> {
public:
    qint64 deviceType = 0;
    bool editable = false;
    bool revert = false;
    QList<framework::OptionItem> options;

    static const framework::RecordSchema<DeviceSettingNodeData>& schema();
};

// A data visualisation; the card shows visual types 101 and 103.
class DataVisualNodeData : public NodeData<DataVisualNodeData> {
public:
    qint64 visualType = 0;
    QString img;

    static const framework::RecordSchema<DataVisualNodeData>& schema();
};

// What an activity-creation card creates; the card shows `explain` and offers `categories`.
class ActivityCreateNodeData : public NodeData<ActivityCreateNodeData> {
public:
    qint64 custom = 0;
    QString icon;
    QString variable;
    std::optional<QString> explain;
    QList<CategoryItemData> categories;

    static const framework::RecordSchema<ActivityCreateNodeData>& schema();
};

// One line of a records message.
struct RecordItemData {
    qint64 nodeId = 0;
    QString text;
    QString content;

    static const framework::RecordSchema<RecordItemData>& schema();
    friend bool operator==(const RecordItemData&, const RecordItemData&) = default;
};

}  // namespace qd::models
