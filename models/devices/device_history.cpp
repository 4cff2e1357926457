#include "models/devices/device_history.h"

#include "framework/models/common/time_format.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DeviceHistory>& DeviceHistory::schema() {
    using R = DeviceHistory;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("deviceId", &R::deviceId, Required),
        field("startTime", &R::startTime, Required),
        field("endTime", &R::endTime, Required),
        field("deviceName", &R::deviceName, Required),
    };
    return s;
}

QString DeviceHistory::bindTimeStr() const {
    const QString infinity = QStringLiteral("\u267E\uFE0F");
    const QString pattern = QStringLiteral("MM/dd");
    return framework::formatTime(startTime, infinity, pattern) + QLatin1Char('~') +
           framework::formatTime(endTime, infinity, pattern);
}

}  // namespace qd::models
