#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// One point of a dashboard count line (questionnaires or forms per day).
struct CountLineItem {
    qint64 index = 0;  // position on the line
    QString date;      // the point's date label
    qint64 count = 0;

    static const framework::RecordSchema<CountLineItem>& schema();
    friend bool operator==(const CountLineItem&, const CountLineItem&) = default;
};

}  // namespace qd::models
