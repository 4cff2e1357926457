#include "client/screens/schedule/push_plan_editor_model.h"

#include "client/logging.h"
#include "framework/core/json.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/utils/date_util.h"

#include <QRegularExpression>

namespace qd::client {

using framework::Json;

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kFixedInterval = 300'000;  // fixed times are sent 5 minutes apart
constexpr qint64 kMinFixedGap = 600'000;    // a new fixed time comes at least 10 minutes after the last
constexpr int kMaxFieldLength = 11;

bool isWholeNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

Json jsonOf(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::Double:
            return value.toDouble();
        case QMetaType::QString:
            return framework::toStdString(value.toString());
        default:
            return nullptr;
    }
}

}  // namespace

const QString PushPlanEditorModel::kTotal = QStringLiteral("total");
const QString PushPlanEditorModel::kInterval = QStringLiteral("intervalTime");
const QString PushPlanEditorModel::kAlive = QStringLiteral("aliveTime");
const QString PushPlanEditorModel::kPlanStartDay = QStringLiteral("planStartDay");
const QString PushPlanEditorModel::kPlanEndDay = QStringLiteral("planEndDay");
const QString PushPlanEditorModel::kResetInterval = QStringLiteral("resetIntervalTime");

qint64 PushPlanEditorModel::msOfDay(const std::optional<QTime>& time) {
    if (!time || !time->isValid()) {
        return 0;
    }
    return (qint64(time->hour()) * 3600 + qint64(time->minute()) * 60) * 1000;
}

// --- Loading --------------------------------------------------------------------------------------

void PushPlanEditorModel::load(const std::optional<research::TaskSchedule>& plan) {
    status = plan ? plan->status : -1;
    if (!plan) {
        return;
    }
    const research::TaskSchedule& p = *plan;
    loaded = p;
    id = p.id;
    startTime = p.startTime;
    endTime = p.endTime;
    pushEnable = p.pushEnable == 1;
    type = p.type;
    loadedType = p.type;
    if (flavor_ == Flavor::Group) {
        timeType = p.timeType;
    }
    if (p.ruleConfig.isEmpty()) {
        return;
    }
    const std::optional<research::TaskRuleConfig> rule = p.rule();
    if (!rule) {
        qCDebug(lcClient).noquote() << QStringLiteral("转换配置发生错误 ") +
                                           QStringLiteral("the rule is no rule object");
        return;
    }
    executeType = rule->executeType;
    startTimeOfDay = framework::millSec2TimeOfDay(p.activeStartTime);
    endTimeOfDay = framework::millSec2TimeOfDay(p.activeEndTime);
    fixedTimes.clear();
    for (const qint64 ms : rule->staticTimes) {
        fixedTimes << framework::millSec2TimeOfDay(ms);
    }
    texts[kInterval] = QString::number(p.intervalTime / kMinuteMs);
    texts[kAlive] = QString::number(rule->aliveTime / kMinuteMs);
    texts[kTotal] = QString::number(p.total == 0 ? 1 : p.total);
    texts[kPlanStartDay] = QString::number(p.planStartDay);
    texts[kPlanEndDay] = QString::number(p.planEndDay);
    if (flavor_ == Flavor::Subject) {
        timeType = p.timeType;
    }
    // One fixed time is stored as a two-minute window around it.
    if (p.intervalTime / kMinuteMs == 1 && (p.activeEndTime - p.activeStartTime) / kMinuteMs == 2 &&
        p.total == 1 && executeType == 1) {
        startTimeOfDay = framework::millSec2TimeOfDay(p.activeStartTime + kMinuteMs);
        if (fixedTimes.isEmpty()) {
            fixedTimes << *startTimeOfDay;
        }
    }
    qint64 cycle = p.resetIntervalTime;
    if (flavor_ == Flavor::Group) {
        // Older records wrote one day in milliseconds.
        if (p.resetIntervalTime == kDayMs && p.resetIntervalUnit == 0) {
            resetIntervalUnit = 1;
            cycle = 1;
        } else {
            resetIntervalUnit = p.resetIntervalUnit;
        }
        texts[kResetInterval] = QString::number(cycle);
    }
    if (formOnScreen) {
        form[QStringLiteral("executeType")] = executeType;
        form[kInterval] = texts[kInterval];
        form[kAlive] = texts[kAlive];
        form[QStringLiteral("pushEnable")] = pushEnable;
        form[kTotal] = texts[kTotal];
        form[kPlanStartDay] = texts[kPlanStartDay];
        form[kPlanEndDay] = texts[kPlanEndDay];
        if (flavor_ == Flavor::Group) {
            form[kResetInterval] = cycle;
        }
    }
}

// --- Fixed times ----------------------------------------------------------------------------------

QString PushPlanEditorModel::addFixedTime(QTime picked) {
    picked = QTime(picked.hour(), picked.minute());
    if (executeType == 2 && fixedTimes.size() == 1) {
        return QStringLiteral("循环任务仅支持设置一个固定时间");
    }
    if (!fixedTimes.isEmpty()) {
        startTimeOfDay = fixedTimes.first();
    }
    // 00:00 cannot travel in the rule's times (0 is left out there), so it is refused here.
    if (msOfDay(picked) == 0) {
        return QStringLiteral("固定下发时间不能为00:00");
    }
    if (!fixedTimes.isEmpty() && msOfDay(picked) - msOfDay(fixedTimes.last()) < kMinFixedGap) {
        return QStringLiteral("新增的时间必须大于上一个时间10分钟");
    }
    fixedTimes << picked;
    return {};
}

void PushPlanEditorModel::removeFixedTime(int index) {
    if (index >= 0 && index < fixedTimes.size()) {
        fixedTimes.removeAt(index);
    }
}

void PushPlanEditorModel::switchToRandom() {
    fixedTimes.clear();
    timeType = 1;
}

QList<qint64> PushPlanEditorModel::formatStaticTimes() const {
    QList<qint64> list;
    for (const QTime& time : fixedTimes) {
        if (const qint64 ms = msOfDay(time); ms != 0) {
            list << ms;
        }
    }
    return list;
}

QString PushPlanEditorModel::chooseStartKind(qint64 kind) {
    if (kind == 1 && id > 0 && loadedType == 3) {
        return QStringLiteral("暂不支持修改下发起始配置");
    }
    type = kind;
    return {};
}

// --- Budget ---------------------------------------------------------------------------------------

PushPlanEditorModel::Summary PushPlanEditorModel::budgetSummary() const {
    const QString count = texts.value(kTotal);
    const QString interval = texts.value(kInterval);
    const QString alive = texts.value(kAlive);
    if (count.isEmpty() || interval.isEmpty() || alive.isEmpty() || !startTimeOfDay || !endTimeOfDay) {
        return {QStringLiteral("请填写所有必填项"), true};
    }
    const qint64 available = (msOfDay(endTimeOfDay) - msOfDay(startTimeOfDay)) / kMinuteMs;
    bool ok = false;
    qint64 n = count.toLongLong(&ok);
    n = ok ? n : 1;
    qint64 i = interval.toLongLong(&ok);
    i = ok ? i : 0;
    qint64 l = alive.toLongLong(&ok);
    l = ok ? l : 0;
    if (n < 1 || i < 0 || l < 0) {
        return {QStringLiteral("请检查输入的总次数、间隔时间和存活时间"), false};
    }
    const qint64 needed = n * i;
    if (needed > available) {
        return {QStringLiteral("总时间(%1分钟)超过了可用时间(%2分钟)").arg(needed).arg(available), false};
    }
    return {QStringLiteral("总时间: %1分钟, 可用时间: %2分钟").arg(needed).arg(available), true};
}

QColor PushPlanEditorModel::summaryColor(const Summary& summary) {
    return summary.green ? framework::Palette::green() : framework::Palette::red();
}

// --- Fields ---------------------------------------------------------------------------------------

QStringList PushPlanEditorModel::visibleFields() const {
    QStringList fields;
    if (executeType == 1 && timeType == 1) {
        fields << kTotal << kInterval;
    }
    if (executeType == 1) {
        fields << kAlive;
        if (flavor_ == Flavor::Group) {
            fields << kResetInterval;
        }
    }
    const qint64 startKind = flavor_ == Flavor::Group ? type : (loaded ? loaded->type : type);
    if (startKind == 3) {
        fields << kPlanStartDay;
        if (executeType == 1) {
            fields << kPlanEndDay;
        }
    }
    return fields;
}

QString PushPlanEditorModel::fieldLabel(const QString& field, Flavor flavor) {
    if (field == kTotal) {
        return flavor == Flavor::Group ? QStringLiteral("24H下发次数") : QStringLiteral("单日下发次数");
    }
    if (field == kInterval) {
        return QStringLiteral("间隔时长(分)");
    }
    if (field == kAlive) {
        return QStringLiteral("有效时间(分)");
    }
    if (field == kPlanStartDay) {
        return QStringLiteral("第几天开始下发(天)");
    }
    if (field == kPlanEndDay) {
        return QStringLiteral("到第几天结束下发(天)");
    }
    return {};  // the cycle length has no label
}

QMap<QString, QString> PushPlanEditorModel::validate() const {
    QMap<QString, QString> errors;
    for (const QString& field : visibleFields()) {
        const QString text = texts.value(field);
        const bool optional = flavor_ == Flavor::Group && (field == kInterval || field == kResetInterval);
        const bool broken = (text.isEmpty() && !optional) || text.size() > kMaxFieldLength ||
                            (!text.isEmpty() && !isWholeNumber(text));
        if (broken) {
            errors.insert(field, QStringLiteral("请输入正确的") + fieldLabel(field, flavor_));
        }
    }
    return errors;
}

void PushPlanEditorModel::saveForm() {
    for (const QString& field : visibleFields()) {
        form[field] = texts.value(field);
    }
}

qint64 PushPlanEditorModel::formNumber(const QString& key, qint64 missing) const {
    const QVariant value = form.value(key);
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty()) {
            return missing;
        }
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok ? number : 0;
    }
    if (value.canConvert<qint64>() && value.isValid() && !value.isNull()) {
        return value.toLongLong();
    }
    return missing;
}

// --- Saving ---------------------------------------------------------------------------------------

PushPlanEditorModel::SaveResult PushPlanEditorModel::buildSave(const SaveContext& context) {
    SaveResult result;
    const bool subject = flavor_ == Flavor::Subject;
    if (timeType == 2 && fixedTimes.isEmpty()) {
        result.refusal = QStringLiteral("请至少设置一个固定下发时间");
        return result;
    }
    saveForm();
    result.fieldErrors = validate();
    if (!result.fieldErrors.isEmpty()) {
        return result;
    }
    if (subject && !loaded) {
        result.refusal = QStringLiteral("配置加载失败");
        return result;
    }
    const bool fixed = timeType == 2;
    const qint64 total = fixed ? fixedTimes.size() : formNumber(kTotal, 1);
    const qint64 interval = fixed ? kFixedInterval : formNumber(kInterval, 0) * kMinuteMs;
    const qint64 alive = formNumber(kAlive, 0) * kMinuteMs;
    const qint64 windowStart = fixed ? msOfDay(fixedTimes.first()) : msOfDay(startTimeOfDay);
    const qint64 windowEnd = fixed ? msOfDay(fixedTimes.last()) : msOfDay(endTimeOfDay);
    const qint64 startKind = subject ? loaded->type : type;

    Json task = Json::object();
    for (auto it = form.cbegin(); it != form.cend(); ++it) {
        task[framework::toStdString(it.key())] = jsonOf(it.value());
    }
    task["groupId"] = subject ? loaded->groupId : context.groupId;
    task["jsonId"] = subject ? loaded->jsonId : context.jsonId;
    task["nodeId"] = context.nodeId;
    task["flowType"] = 26;
    task["type"] = startKind;
    if (!subject) {
        task["executeType"] = executeType;
    }
    task["timeType"] = timeType;
    task["productLine"] = 1;
    task["startTime"] = startTime;
    task["endTime"] = endTime;
    task["pushEnable"] = pushEnable;
    task["aliveTime"] = alive;
    task["activeStartTime"] = windowStart;
    task["activeEndTime"] = windowEnd;
    task["intervalTime"] = interval;
    task["total"] = total;
    Json staticTimes = Json::array();
    for (const qint64 ms : formatStaticTimes()) {
        staticTimes.push_back(ms);
    }
    const Json rule{
        {"executeType", executeType}, {"staticTimes", staticTimes}, {"aliveTime", alive}, {"total", total}};
    task["ruleConfig"] = rule.dump();
    if (!subject) {
        task["resetIntervalUnit"] = resetIntervalUnit;
    }

    if (startKind == 3) {
        const qint64 first = formNumber(kPlanStartDay, 0);
        const qint64 last = formNumber(kPlanEndDay, 0);
        if (first == 0 || last == 0) {
            result.refusal = QStringLiteral("编排开始天数和结束天数不能为0");
            return result;
        }
        if (last < first) {
            result.refusal = QStringLiteral("编排结束天数不能小于开始天数");
            return result;
        }
    }
    const bool update = subject || id != 0;
    if (executeType == 1 && timeType == 1) {
        if (update && windowStart >= windowEnd) {
            result.refusal = QStringLiteral("每日下发结束时间需大于每日下发开始时间。");
            return result;
        }
        const qint64 needed = interval > 0 ? total * (interval / kMinuteMs) : total * 2;
        const qint64 available = (windowEnd - windowStart) / kMinuteMs;
        if (available < needed) {
            result.refusal =
                QStringLiteral("请检查并修改下发间隔时长和每日下发开始时间以及每日下发结束时间。");
            return result;
        }
    }

    Json push = nullptr;
    if (pushEnable) {
        push = task;
        push["ruleConfig"] = Json{{"pushType", 1}, {"tplId", -1}}.dump();
    }
    if (update) {
        task["id"] = subject ? loaded->id : id;
    }
    Json request{{"taskConfig", task}, {"pushConfig", push}};
    if (!update) {
        request["productLine"] = 1;
    }
    result.create = !update;
    result.body = framework::toQString(request.dump());
    return result;
}

}  // namespace qd::client
