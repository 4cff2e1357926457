#include "tessary/core/optimization/token_counter.h"

namespace qd::tessary {

qint64 TokenCounter::estimate(const QString& text) {
    if (text.isEmpty()) {
        return 0;
    }
    return (text.simplified().size() + 3) / 4;
}

qint64 TokenCounter::countSessionMessages(const QList<SessionMessage>& messages) {
    qint64 total = 0;
    for (const SessionMessage& message : messages) {
        total += estimate(message.content) + estimate(message.role) + 10;
    }
    return total;
}

}  // namespace qd::tessary
