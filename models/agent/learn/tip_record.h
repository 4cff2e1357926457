#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

namespace qd::models {

// One titled text of the learning results.
struct TipRecord {
    QString title;
    QString content;

    static const framework::RecordSchema<TipRecord>& schema();
    static TipRecord fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// A titled group of tips.
struct ParentTipRecord {
    QString title;
    QList<TipRecord> tipRecords;

    static const framework::RecordSchema<ParentTipRecord>& schema();
    static ParentTipRecord fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
