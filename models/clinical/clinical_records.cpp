#include "models/clinical/clinical_records.h"

#include "framework/models/common/display_colors.h"
#include "framework/models/user_data/user_data_factory.h"
#include "models/agent_schema_convert.h"

namespace qd::models {

using framework::field;
using framework::Json;
using framework::JsonPath;
using framework::Required;

namespace {

template <class R>
auto schemasField() {
    return framework::custom<R>(
        "schemas", [](const Json& value, R& record) { record.schemas = convertToAgentSchemaMap(value); },
        [](const R& record) {
            Json object = Json::object();
            for (const auto& [key, list] : record.schemas.entries()) {
                object[std::to_string(key)] = agentSchemaListToJson(list);
            }
            return object;
        });
}

// Base times the clinical kinds do not read; written as they stand (null unless set in code).
template <class R>
auto unreadTime(std::string_view key, std::optional<qint64> framework::UserData::*member) {
    return framework::custom<R>(
        key, [](const Json&, R&) {},
        [member](const R& record) { return framework::JsonCodec<std::optional<qint64>>::write(record.*member); });
}

// "authorId" when the reply has it, else "author_id"; -1 without either.
template <class R>
void readAuthor(const Json& json, R& record, const JsonPath& path) {
    const auto camel = json.find("authorId");
    if (camel != json.end() && !camel->is_null()) {
        return;  // read by the field list
    }
    const auto snake = json.find("author_id");
    if (snake != json.end() && !snake->is_null()) {
        framework::JsonCodec<qint64>::read(*snake, record.authorId, JsonPath(path, "author_id"));
    }
}

template <class R>
void readClinical(const Json& json, R& out, const JsonPath& path) {
    R::fields().read(json, out, path);
    readAuthor(json, out, path);
}

}  // namespace

const framework::RecordSchema<ClinicalInquiry>& ClinicalInquiry::fields() {
    using R = ClinicalInquiry;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id, Required),
        field<R>("text", &R::text, Required),
        field<R>("createTime", &R::createTime, Required),
        field<R>("type", &R::type),
        field<R>("title", &R::title),
        field<R>("tableName", &R::tableName),
        field<R>("dateTime", &R::dateTime),
        field<R>("recordTime", &R::recordTime),
        field<R>("chatId", &R::chatId),
        field<R>("authorId", &R::authorId),
        field<R>("twinId", &R::twinId),
        unreadTime<R>("startTime", &R::startTime),
        unreadTime<R>("endTime", &R::endTime),
        field<R>("clinicalId", &R::clinicalId),
        field<R>("url", &R::url),
        field<R>("originalText", &R::originalText),
        field<R>("processedText", &R::processedText),
        field<R>("note", &R::note),
        field<R>("logs", &R::logs),
        field<R>("clinicalName", &R::clinicalName),
        field<R>("authorName", &R::authorName),
        field<R>("duration", &R::duration, Required),
        field<R>("updateTime", &R::updateTime, Required),
        field<R>("detail", &R::detail),
        schemasField<R>(),
    };
    return s;
}

ClinicalInquiry ClinicalInquiry::fromJson(const Json& json) {
    return framework::fromJson<ClinicalInquiry>(json);
}

Json ClinicalInquiry::toJson() const {
    return fields().write(*this);
}

QColor ClinicalInquiry::color() const {
    return framework::DisplayColors::purple();
}

qsizetype ClinicalInquiry::length() const {
    if (originalText && !originalText->isEmpty()) {
        return originalText->size();
    }
    if (processedText && !processedText->isEmpty()) {
        return processedText->size();
    }
    return 0;
}

bool ClinicalInquiry::isNotEmpty() const {
    return length() > 0;
}

void ClinicalInquiry::registerKind(framework::UserDataFactory& factory) {
    factory.registerKind(QStringLiteral("clinical_inquiry"), [](const Json& object, const JsonPath& path) {
        auto record = std::make_shared<ClinicalInquiry>();
        framework::JsonCodec<ClinicalInquiry>::read(object, *record, path);
        return framework::UserDataPtr(std::move(record));
    });
}

const framework::RecordSchema<ClinicalRecord>& ClinicalRecord::fields() {
    using R = ClinicalRecord;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id, Required),
        field<R>("text", &R::text, Required),
        field<R>("createTime", &R::createTime, Required),
        field<R>("type", &R::type),
        field<R>("title", &R::title),
        field<R>("tableName", &R::tableName),
        field<R>("dateTime", &R::dateTime),
        field<R>("recordTime", &R::recordTime),
        field<R>("chatId", &R::chatId),
        unreadTime<R>("startTime", &R::startTime),
        unreadTime<R>("endTime", &R::endTime),
        field<R>("authorId", &R::authorId),
        field<R>("clinicalId", &R::clinicalId),
        field<R>("content", &R::content),
        field<R>("model", &R::model),
        field<R>("scope", &R::scope, Required),
        field<R>("updateTime", &R::updateTime, Required),
        field<R>("outputSign", &R::outputSign),
        field<R>("detail", &R::detail),
        schemasField<R>(),
        field<R>("clinicalName", &R::clinicalName),
        field<R>("authorName", &R::authorName),
    };
    return s;
}

ClinicalRecord ClinicalRecord::fromJson(const Json& json) {
    return framework::fromJson<ClinicalRecord>(json);
}

Json ClinicalRecord::toJson() const {
    return fields().write(*this);
}

QColor ClinicalRecord::color() const {
    return framework::DisplayColors::purple();
}

void ClinicalRecord::registerKind(framework::UserDataFactory& factory) {
    factory.registerKind(QStringLiteral("clinical_record"), [](const Json& object, const JsonPath& path) {
        auto record = std::make_shared<ClinicalRecord>();
        framework::JsonCodec<ClinicalRecord>::read(object, *record, path);
        return framework::UserDataPtr(std::move(record));
    });
}

}  // namespace qd::models

namespace qd::framework {

void JsonCodec<models::ClinicalInquiry>::read(const Json& json, models::ClinicalInquiry& out, const JsonPath& path) {
    models::readClinical(json, out, path);
}

void JsonCodec<models::ClinicalRecord>::read(const Json& json, models::ClinicalRecord& out, const JsonPath& path) {
    models::readClinical(json, out, path);
}

}  // namespace qd::framework
