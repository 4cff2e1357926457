#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// A generic row of any table; the kind of every table name without a kind of its own.
struct CommonUserData : UserData {
    qint64 tableId = -1;  // id of the row in its table
    QString detail;
    std::optional<QString> resources;

    static const RecordSchema<CommonUserData>& schema();
    Json toJson() const override;
};

}  // namespace qd::framework
