#pragma once

#include "framework/core/json.h"

#include <QColor>
#include <QDateTime>
#include <QString>

namespace qd::tessary {

// The formatters of the debug views.

// "09:05:03": hour, minute and second of the time in its own zone.
QString debugFormatTimestamp(const QDateTime& time);
// One colour per message role, case ignored: user blue, assistant green, system orange, tool
// purple, anything else grey.
QColor debugGetRoleColor(const QString& role);
// Maps and lists as JSON indented by two spaces; a text holding JSON re-indented the same way, any
// other text as it is; anything else in its ordinary text form.
QString debugFormatJson(const framework::Json& value);

}  // namespace qd::tessary
