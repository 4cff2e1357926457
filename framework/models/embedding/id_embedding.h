#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QtGlobal>

namespace qd::framework {

// An item id with its embedding vector, as the backend's embedding endpoints and the local
// embedding store exchange it.
struct IdEmbedding {
    qint64 id = 0;  // any number, cut to an integer; 0 when absent
    QList<double> vector;

    static const RecordSchema<IdEmbedding>& schema();

    bool operator==(const IdEmbedding&) const = default;
};

}  // namespace qd::framework
