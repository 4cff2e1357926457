#pragma once

#include "framework/core/record.h"

namespace qd::framework {

// The body {"id": n} of the delete calls of the record-inquiry and manual-scoring cards.
struct IdRequest {
    qint64 id = 0;

    static const RecordSchema<IdRequest>& schema();
    friend bool operator==(const IdRequest&, const IdRequest&) = default;
};

}  // namespace qd::framework
