#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

// The services of the assistant workspaces that the conversation loop consults around a turn. They
// live in the service locator while a workspace is active; the loop skips a step whose service is
// missing.

// The assistant workspace a chat works in.
struct KivoToolContext {
    QString kivoId;
    QString dirName;
};

// One past conversation found by full-text search.
struct ExperienceSummary {
    QString sessionId;
    QString title;
    QString snippet;
};

// Full-text memory of a workspace's past conversations.
class SessionFTSService {
public:
    virtual ~SessionFTSService() = default;
    // A new full-text session row for one turn; its id.
    virtual QCoro::Task<QString> getOrCreateSessionId(QString kivoId) = 0;
    // At most `limit` related past conversations, best first.
    virtual QCoro::Task<QList<ExperienceSummary>> search(QString kivoId, QString query, int limit,
                                                         std::optional<QString> excludeSessionId) = 0;
    // The prompt block for hits ("" for none).
    virtual QString buildExperienceContextBlock(const QList<ExperienceSummary>& hits) const = 0;
    virtual QCoro::Task<> writeMessage(QString kivoId, QString content, QString role, QString sessionId) = 0;
};

// Counts user turns and tool iterations to remind the agent of its memory and skills.
class NudgeEngine {
public:
    virtual ~NudgeEngine() = default;
    virtual void onUserTurn() = 0;
    virtual void onToolIteration() = 0;
};

}  // namespace qd::tessary
