#pragma once

#include "tessary/core/session/models/session_message.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::tessary {

// A token estimate from character counts alone: no tokenizer is involved.
class TokenCounter {
public:
    TokenCounter() = delete;

    // 0 for an empty text; otherwise the length in UTF-16 units after white-space runs become one
    // blank and the ends are trimmed, divided by 4 and rounded up.
    static qint64 estimate(const QString& text);
    // Per message: the content's estimate, the role's estimate and 10.
    static qint64 countSessionMessages(const QList<SessionMessage>& messages);
};

}  // namespace qd::tessary
