#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// A request body of an id and a text; only written.
struct IdContentRequest {
    qint64 id = 0;
    QString content;

    static const RecordSchema<IdContentRequest>& schema();
};

}  // namespace qd::framework
