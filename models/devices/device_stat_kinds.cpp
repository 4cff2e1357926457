#include "models/devices/device_stat_kinds.h"

#include "framework/models/user_data/user_data_factory.h"
#include "models/devices/stat_blood_oxygen.h"
#include "models/devices/stat_heart.h"
#include "models/devices/stat_hrv.h"
#include "models/devices/stat_sleep.h"
#include "models/devices/stat_step_detail.h"

namespace qd::models {

void registerDeviceStatKinds(framework::UserDataFactory& factory) {
    factory.registerKind<StatHeart>(QStringLiteral("stat_heart"));
    factory.registerKind<StatHrv>(QStringLiteral("stat_hrv"));
    factory.registerKind<StatSleep>(QStringLiteral("stat_sleep"));
    factory.registerKind<StatStepDetail>(QStringLiteral("stat_step_detail"));
    factory.registerKind<StatBloodOxygen>(QStringLiteral("stat_blood_oxygen"));
}

}  // namespace qd::models
