#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// Minutes of each sleep stage of a night (awake time included).
// A daily device statistic: a kind of user data whose base keys all have defaults.
struct StatSleep : framework::UserData {
    qint64 deepSleep = 0;
    qint64 lightSleep = 0;
    qint64 rapidEyeMove = 0;
    qint64 awake = 0;
    QString detail;  // as the backend sends it

    StatSleep();

    static const framework::RecordSchema<StatSleep>& schema();
    framework::Json toJson() const override;
    QString label() const override;
    QColor color() const override;
    // The night's total (awake included) as "7h 35m".
    QString totalSleepLabel() const;
    qint64 totalMinutes() const { return deepSleep + lightSleep + rapidEyeMove + awake; }
};

}  // namespace qd::models
