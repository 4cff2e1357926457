#include "models/devices/stat_sleep.h"

#include "models/devices/device_colors.h"
#include "models/devices/stat_fields.h"

namespace qd::models {

using framework::field;
using framework::Required;

StatSleep::StatSleep() {
    type = 0;
}

const framework::RecordSchema<StatSleep>& StatSleep::schema() {
    using R = StatSleep;
    static const framework::RecordSchema<R> s{
        QD_STAT_BASE_FIELDS(R),
        field<R>("deepSleep", &R::deepSleep, Required),
        field<R>("lightSleep", &R::lightSleep, Required),
        field<R>("rapidEyeMove", &R::rapidEyeMove, Required),
        field<R>("awake", &R::awake, Required),
        field<R>("detail", &R::detail),
    };
    return s;
}

framework::Json StatSleep::toJson() const {
    return schema().write(*this);
}

QString StatSleep::totalSleepLabel() const {
    const qint64 total = totalMinutes();
    const qint64 minutes = ((total % 60) + 60) % 60;
    return QStringLiteral("%1h %2m").arg(total / 60).arg(minutes);
}

QString StatSleep::label() const {
    return totalSleepLabel();
}

// 6 h 30 min to under 10 h is green; 5 h to under 6 h 30 min orange; shorter or longer red.
QColor StatSleep::color() const {
    const qint64 total = totalMinutes();
    if (total >= 600) {
        return DeviceColors::red();
    }
    if (total >= 390) {
        return DeviceColors::green();
    }
    return total >= 300 ? DeviceColors::orange() : DeviceColors::red();
}

}  // namespace qd::models
