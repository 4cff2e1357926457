#pragma once

#include "framework/core/record.h"

#include <QString>

namespace qd::framework {

// One message of a stored prompt.
struct PromptItemData {
    QString role;  // such as "assistant"
    QString content;
    QString reason;
    QString mark;

    static const RecordSchema<PromptItemData>& schema();
};

}  // namespace qd::framework
