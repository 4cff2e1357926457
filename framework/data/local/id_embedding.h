#pragma once

#include "framework/core/record.h"

#include <QList>

namespace qd::framework {

// An item's embedding vector as the backend's embedding endpoints send it.
struct IdEmbedding {
    qint64 id = 0;
    QList<double> vector;

    static const RecordSchema<IdEmbedding>& schema();
    friend bool operator==(const IdEmbedding&, const IdEmbedding&) = default;
};

}  // namespace qd::framework
