#pragma once

#include "framework/core/record.h"
#include "framework/models/chat/prompt_item_data.h"
#include "models/hospital/ads_patient.h"
#include "models/hospital/ods_records.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The requests and replies of hospital-record work: inquiries held on a record, expert and
// automatic scorings, and what a medical-record id resolves to. Integer keys take any JSON number
// (a fraction is cut toward zero); writers emit every key in field order, nulls included.
namespace qd::client {

// One saved inquiry on a record part.
struct DwdRecordInquiry {
    qint64 id = 0;
    QString empi;
    qint64 userId = 0;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString tableProp;
    std::optional<QString> code;
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QString> contents;
    qint64 score = 0;
    qint64 status = 0;
    qint64 createTime = 0;  // ms since the epoch
    qint64 updateTime = 0;

    static const framework::RecordSchema<DwdRecordInquiry>& schema();
};

// The page query of inquiries: 20 rows of the first page, every reviewer, saved ones only.
struct DwdRecordInquiryQuery {
    DwdRecordInquiryQuery() = default;
    DwdRecordInquiryQuery(QString empi, qint64 jsonId, qint64 flowType, qint64 tableId, qint64 tableType);

    qint64 size = 20;
    qint64 current = 1;
    QString empi;
    qint64 userId = 0;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    qint64 status = 1;

    static const framework::RecordSchema<DwdRecordInquiryQuery>& schema();
};

// An inquiry to save, with the dialogue's prompt items.
struct DwdRecordInquiryRequest {
    QString empi;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString tableProp;
    QString code;
    QString input;
    QList<framework::PromptItemData> prompts;

    static const framework::RecordSchema<DwdRecordInquiryRequest>& schema();
};

struct DwdRecordInquiryUpdateRequest {
    qint64 id = 0;
    QString input;
    QString output;

    static const framework::RecordSchema<DwdRecordInquiryUpdateRequest>& schema();
};

// Which items of a record are scored already.
struct DwdScoringManualSimple {
    qint64 id = 0;
    QString tableProp;
    qint64 dimIndex = 0;
    qint64 itemIndex = 0;

    static const framework::RecordSchema<DwdScoringManualSimple>& schema();
    // "<tableProp>-<dimIndex>-<itemIndex>", the key of the full scoring of the same item.
    QString key() const;
};

// One model scoring of a record property.
struct DwdScoringAutomatic {
    qint64 id = 0;
    QString empi;
    qint64 userId = 0;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString tableProp;
    std::optional<QString> input;
    std::optional<QString> output;
    qint64 score = 0;
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static const framework::RecordSchema<DwdScoringAutomatic>& schema();
};

// Selects the scorings of one record part.
struct DwdScoringListRequest {
    QString empi;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString tableProp;

    static const framework::RecordSchema<DwdScoringListRequest>& schema();
};

// Saves one expert scoring.
struct DwdManualUpdateRequest {
    QString empi;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString tableProp;
    qint64 dimIndex = 0;
    qint64 itemIndex = 0;
    QString input;
    QString output;
    double score = 0.0;

    static const framework::RecordSchema<DwdManualUpdateRequest>& schema();
};

// The patient and the admission one medical-record id resolves to; both required.
struct QueryAdmissionRecord {
    models::AdsPatientInfo info;
    models::OdsPatientAdmission admission;

    static const framework::RecordSchema<QueryAdmissionRecord>& schema();
};

}  // namespace qd::client
