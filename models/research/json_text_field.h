#pragma once

#include "framework/core/json.h"
#include "framework/core/record.h"

#include <QList>
#include <QString>

namespace qd::models {

// Records keep some of their content as JSON text (scored dimensions, summary items, prompts,
// report headers) and decode it on demand. Parses `text` through the depth-capped parse; throws
// JsonError naming `field` when it is not JSON.
framework::Json parseJsonTextField(const QString& text, const char* field);

// `text` read as a JSON list of records. Throws JsonError when it is not JSON or not such a list.
template <framework::JsonRecord R>
QList<R> recordsFromJsonText(const QString& text, const char* field) {
    return framework::listFromJson<R>(parseJsonTextField(text, field));
}

}  // namespace qd::models
