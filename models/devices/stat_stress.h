#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A day's stress value with its lowest and highest. Reaches the system only through the merged-data pages.
// A daily device statistic: a kind of user data whose base keys all have defaults.
struct StatStress : framework::UserData {
    qint64 stress = 0;
    qint64 minStress = 0;
    qint64 maxStress = 0;
    QString detail;  // as the backend sends it

    StatStress();

    static const framework::RecordSchema<StatStress>& schema();
    framework::Json toJson() const override;
};

}  // namespace qd::models
