#include "models/user/user_merge_table_row.h"

namespace qd::models {

using framework::field;

const framework::RecordSchema<UserMergeTableRow>& UserMergeTableRow::schema() {
    using R = UserMergeTableRow;
    static const framework::RecordSchema<R> s{
        field("userId", &R::userId),
        field("datetime", &R::datetime),
        field("recordTime", &R::recordTime),
        field("hrvData", &R::hrvData),
        field("staticHeartData", &R::staticHeartData),
        field("spo2data", &R::spo2data),
        field("sleepData", &R::sleepData),
        field("sleepQualityData", &R::sleepQualityData),
        field("detailStepData", &R::detailStepData),
        field("bloodPressureData", &R::bloodPressureData),
        field("temperatureData", &R::temperatureData),
    };
    return s;
}

}  // namespace qd::models
