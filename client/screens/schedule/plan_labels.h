#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::framework {
struct NavCategory;
}

namespace qd::research {
struct TaskSchedule;
}

namespace qd::client {

// The code tables of push plans, shared by the plan cards and both plan editors.

// Start kind: 1 "同组统一日期始发", 2 "推送任务", 3 "按被试入组时间始发", any other "统一固定日期始发".
QString startKindLabel(qint64 type);
// Reset-cycle unit: 0 "毫秒", 2 "月", 3 "年", 1 and any other "天".
QString resetUnitLabel(qint64 unit);

// Where a plan state is shown; the places differ in a few colours.
enum class StatusPlace {
    PlanList,       // the group's plan cards and the group editor: 2 blue, 3 grey, above 3 black
    SubjectList,    // the subject plan cards: 2 and 3 grey, above 3 black
    SubjectEditor,  // the subject editor: 2 blue, 3 grey, above 3 red
};

struct StatusLabel {
    QString text;
    QColor color;
    // The status button of a plan card: "启动计划" (0), "重新启动" (1 to 3); empty for none.
    QString button;
};

// Below 0 "未配置" red; 0 "未启动" orange; 1 "进行中" green; 2 "已结束"; 3 "已禁用"; above 3 "未配置".
StatusLabel planStatusLabel(qint64 status, StatusPlace place = StatusPlace::PlanList);

// Pages of a page bar: total ÷ size rounded up, at least 1.
int pageCount(qint64 total, qint64 size);

// Every text of one plan card, computed without a window. `today` is local midnight of the day the
// list is built (epoch ms).
struct PlanCardTexts {
    QString nodeName;        // the matching category's text, else the plan id
    QString startKind;       // start-kind label
    qint64 executeType = 1;  // from the rule; 1 when it cannot be read
    qint64 aliveTime = 0;    // from the rule; 0 when it cannot be read
    QString completionLine;  // "单次任务", "循环任务" or "一次性任务"
    QString pushSwitchLine;  // "推送开关: 开启" / "关闭"
    QString dailyTimeLine;   // "24H下发时间: ..."
    QString rangeLine;       // "下发时间总区间: yyyy-MM-dd - yyyy-MM-dd"
    QString resetLine;       // "每 7 天重置"
    QString countLine;       // "24H下发次数: N 次" or "下发次数: 1 次"
    QString intervalLine;    // "下发间隔时间: N 分钟" or "--"
    QString validityLine;    // "下发后有效时间: N 分钟" or "长期有效"
    QString resetTimeLine;   // "最近重置：..."
    QString updateLine;      // "最近修改：..."
};

PlanCardTexts planCardTexts(const research::TaskSchedule& plan,
                            const QList<framework::NavCategory>& categories, qint64 today);

// The text of the category of a plan's node, else the plan id.
QString planNodeName(const QList<framework::NavCategory>& categories, const research::TaskSchedule& plan);
// The category of a plan's node, or null.
const framework::NavCategory* categoryOfNode(const QList<framework::NavCategory>& categories, qint64 nodeId);

}  // namespace qd::client
