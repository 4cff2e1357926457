#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// Lowest and highest heart rate of a day, beats per minute.
// A daily device statistic: a kind of user data whose base keys all have defaults.
struct StatHeart : framework::UserData {
    qint64 minHeartRate = 0;
    qint64 maxHeartRate = 0;
    QString detail;  // as the backend sends it

    StatHeart();

    static const framework::RecordSchema<StatHeart>& schema();
    framework::Json toJson() const override;
    QString label() const override;
    QColor color() const override;
};

}  // namespace qd::models
