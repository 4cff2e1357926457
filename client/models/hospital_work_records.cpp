#include "client/models/hospital_work_records.h"

namespace qd::client {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdRecordInquiry>& DwdRecordInquiry::schema() {
    using R = DwdRecordInquiry;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("userId", &R::userId, Required),
        field("jsonId", &R::jsonId, Required),
        field("flowType", &R::flowType, Required),
        field("tableId", &R::tableId, Required),
        field("tableType", &R::tableType, Required),
        field("tableProp", &R::tableProp, Required),
        field("code", &R::code),
        field("input", &R::input),
        field("output", &R::output),
        field("contents", &R::contents),
        field("score", &R::score, Required),
        field("status", &R::status, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

DwdRecordInquiryQuery::DwdRecordInquiryQuery(QString empi, qint64 jsonId, qint64 flowType, qint64 tableId,
                                             qint64 tableType)
    : empi(std::move(empi)), jsonId(jsonId), flowType(flowType), tableId(tableId), tableType(tableType) {}

const framework::RecordSchema<DwdRecordInquiryQuery>& DwdRecordInquiryQuery::schema() {
    using R = DwdRecordInquiryQuery;
    static const framework::RecordSchema<R> s{
        field("size", &R::size),           field("current", &R::current),   field("empi", &R::empi),
        field("userId", &R::userId),       field("jsonId", &R::jsonId),     field("flowType", &R::flowType),
        field("tableId", &R::tableId),     field("tableType", &R::tableType), field("status", &R::status),
    };
    return s;
}

const framework::RecordSchema<DwdRecordInquiryRequest>& DwdRecordInquiryRequest::schema() {
    using R = DwdRecordInquiryRequest;
    static const framework::RecordSchema<R> s{
        field("empi", &R::empi),           field("jsonId", &R::jsonId),       field("flowType", &R::flowType),
        field("tableId", &R::tableId),     field("tableType", &R::tableType), field("tableProp", &R::tableProp),
        field("code", &R::code),           field("input", &R::input),         field("prompts", &R::prompts),
    };
    return s;
}

const framework::RecordSchema<DwdRecordInquiryUpdateRequest>& DwdRecordInquiryUpdateRequest::schema() {
    using R = DwdRecordInquiryUpdateRequest;
    static const framework::RecordSchema<R> s{
        field("id", &R::id),
        field("input", &R::input),
        field("output", &R::output),
    };
    return s;
}

const framework::RecordSchema<DwdScoringManualSimple>& DwdScoringManualSimple::schema() {
    using R = DwdScoringManualSimple;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("tableProp", &R::tableProp, Required),
        field("dimIndex", &R::dimIndex, Required),
        field("itemIndex", &R::itemIndex, Required),
    };
    return s;
}

QString DwdScoringManualSimple::key() const {
    return tableProp + u'-' + QString::number(dimIndex) + u'-' + QString::number(itemIndex);
}

const framework::RecordSchema<DwdScoringAutomatic>& DwdScoringAutomatic::schema() {
    using R = DwdScoringAutomatic;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("userId", &R::userId, Required),
        field("jsonId", &R::jsonId, Required),
        field("flowType", &R::flowType, Required),
        field("tableId", &R::tableId, Required),
        field("tableType", &R::tableType, Required),
        field("tableProp", &R::tableProp, Required),
        field("input", &R::input),
        field("output", &R::output),
        field("score", &R::score, Required),
        field("status", &R::status, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

const framework::RecordSchema<DwdScoringListRequest>& DwdScoringListRequest::schema() {
    using R = DwdScoringListRequest;
    static const framework::RecordSchema<R> s{
        field("empi", &R::empi),       field("jsonId", &R::jsonId),       field("flowType", &R::flowType),
        field("tableId", &R::tableId), field("tableType", &R::tableType), field("tableProp", &R::tableProp),
    };
    return s;
}

const framework::RecordSchema<DwdManualUpdateRequest>& DwdManualUpdateRequest::schema() {
    using R = DwdManualUpdateRequest;
    static const framework::RecordSchema<R> s{
        field("empi", &R::empi),           field("jsonId", &R::jsonId),       field("flowType", &R::flowType),
        field("tableId", &R::tableId),     field("tableType", &R::tableType), field("tableProp", &R::tableProp),
        field("dimIndex", &R::dimIndex),   field("itemIndex", &R::itemIndex), field("input", &R::input),
        field("output", &R::output),       field("score", &R::score),
    };
    return s;
}

const framework::RecordSchema<QueryAdmissionRecord>& QueryAdmissionRecord::schema() {
    using R = QueryAdmissionRecord;
    static const framework::RecordSchema<R> s{
        field("info", &R::info, Required),
        field("admission", &R::admission, Required),
    };
    return s;
}

}  // namespace qd::client
