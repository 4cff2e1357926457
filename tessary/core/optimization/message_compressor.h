#pragma once

#include "tessary/core/session/models/session_message.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

// Summarises a session history without a model: message counts, the user's short questions, the
// tools the assistant announced and the time span, in one system message. The context compaction
// falls back on it when the model-written summary fails.
//
// The latest user message is what the next answer must respond to, so it and everything after it
// are never summarised: the result is the summary of the messages before it, followed by those
// kept messages unchanged. A history with nothing before its latest user message comes back as it
// is.
class MessageCompressor {
public:
    MessageCompressor() = delete;

    // The input list itself when there is nothing to summarise; else a new list.
    static QList<SessionMessage> compressSessionMessages(const QList<SessionMessage>& messages);
    static QList<SessionMessage> compressSessionMessages(const QList<SessionMessage>& messages,
                                                         const framework::Clock& clock);

    // The summary text of `messages` (all of them).
    static QString buildSummary(const QList<SessionMessage>& messages);
    // "45s", "1m 30s", "2h 5m": whole hours, then the minutes and seconds left over.
    static QString formatDuration(qint64 milliseconds);
};

}  // namespace qd::tessary
