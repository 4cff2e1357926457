#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// Lowest and highest oxygen saturation of a day, percent.
// A daily device statistic: a kind of user data whose base keys all have defaults.
struct StatBloodOxygen : framework::UserData {
    qint64 minBloodOxygen = 0;
    qint64 maxBloodOxygen = 0;
    QString detail;  // as the backend sends it

    StatBloodOxygen();

    static const framework::RecordSchema<StatBloodOxygen>& schema();
    framework::Json toJson() const override;
    QString label() const override;
    QColor color() const override;
};

}  // namespace qd::models
