#include "client/screens/schedule/plan_labels.h"

#include "framework/models/common/time_format.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/ui/widgets/palette_colors.h"
#include "research/models/task_schedule.h"

namespace qd::client {

namespace Palette = framework::Palette;

namespace {

constexpr qint64 kMinuteMs = 60'000;

QString timeOfDay(qint64 today, qint64 ms) {
    return framework::formatLocalTime(today + ms, QStringLiteral("HH:mm"));
}

QString day(qint64 ms) {
    return framework::formatLocalTime(ms, QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QString startKindLabel(qint64 type) {
    switch (type) {
        case 1:
            return QStringLiteral("同组统一日期始发");
        case 2:
            return QStringLiteral("推送任务");
        case 3:
            return QStringLiteral("按被试入组时间始发");
        default:
            return QStringLiteral("统一固定日期始发");
    }
}

QString resetUnitLabel(qint64 unit) {
    switch (unit) {
        case 0:
            return QStringLiteral("毫秒");
        case 2:
            return QStringLiteral("月");
        case 3:
            return QStringLiteral("年");
        default:
            return QStringLiteral("天");
    }
}

StatusLabel planStatusLabel(qint64 status, StatusPlace place) {
    if (status < 0) {
        return {QStringLiteral("未配置"), Palette::red(), {}};
    }
    switch (status) {
        case 0:
            return {QStringLiteral("未启动"), Palette::orange(), QStringLiteral("启动计划")};
        case 1:
            return {QStringLiteral("进行中"), Palette::green(), QStringLiteral("重新启动")};
        case 2:
            return {QStringLiteral("已结束"),
                    place == StatusPlace::SubjectList ? Palette::grey() : Palette::blue(),
                    QStringLiteral("重新启动")};
        case 3:
            return {QStringLiteral("已禁用"), Palette::grey(), QStringLiteral("重新启动")};
        default:
            return {QStringLiteral("未配置"),
                    place == StatusPlace::SubjectEditor ? Palette::red() : Palette::black(),
                    {}};
    }
}

int pageCount(qint64 total, qint64 size) {
    if (size <= 0 || total <= 0) {
        return 1;
    }
    return int(std::max<qint64>(1, (total + size - 1) / size));
}

const framework::NavCategory* categoryOfNode(const QList<framework::NavCategory>& categories, qint64 nodeId) {
    for (const framework::NavCategory& category : categories) {
        if (category.nodeId == nodeId) {
            return &category;
        }
    }
    return nullptr;
}

QString planNodeName(const QList<framework::NavCategory>& categories, const research::TaskSchedule& plan) {
    const framework::NavCategory* category = categoryOfNode(categories, plan.nodeId);
    return category ? category->text : QString::number(plan.id);
}

PlanCardTexts planCardTexts(const research::TaskSchedule& plan,
                            const QList<framework::NavCategory>& categories, qint64 today) {
    PlanCardTexts t;
    t.nodeName = planNodeName(categories, plan);
    t.startKind = startKindLabel(plan.type);
    if (const std::optional<research::TaskRuleConfig> rule = plan.rule()) {
        t.executeType = rule->executeType;
        t.aliveTime = rule->aliveTime;
    }
    const bool loop = t.executeType == 2;
    switch (t.executeType) {
        case 1:
            t.completionLine = QStringLiteral("单次任务");
            break;
        case 2:
            t.completionLine = QStringLiteral("循环任务");
            break;
        default:
            t.completionLine = QStringLiteral("一次性") + QStringLiteral("任务");
    }
    t.pushSwitchLine = QStringLiteral("推送开关: ") +
                       (plan.pushEnable == 1 ? QStringLiteral("开启") : QStringLiteral("关闭"));
    if (plan.timeType == 1) {
        t.dailyTimeLine = QStringLiteral("24H下发时间: ") + timeOfDay(today, plan.activeStartTime) +
                          QStringLiteral(" - ") + timeOfDay(today, plan.activeEndTime);
    } else {
        // Fixed times are kept as a two-minute window around the push; the push is its middle.
        t.dailyTimeLine =
            QStringLiteral("24H下发时间: ") + timeOfDay(today, plan.activeStartTime + kMinuteMs);
    }
    t.rangeLine =
        QStringLiteral("下发时间总区间: ") + day(plan.startTime) + QStringLiteral(" - ") + day(plan.endTime);
    t.resetLine = QStringLiteral("每 ") + QString::number(plan.resetIntervalTime) + u' ' +
                  resetUnitLabel(plan.resetIntervalUnit) + QStringLiteral("重置");
    t.countLine = (loop ? QStringLiteral("下发次数: 1")
                        : QStringLiteral("24H下发次数: ") + QString::number(plan.total)) +
                  QStringLiteral(" 次");
    t.intervalLine = QStringLiteral("下发间隔时间: ") +
                     (loop ? QStringLiteral("--")
                           : QString::number(plan.intervalTime / kMinuteMs) + QStringLiteral(" 分钟"));
    t.validityLine =
        QStringLiteral("下发后有效时间: ") +
        (t.aliveTime != 0 && !loop ? QString::number(t.aliveTime / kMinuteMs) + QStringLiteral(" 分钟")
                                   : QStringLiteral("长期有效"));
    t.resetTimeLine = QStringLiteral("最近重置：") + framework::formatTime(plan.resetTime);
    t.updateLine = QStringLiteral("最近修改：") + plan.updateTimeStr();
    return t;
}

}  // namespace qd::client
