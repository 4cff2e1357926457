#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A day's heart-rate variability with its lowest and highest value, ms.
// A daily device statistic: a kind of user data whose base keys all have defaults.
struct StatHrv : framework::UserData {
    qint64 hrv = 0;
    qint64 minHrv = 0;
    qint64 maxHrv = 0;
    QString detail;  // as the backend sends it

    StatHrv();

    static const framework::RecordSchema<StatHrv>& schema();
    framework::Json toJson() const override;
    QString label() const override;
    QColor color() const override;
};

}  // namespace qd::models
