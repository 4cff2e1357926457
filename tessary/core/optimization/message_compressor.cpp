#include "tessary/core/optimization/message_compressor.h"

#include "framework/core/clock.h"
#include "tessary/core/logging.h"
#include "tessary/core/optimization/token_counter.h"

#include <QRegularExpression>
#include <QStringList>

namespace qd::tessary {

namespace {

// The compressor keeps no recent messages of its own and summarises any history that costs
// anything; the caller decides what is old enough to compress.
constexpr qint64 kMaxTokens = 0;
constexpr qsizetype kQuestionMaxLength = 100;
constexpr qsizetype kMaxTopics = 5;

qsizetype latestUserMessage(const QList<SessionMessage>& messages) {
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (messages[i].role == QStringLiteral("user")) {
            return i;
        }
    }
    return -1;
}

}  // namespace

QList<SessionMessage> MessageCompressor::compressSessionMessages(const QList<SessionMessage>& messages) {
    return compressSessionMessages(messages, framework::Clock::system());
}

QList<SessionMessage> MessageCompressor::compressSessionMessages(const QList<SessionMessage>& messages,
                                                                 const framework::Clock& clock) {
    const qint64 tokens = TokenCounter::countSessionMessages(messages);
    qCDebug(lcTessary).noquote() << "Message compression check:" << messages.size() << "messages," << tokens
                                 << "tokens (max:" << QString::number(kMaxTokens) + u')';
    if (tokens <= kMaxTokens) {
        return messages;
    }
    const qsizetype kept = latestUserMessage(messages);
    if (kept == 0) {
        return messages;
    }
    const QList<SessionMessage> older = kept < 0 ? messages : messages.first(kept);

    qCInfo(lcTessary).noquote() << "Compressing messages:" << tokens << "tokens exceeds" << kMaxTokens;
    SessionMessage summary;
    summary.id = QStringLiteral("summary_") + QString::number(clock.nowMs());
    summary.role = QStringLiteral("system");
    summary.content = buildSummary(older);
    summary.timestamp = clock.now();

    QList<SessionMessage> out{summary};
    if (kept > 0) {
        out.append(messages.sliced(kept));
    }
    qCInfo(lcTessary).noquote() << "Compressed" << older.size() << "messages into summary";
    return out;
}

QString MessageCompressor::buildSummary(const QList<SessionMessage>& messages) {
    static const QRegularExpression toolPattern(QStringLiteral("Using tool: (\\w+)"));
    qsizetype users = 0;
    qsizetype assistants = 0;
    qsizetype systems = 0;
    QStringList questions;
    QStringList tools;
    for (const SessionMessage& message : messages) {
        if (message.role == QStringLiteral("user")) {
            ++users;
            if (message.content.size() < kQuestionMaxLength && message.content.contains(u'?')) {
                questions.append(message.content);
            }
        } else if (message.role == QStringLiteral("assistant")) {
            ++assistants;
            if (message.content.contains(QStringLiteral("Using tool:"))) {
                const QRegularExpressionMatch match = toolPattern.match(message.content);
                if (match.hasMatch() && !tools.contains(match.captured(1))) {
                    tools.append(match.captured(1));
                }
            }
        } else if (message.role == QStringLiteral("system")) {
            ++systems;
        }
    }

    QString text;
    const auto line = [&text](const QString& content) { text += content + u'\n'; };
    line(QStringLiteral("--- Conversation Summary ---"));
    line(QStringLiteral("This conversation has been compressed to save tokens."));
    line(QString());
    line(QStringLiteral("Message Statistics:"));
    line(QStringLiteral("  User messages: %1").arg(users));
    line(QStringLiteral("  Assistant messages: %1").arg(assistants));
    line(QStringLiteral("  System messages: %1").arg(systems));
    line(QStringLiteral("  Total: %1 messages").arg(messages.size()));
    line(QString());
    if (!questions.isEmpty()) {
        line(QStringLiteral("Key Topics Discussed:"));
        for (const QString& question : questions.first(qMin(kMaxTopics, questions.size()))) {
            line(QStringLiteral("  - ") + QString(question).replace(u'\n', u' '));
        }
        line(QString());
    }
    if (!tools.isEmpty()) {
        line(QStringLiteral("Tools Used:"));
        for (const QString& tool : tools) {
            line(QStringLiteral("  - ") + tool);
        }
        line(QString());
    }
    line(QStringLiteral("Time Range:"));
    if (!messages.isEmpty()) {
        const QDateTime& first = messages.first().timestamp;
        const QDateTime& last = messages.last().timestamp;
        line(QStringLiteral("  From: ") + toIso8601(first));
        line(QStringLiteral("  To: ") + toIso8601(last));
        line(QStringLiteral("  Duration: ") + formatDuration(first.msecsTo(last)));
    }
    return text;
}

QString MessageCompressor::formatDuration(qint64 milliseconds) {
    const qint64 hours = milliseconds / 3'600'000;
    const qint64 minutes = milliseconds / 60'000;
    const qint64 seconds = milliseconds / 1000;
    if (hours > 0) {
        return QStringLiteral("%1h %2m").arg(hours).arg(minutes % 60);
    }
    if (minutes >= 1) {
        return QStringLiteral("%1m %2s").arg(minutes).arg(seconds % 60);
    }
    return QStringLiteral("%1s").arg(seconds);
}

}  // namespace qd::tessary
