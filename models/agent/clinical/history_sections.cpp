#include "models/agent/clinical/history_sections.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<HisBrief>& HisBrief::schema() {
    static const RecordSchema<HisBrief> s{
        field("content", &HisBrief::content, Required),
        field("schemaName", &HisBrief::schemaName, Required),
        field("advices", &HisBrief::advices),
    };
    return s;
}

HisBrief HisBrief::fromJson(const Json& json) {
    return framework::fromJson<HisBrief>(json);
}

Json HisBrief::toJson() const {
    return schema().write(*this);
}

const RecordSchema<ChiefComplaint>& ChiefComplaint::schema() {
    static const RecordSchema<ChiefComplaint> s{
        field("content", &ChiefComplaint::content, Required),
        field("schemaName", &ChiefComplaint::schemaName, Required),
        field("advices", &ChiefComplaint::advices),
    };
    return s;
}

ChiefComplaint ChiefComplaint::fromJson(const Json& json) {
    return framework::fromJson<ChiefComplaint>(json);
}

Json ChiefComplaint::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisPresent>& HisPresent::schema() {
    static const RecordSchema<HisPresent> s{
        field("content", &HisPresent::content, Required),
        field("schemaName", &HisPresent::schemaName, Required),
        field("advices", &HisPresent::advices),
    };
    return s;
}

HisPresent HisPresent::fromJson(const Json& json) {
    return framework::fromJson<HisPresent>(json);
}

Json HisPresent::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisPast>& HisPast::schema() {
    static const RecordSchema<HisPast> s{
        field("content", &HisPast::content, Required),
        field("schemaName", &HisPast::schemaName, Required),
        field("advices", &HisPast::advices),
    };
    return s;
}

HisPast HisPast::fromJson(const Json& json) {
    return framework::fromJson<HisPast>(json);
}

Json HisPast::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisPersonal>& HisPersonal::schema() {
    static const RecordSchema<HisPersonal> s{
        field("content", &HisPersonal::content, Required),
        field("schemaName", &HisPersonal::schemaName, Required),
        field("advices", &HisPersonal::advices),
    };
    return s;
}

HisPersonal HisPersonal::fromJson(const Json& json) {
    return framework::fromJson<HisPersonal>(json);
}

Json HisPersonal::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisFamily>& HisFamily::schema() {
    static const RecordSchema<HisFamily> s{
        field("content", &HisFamily::content, Required),
        field("schemaName", &HisFamily::schemaName, Required),
        field("advices", &HisFamily::advices),
    };
    return s;
}

HisFamily HisFamily::fromJson(const Json& json) {
    return framework::fromJson<HisFamily>(json);
}

Json HisFamily::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisAllergy>& HisAllergy::schema() {
    static const RecordSchema<HisAllergy> s{
        field("content", &HisAllergy::content, Required),
        field("schemaName", &HisAllergy::schemaName, Required),
        field("advices", &HisAllergy::advices),
    };
    return s;
}

HisAllergy HisAllergy::fromJson(const Json& json) {
    return framework::fromJson<HisAllergy>(json);
}

Json HisAllergy::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisSurgery>& HisSurgery::schema() {
    static const RecordSchema<HisSurgery> s{
        field("content", &HisSurgery::content, Required),
        field("schemaName", &HisSurgery::schemaName, Required),
        field("advices", &HisSurgery::advices),
    };
    return s;
}

HisSurgery HisSurgery::fromJson(const Json& json) {
    return framework::fromJson<HisSurgery>(json);
}

Json HisSurgery::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisMarital>& HisMarital::schema() {
    static const RecordSchema<HisMarital> s{
        field("content", &HisMarital::content, Required),
        field("schemaName", &HisMarital::schemaName, Required),
        field("advices", &HisMarital::advices),
    };
    return s;
}

HisMarital HisMarital::fromJson(const Json& json) {
    return framework::fromJson<HisMarital>(json);
}

Json HisMarital::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisMenstrual>& HisMenstrual::schema() {
    static const RecordSchema<HisMenstrual> s{
        field("content", &HisMenstrual::content, Required),
        field("schemaName", &HisMenstrual::schemaName, Required),
        field("advices", &HisMenstrual::advices),
    };
    return s;
}

HisMenstrual HisMenstrual::fromJson(const Json& json) {
    return framework::fromJson<HisMenstrual>(json);
}

Json HisMenstrual::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
