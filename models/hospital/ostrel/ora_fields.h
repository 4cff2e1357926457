#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Shared pieces of the hospital information system records: integer columns are optional whole
// numbers (fractions cut toward zero), text columns optional texts.
namespace qd::models::ora {

using Int = std::optional<qint64>;
using Text = std::optional<QString>;

// A record's timeline time: the text, or "" when there is none.
inline QString timeOrEmpty(const Text& text) {
    return text.value_or(QString());
}

// One "#### label：" section of a document's Markdown; a null field adds nothing, an empty one
// its heading over an empty line.
void appendSection(QString& out, const char* label, const Text& field);

}  // namespace qd::models::ora
