#include "models/devices/device_info.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/models/common/time_format.h"
#include "models/devices/device_colors.h"

namespace qd::models {

using framework::field;
using framework::Required;

namespace {

constexpr qint64 kEightHoursMs = 28'800'000;
constexpr qint64 kDayMs = 86'400'000;

QString deviceTimeText(qint64 time) {
    return framework::formatTime(time, QStringLiteral("未知"));
}

}  // namespace

const framework::RecordSchema<DeviceInfo>& DeviceInfo::schema() {
    using R = DeviceInfo;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("name", &R::name, Required),
        field("macName", &R::macName, Required),
        field("macAddress", &R::macAddress, Required),
        field("version", &R::version),
        field("remark", &R::remark),
        field("type", &R::type, Required),
        field("subType", &R::subType),
        field("status", &R::status, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
        field("merchant", &R::merchant, Required),
        field("logs", &R::logs),
        field("reportTime", &R::reportTime, Required),
        field("batteryLevel", &R::batteryLevel, Required),
        field("unbindTime", &R::unbindTime),
        field("bindTime", &R::bindTime),
        field("resetTime", &R::resetTime),
        field("transferTime", &R::transferTime),
        field("productLine", &R::productLine),
        field("cleanStrategy", &R::cleanStrategy),
        field("userName", &R::userName),
    };
    return s;
}

DeviceInfo DeviceInfo::from(const QString& macAddress, qint64 type) {
    DeviceInfo info;
    info.macAddress = macAddress;
    info.type = type;
    return info;
}

QString DeviceInfo::bindTimeText() const {
    return deviceTimeText(bindTime);
}

QString DeviceInfo::resetTimeText() const {
    return deviceTimeText(resetTime);
}

QString DeviceInfo::unbindTimeText() const {
    return deviceTimeText(unbindTime);
}

QString DeviceInfo::cleanStrategyText() const {
    switch (cleanStrategy) {
        case 0:
            return QStringLiteral("手动清理");
        case 1:
            return QStringLiteral("自动清理");
        default:
            return QStringLiteral("未知");
    }
}

QList<QString> DeviceInfo::logList() const {
    QList<QString> entries;
    if (!logs || logs->isEmpty()) {
        return entries;
    }
    framework::JsonParseFailure failure;
    const framework::Json parsed = framework::parseJson(QByteArrayView(logs->toUtf8()), &failure);
    if (parsed.is_discarded()) {
        throw framework::JsonError(QStringLiteral("device logs: ") + failure.describe(),
                                   QStringLiteral("logs"));
    }
    if (!parsed.is_array()) {
        throw framework::JsonError(QStringLiteral("device logs are not a list"), QStringLiteral("logs"));
    }
    entries.reserve(qsizetype(parsed.size()));
    for (const framework::Json& entry : parsed) {
        entries.append(entry.is_string() ? framework::toQString(entry.get<std::string>())
                                         : framework::toQString(entry.dump()));
    }
    return entries;
}

QColor DeviceInfo::reportColor(const framework::Clock& clock) const {
    const qint64 age = clock.nowMs() - reportTime;
    if (age < kEightHoursMs) {
        return DeviceColors::green();
    }
    if (age < kDayMs) {
        return DeviceColors::orange();
    }
    QColor red = DeviceColors::red();
    red.setAlpha(180);
    return red;
}

QColor DeviceInfo::reportColor() const {
    return reportColor(framework::Clock::system());
}

}  // namespace qd::models
