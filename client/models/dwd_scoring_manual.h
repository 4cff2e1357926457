#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qd::client {

// One expert score of one scoring item of one hospital record, as the backend stores it. Every
// key is required except `input` and `output`; the writer emits all 17, nulls included.
struct DwdScoringManual {
    qint64 id = 0;
    QString empi;       // the patient's master index number
    qint64 userId = 0;  // the reviewer
    qint64 jsonId = 0;  // the configuration the score belongs to
    qint64 flowType = 0;
    qint64 tableId = 0;  // the scored record in its table
    qint64 tableType = 0;
    QString tableProp;  // the scored property of the record
    qint64 dimIndex = 0;
    qint64 itemIndex = 0;
    std::optional<QString> input;
    std::optional<QString> output;
    double score = 0.0;
    qint64 status = 0;
    qint64 createTime = 0;  // ms since the epoch
    qint64 updateTime = 0;
    QStringList inputs;

    static const framework::RecordSchema<DwdScoringManual>& schema();

    // "<tableProp>-<dimIndex>-<itemIndex>": the scored item within its record.
    QString key() const;
    // `createTime` in local time as "yyyy-MM-dd HH:mm"; 0 is the epoch, not a placeholder.
    QString createTimeStr() const;
};

}  // namespace qd::client
