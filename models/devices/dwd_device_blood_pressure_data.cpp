#include "models/devices/dwd_device_blood_pressure_data.h"

#include "models/devices/record_text.h"

namespace qd::models {

using framework::field;
using framework::Required;

namespace {

using R = DwdDeviceBloodPressureData;

framework::RecordSchema<R> makeSchema(const char* systolicKey, const char* diastolicKey) {
    return framework::RecordSchema<R>{
        field("deviceId", &R::deviceId, Required),
        field("recordTime", &R::recordTime, Required),
        field(systolicKey, &R::systolicBP, Required),
        field(diastolicKey, &R::diastolicBP, Required),
        field("bpm", &R::bpm, Required),
        field("flag", &R::flag, Required),
        field("update", &R::update),
    };
}

bool isServerForm(const framework::Json& json) {
    return json.is_object() && json.contains("systolicBp") && json.contains("diastolicBp");
}

}  // namespace

const framework::RecordSchema<R>& DwdDeviceBloodPressureData::localSchema() {
    static const framework::RecordSchema<R> s = makeSchema("systolicBP", "diastolicBP");
    return s;
}

const framework::RecordSchema<R>& DwdDeviceBloodPressureData::serverSchema() {
    static const framework::RecordSchema<R> s = makeSchema("systolicBp", "diastolicBp");
    return s;
}

R DwdDeviceBloodPressureData::fromJson(const framework::Json& json) {
    return framework::fromJson<R>(json);
}

R DwdDeviceBloodPressureData::fromServerJson(const framework::Json& json) {
    R out;
    serverSchema().read(json, out, framework::JsonPath());
    return out;
}

QString DwdDeviceBloodPressureData::toString() const {
    return RecordText("DwdDeviceBloodPressureData")
        .add("deviceId", deviceId)
        .add("recordTime", recordTime)
        .add("systolicBP", systolicBP)
        .add("diastolicBP", diastolicBP)
        .add("bpm", bpm)
        .add("flag", flag)
        .add("update", update)
        .text();
}

}  // namespace qd::models

namespace qd::framework {

void JsonCodec<models::DwdDeviceBloodPressureData>::read(const Json& json,
                                                         models::DwdDeviceBloodPressureData& out,
                                                         const JsonPath& path) {
    const auto& schema = models::isServerForm(json) ? models::DwdDeviceBloodPressureData::serverSchema()
                                                    : models::DwdDeviceBloodPressureData::localSchema();
    schema.read(json, out, path);
}

Json JsonCodec<models::DwdDeviceBloodPressureData>::write(const models::DwdDeviceBloodPressureData& value) {
    return models::DwdDeviceBloodPressureData::localSchema().write(value);
}

}  // namespace qd::framework
