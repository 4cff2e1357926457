#pragma once

#include "tessary/core/provider/models/message.h"

#include <QList>
#include <QString>

namespace qd::tessary {

// The history with `text` added to its leading system message (after a blank line), or with a
// system message of `text` put in front when the history does not start with one. The loop adds
// the experience block and the output contract's instruction this way.
QList<Message> withSystemText(QList<Message> messages, const QString& text);

}  // namespace qd::tessary
