#include "models/agent/clinical/psy_sections.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PsyGeneral>& PsyGeneral::schema() {
    static const RecordSchema<PsyGeneral> s{
        field("content", &PsyGeneral::content, Required),
        field("schemaName", &PsyGeneral::schemaName, Required),
        field("advices", &PsyGeneral::advices),
    };
    return s;
}

PsyGeneral PsyGeneral::fromJson(const Json& json) {
    return framework::fromJson<PsyGeneral>(json);
}

Json PsyGeneral::toJson() const {
    return schema().write(*this);
}

const RecordSchema<PsyCognitive>& PsyCognitive::schema() {
    static const RecordSchema<PsyCognitive> s{
        field("content", &PsyCognitive::content, Required),
        field("schemaName", &PsyCognitive::schemaName, Required),
        field("advices", &PsyCognitive::advices),
    };
    return s;
}

PsyCognitive PsyCognitive::fromJson(const Json& json) {
    return framework::fromJson<PsyCognitive>(json);
}

Json PsyCognitive::toJson() const {
    return schema().write(*this);
}

const RecordSchema<PsyEmotional>& PsyEmotional::schema() {
    static const RecordSchema<PsyEmotional> s{
        field("content", &PsyEmotional::content, Required),
        field("schemaName", &PsyEmotional::schemaName, Required),
        field("advices", &PsyEmotional::advices),
    };
    return s;
}

PsyEmotional PsyEmotional::fromJson(const Json& json) {
    return framework::fromJson<PsyEmotional>(json);
}

Json PsyEmotional::toJson() const {
    return schema().write(*this);
}

const RecordSchema<PsyBehavioral>& PsyBehavioral::schema() {
    static const RecordSchema<PsyBehavioral> s{
        field("content", &PsyBehavioral::content, Required),
        field("schemaName", &PsyBehavioral::schemaName, Required),
        field("advices", &PsyBehavioral::advices),
    };
    return s;
}

PsyBehavioral PsyBehavioral::fromJson(const Json& json) {
    return framework::fromJson<PsyBehavioral>(json);
}

Json PsyBehavioral::toJson() const {
    return schema().write(*this);
}

const RecordSchema<SelfAwareness>& SelfAwareness::schema() {
    static const RecordSchema<SelfAwareness> s{
        field("content", &SelfAwareness::content, Required),
        field("schemaName", &SelfAwareness::schemaName, Required),
        field("advices", &SelfAwareness::advices),
    };
    return s;
}

SelfAwareness SelfAwareness::fromJson(const Json& json) {
    return framework::fromJson<SelfAwareness>(json);
}

Json SelfAwareness::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
