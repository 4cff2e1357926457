#pragma once

namespace qd::framework {
class UserDataFactory;
}

namespace qd::models {

// Adds the daily statistics that arrive among a subject's data records: "stat_heart",
// "stat_hrv", "stat_sleep", "stat_step_detail" and "stat_blood_oxygen". Stress statistics come
// only inside the merged-data pages.
void registerDeviceStatKinds(framework::UserDataFactory& factory);

}  // namespace qd::models
