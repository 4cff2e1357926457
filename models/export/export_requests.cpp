#include "models/export/export_requests.h"

namespace qd::models {

using framework::field;

const framework::RecordSchema<MetadataRequest>& MetadataRequest::schema() {
    static const framework::RecordSchema<MetadataRequest> s{
        field("ids", &MetadataRequest::ids),
    };
    return s;
}

const framework::RecordSchema<UserDataRequest>& UserDataRequest::schema() {
    using R = UserDataRequest;
    static const framework::RecordSchema<R> s{
        field("userId", &R::userId),   field("twinId", &R::twinId),       field("product", &R::product),
        field("jsonIds", &R::jsonIds), field("startTime", &R::startTime), field("endTime", &R::endTime),
    };
    return s;
}

const framework::RecordSchema<GroupDataRequest>& GroupDataRequest::schema() {
    using R = GroupDataRequest;
    static const framework::RecordSchema<R> s{
        field("userIds", &R::userIds), field("twinIds", &R::twinIds),     field("product", &R::product),
        field("jsonIds", &R::jsonIds), field("startTime", &R::startTime), field("endTime", &R::endTime),
    };
    return s;
}

const framework::RecordSchema<DevicesHealthExportRequest>& DevicesHealthExportRequest::schema() {
    using R = DevicesHealthExportRequest;
    static const framework::RecordSchema<R> s{
        field("userIds", &R::userIds),
        field("startTime", &R::startTime),
        field("endTime", &R::endTime),
        field("dataTypes", &R::dataTypes),
    };
    return s;
}

const framework::RecordSchema<PatientIndexNoPair>& PatientIndexNoPair::schema() {
    using R = PatientIndexNoPair;
    static const framework::RecordSchema<R> s{
        field("patIndex", &R::patIndex),
        field("patIdNo", &R::patIdNo),
    };
    return s;
}

const framework::RecordSchema<OraPatientsExportRequest>& OraPatientsExportRequest::schema() {
    using R = OraPatientsExportRequest;
    static const framework::RecordSchema<R> s{
        field("pair", &R::pair),           field("startTime", &R::startTime), field("endTime", &R::endTime),
        field("dataTypes", &R::dataTypes), field("format", &R::format),
    };
    return s;
}

}  // namespace qd::models
