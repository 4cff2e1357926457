#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::client {

// The query of the hospital patient table; the research store only holds it.
struct AdsPatientPageQuery {
    qint64 size = 20;
    qint64 current = 1;
    QString sort;
    QString order;
    QString name;
    qint64 min = 0;
    qint64 max = 0;
    QString between;

    static const framework::RecordSchema<AdsPatientPageQuery>& schema();
};

}  // namespace qd::client
