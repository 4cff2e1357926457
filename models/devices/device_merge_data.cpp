#include "models/devices/device_merge_data.h"

#include "framework/core/errors.h"

namespace qd::models {

namespace {

template <class T>
void readPage(const framework::Json& json, const char* key, DeviceMergeData::Page<T>& out) {
    const auto value = json.find(key);
    if (value == json.end() || value->is_null()) {
        return;
    }
    const framework::JsonPath root;
    const framework::JsonPath path(root, key);
    if (!value->is_object()) {
        path.failType("an object", *value);
    }
    try {
        out = framework::PageResult<T>::fromJson(*value);
    } catch (const framework::JsonError& e) {
        throw framework::JsonError(QLatin1String(key) + QStringLiteral(": ") + e.message(), e.key());
    }
}

}  // namespace

DeviceMergeData DeviceMergeData::fromJson(const framework::Json& json) {
    if (!json.is_object()) {
        framework::JsonPath().failType("an object", json);
    }
    DeviceMergeData data;
    readPage(json, "hrvPage", data.hrvPage);
    readPage(json, "heartRatePage", data.heartRatePage);
    readPage(json, "bloodOxygenPage", data.bloodOxygenPage);
    readPage(json, "sleepPage", data.sleepPage);
    readPage(json, "stepDetailPage", data.stepDetailPage);
    readPage(json, "stat7StressPage", data.stat7StressPage);
    readPage(json, "stat7BloodOxygenPage", data.stat7BloodOxygenPage);
    readPage(json, "stat7SleepPage", data.stat7SleepPage);
    readPage(json, "stat7StepDetailPage", data.stat7StepDetailPage);
    readPage(json, "stat7HeartPage", data.stat7HeartPage);
    readPage(json, "stat14StressPage", data.stat14StressPage);
    readPage(json, "stat14BloodOxygenPage", data.stat14BloodOxygenPage);
    readPage(json, "stat14SleepPage", data.stat14SleepPage);
    readPage(json, "stat14StepDetailPage", data.stat14StepDetailPage);
    readPage(json, "stat14HeartPage", data.stat14HeartPage);
    return data;
}

}  // namespace qd::models
