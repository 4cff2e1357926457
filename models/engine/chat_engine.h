#pragma once

#include "models/engine/info/chat_flow_context.h"
#include "models/engine/info/chat_flow_info.h"
#include "models/messages/message_body.h"
#include "models/research/quiz_result_save_item.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qd::framework {
class Clock;
}

namespace qd::models {

// Runs a chat flow on the client: each node becomes one chat message, published on the event
// bus exactly as the websocket publishes server messages ("onSocketMsg_11" and, for a known
// chat, "onSocketMsg_11_<chatId>", a SocketData of type -1). Answers are scored in the context;
// settle and finish nodes hand them to the callbacks.
class ChatEngine : public QObject {
public:
    using SettleCallback = std::function<QCoro::Task<QList<QuizExplainItemData>>(
        framework::OrderedMap<QString, QList<NextQuizData>> resultMap, QList<ChatNodeInfo> nodes)>;
    using FinishCallback = std::function<QCoro::Task<void>(QuizResultSaveItem results)>;

    // `context.total` becomes the number of questions on the chain the walk follows.
    ChatEngine(qint64 chatId, ChatFlowContext context, std::shared_ptr<ChatFlowInfo> flowInfo,
               FinishCallback onFinish, SettleCallback onSettle, framework::Clock& clock,
               QObject* parent = nullptr);

    const int socketNode = 11;
    qint64 chatId = -1;
    ChatFlowContext context;
    std::shared_ptr<ChatFlowInfo> flowInfo;
    MessageUser robot;

    // Shows the next node, or the node `goNode` names without marking or moving the cursor.
    QCoro::Task<bool> startNext(std::optional<qint64> goNode = std::nullopt);
    // Moves on without showing the current node (guide and settle nodes).
    QCoro::Task<MessagePtr> skipNext();
    QCoro::Task<MessagePtr> toMessage(qint64 graphId);
    // True when handled here. An action that arrives while a settle or finish callback is awaited
    // is ignored and reported as handled, so nothing settles or finishes twice.
    QCoro::Task<bool> userAction(QString type, std::optional<QString> data);

    bool fixCursorById(qint64 graphId) { return flowInfo->fixCursorById(graphId); }
    bool isAwaitingCallback() const { return awaitingCallback_; }
    static bool isJson(const QString& text);

private:
    void sendMessage(int cmd, framework::Json body);
    void stampMark(const ChatNodeInfo& node, qint64 type);
    QString newId() const;

    FinishCallback onFinish_;
    SettleCallback onSettle_;
    framework::Clock& clock_;
    bool awaitingCallback_ = false;
    // Nodes passed within the current step; a chain of skipped nodes that comes back to one of
    // them ends the step instead of going round forever.
    QSet<qint64> passedInStep_;
    // Reused by every publication: its text is only read back and measured.
    std::string encoded_;
    // The event names of the last publication, rebuilt when the chat id changes.
    QString topic_;
    QString chatTopic_;
    qint64 chatTopicId_ = 0;
};

}  // namespace qd::models
