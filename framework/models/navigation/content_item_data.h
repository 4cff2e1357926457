#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// A recommended content item.
struct ContentItemData {
    QString text;
    QString img;
    std::optional<QString> intro;
    std::optional<QString> recReason;
    std::optional<qint64> jsonId;
    std::optional<int> tableType;
    std::optional<int> flowType;
    std::optional<int> contentType;
    int modeType = 2;
    std::optional<int> minutes;
    int stars = 0;

    static const RecordSchema<ContentItemData>& schema();

    // `recReason`, else `intro`, else the empty text.
    QString description() const;
};

}  // namespace qd::framework
