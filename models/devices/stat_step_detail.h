#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// Steps of a day.
// A daily device statistic: a kind of user data whose base keys all have defaults.
struct StatStepDetail : framework::UserData {
    qint64 totalStep = 0;
    QString detail;  // as the backend sends it

    StatStepDetail();

    static const framework::RecordSchema<StatStepDetail>& schema();
    framework::Json toJson() const override;
    QString label() const override;
    QColor color() const override;
};

}  // namespace qd::models
