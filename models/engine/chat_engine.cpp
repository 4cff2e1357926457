#include "models/engine/chat_engine.h"

#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/json_parse.h"
#include "framework/core/json_dump_text.h"
#include "framework/data/network/socket_data.h"
#include "models/engine/engine_logging.h"
#include "models/messages/card_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/nodes/control_node_data.h"
#include "models/nodes/question_node_data.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QUuid>

namespace qd::models {

using namespace framework;

namespace {

OptionItem option(const QString& text, const QString& type) {
    OptionItem item;
    item.text = text;
    item.type = type;
    return item;
}

// Set while a callback runs; cleared even when it throws or the engine has gone.
class AwaitingScope {
public:
    AwaitingScope(ChatEngine* engine, bool& flag) : engine_(engine), flag_(flag) { flag_ = true; }
    ~AwaitingScope() {
        if (engine_) {
            flag_ = false;
        }
    }
    AwaitingScope(const AwaitingScope&) = delete;
    AwaitingScope& operator=(const AwaitingScope&) = delete;

private:
    QPointer<ChatEngine> engine_;
    bool& flag_;
};

}  // namespace

ChatEngine::ChatEngine(qint64 chatId, ChatFlowContext context, std::shared_ptr<ChatFlowInfo> flowInfo,
                       FinishCallback onFinish, SettleCallback onSettle, Clock& clock, QObject* parent)
    : QObject(parent),
      chatId(chatId),
      context(std::move(context)),
      flowInfo(std::move(flowInfo)),
      robot(MessageUser::robot()),
      onFinish_(std::move(onFinish)),
      onSettle_(std::move(onSettle)),
      clock_(clock) {
    qCDebug(lcChatEngine) << "ChatEngine created";
    // Progress counts the questions of the chain the walk follows, so that it can reach the end;
    // a graph without a root cannot be walked and has none.
    try {
        this->context.total = this->flowInfo->executedNodeIds().size();
    } catch (const FlowGraphError&) {
        this->context.total = 0;
    }
}

QString ChatEngine::newId() const {
    // A random version 4 UUID from the process generator (the system source costs a system call
    // per id, noticeable when a flow publishes many cards).
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), sizeof(words));
    bytes[6] = char((bytes[6] & 0x0F) | 0x40);
    bytes[8] = char((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
}

bool ChatEngine::isJson(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return !parseJson(QByteArrayView(utf8)).is_discarded();
}

void ChatEngine::stampMark(const ChatNodeInfo& node, qint64 type) {
    // Only the exercise nodes read marks; the others are not built just to find none.
    if (!node.data.contains("marks")) {
        return;
    }
    const NodeDataPtr info = node.getInfo();
    if (!info || !info->hasMark(type)) {
        return;
    }
    MarkItemNodeData mark = info->getMark(type);
    mark.timestamp = clock_.nowMs();
    context.marks.append(mark);
}

void ChatEngine::sendMessage(int cmd, Json body) {
    // Encoded and read back, so listeners see plain JSON values as from the socket. The text
    // goes into a buffer kept from the last message, and is read back into the body's own
    // storage, which is no longer needed as it was.
    encoded_.clear();
    appendDumpText(body, encoded_);
    readDumpedJsonInto(encoded_, body);
    auto decoded = std::make_shared<const Json>(std::move(body));
    qCDebug(lcChatEngine).nospace() << "Sending message: cmd " << cmd << ", " << encoded_.size() << " bytes";
    if (topic_.isEmpty()) {
        topic_ = QStringLiteral("onSocketMsg_%1").arg(socketNode);
    }
    const QVariant data = QVariant::fromValue(SocketData(cmd, -1, std::move(decoded)));
    Application::emitEvent(topic_, data);
    if (chatId > 0) {
        if (chatTopicId_ != chatId) {
            chatTopic_ = QStringLiteral("onSocketMsg_%1_%2").arg(socketNode).arg(chatId);
            chatTopicId_ = chatId;
        }
        Application::emitEvent(chatTopic_, data);
    }
}

QCoro::Task<bool> ChatEngine::startNext(std::optional<qint64> goNode) {
    const ChatNodeInfo* node = nullptr;
    if (goNode) {
        node = flowInfo->nodes.find(*goNode);
    } else {
        if (const ChatNodeInfo* current = flowInfo->cursor()) {
            stampMark(*current, 2);
        }
        node = flowInfo->nextChatNode();
    }
    if (!node) {
        qCDebug(lcChatEngine) << "Node is null";
        co_return false;
    }
    stampMark(*node, 1);
    const qint64 graphId = node->id;
    passedInStep_ = {graphId};
    QPointer<ChatEngine> self(this);
    const MessagePtr message = co_await toMessage(graphId);
    if (!self || !message) {
        co_return false;
    }
    sendMessage(message->cmd(), message->toJson());
    co_return true;
}

QCoro::Task<MessagePtr> ChatEngine::skipNext() {
    const ChatNodeInfo* node = flowInfo->nextChatNode();
    if (!node) {
        qCDebug(lcChatEngine) << "Node is null";
        co_return MessagePtr();
    }
    if (passedInStep_.contains(node->id)) {
        qCWarning(lcChatEngine) << "Flow comes back to node" << node->id
                                << "without showing anything; step ends";
        co_return MessagePtr();
    }
    passedInStep_.insert(node->id);
    stampMark(*node, 1);
    co_return co_await toMessage(node->id);
}

QCoro::Task<MessagePtr> ChatEngine::toMessage(qint64 graphId) {
    const ChatNodeInfo* node = flowInfo->nodes.find(graphId);
    if (!node) {
        co_return MessagePtr();
    }
    const NodeDataPtr info = node->getInfo();
    if (!info) {
        co_return MessagePtr();
    }
    QPointer<ChatEngine> self(this);

    if (std::dynamic_pointer_cast<TextNodeData>(info)) {
        TextCardMessage card = TextCardMessage::fromEngine(
            info->text, newId(), info->nodeId,
            {option(QStringLiteral("继续"), QStringLiteral("trigger_next"))}, QString());
        co_return std::make_shared<TextCardMessage>(std::move(card));
    }
    if (std::dynamic_pointer_cast<StartNodeData>(info)) {
        context.guidelines.clear();
        co_return MessagePtr();
    }
    if (const auto resting = std::dynamic_pointer_cast<RestingNodeData>(info)) {
        auto message = std::make_shared<RestingMessage>();
        message->author = robot;
        message->id = newId();
        message->nodeId = info->nodeId;
        message->chatId = chatId;
        message->tplId = context.tplId;
        message->timestamp = clock_.nowMs();
        message->info = *resting;
        co_return message;
    }
    if (std::dynamic_pointer_cast<QuizSettleNodeData>(info)) {
        QList<QuizExplainItemData> results;
        {
            AwaitingScope scope(this, awaitingCallback_);
            results = co_await onSettle_(context.resultMap, flowInfo->nodes.list());
        }
        if (!self) {
            co_return MessagePtr();
        }
        context.results = results;
        co_return co_await skipNext();
    }
    if (const auto radio = std::dynamic_pointer_cast<QuizRadioNodeData>(info)) {
        if (!context.guidelines.isEmpty()) {
            radio->guidelines = context.guidelines;
        }
        auto message = std::make_shared<QuizRadioMessage>();
        message->author = robot;
        message->id = newId();
        message->nodeId = info->nodeId;
        message->returnable = flowInfo->isReturnable(info->nodeId);
        message->info = *radio;
        message->cur = context.index;
        message->total = context.total;
        message->label = QStringLiteral("下一步");
        message->nextAction = 1;
        co_return message;
    }
    if (std::dynamic_pointer_cast<QuizGuideNodeData>(info)) {
        context.guidelines = info->text;
        co_return co_await skipNext();
    }
    if (const auto fill = std::dynamic_pointer_cast<QuizFillNodeData>(info)) {
        if (!context.guidelines.isEmpty()) {
            fill->guidelines = context.guidelines;
        }
        auto message = std::make_shared<QuizFillMessage>();
        message->author = robot;
        message->id = newId();
        message->nodeId = info->nodeId;
        message->returnable = flowInfo->isReturnable(info->nodeId);
        message->info = *fill;
        message->cur = context.index;
        message->total = context.total;
        message->label = QStringLiteral("下一步");
        message->nextAction = 1;
        co_return message;
    }
    if (const auto report = std::dynamic_pointer_cast<PsyReportNodeData>(info)) {
        auto message = std::make_shared<PsyReportMessage>();
        message->author = robot;
        message->id = newId();
        message->nodeId = info->nodeId;
        message->tplId = context.tplId;
        message->info = *report;
        message->marks = context.marks;
        co_return message;
    }
    if (std::dynamic_pointer_cast<FinishNodeData>(info)) {
        QuizResultSaveItem item{context.scores, context.resultMap, context.results};
        {
            AwaitingScope scope(this, awaitingCallback_);
            co_await onFinish_(std::move(item));
        }
        co_return MessagePtr();
    }
    if (std::dynamic_pointer_cast<EndNodeData>(info)) {
        // The closing card reads two keys its class does not hold.
        const Json& rawData = node->data;
        const auto confirm = rawData.find("confirm");
        const QString label = confirm != rawData.end() && confirm->is_string()
                                  ? toQString(confirm->get_ref<const std::string&>())
                                  : QStringLiteral("结束");
        const auto img = rawData.find("img");
        const bool hasImg = img != rawData.end() && img->is_string();
        TextCardMessage card = TextCardMessage::fromEngine(
            info->text, newId(), info->nodeId, {option(label, QStringLiteral("bye"))},
            QStringLiteral("恭喜完成🎉"), hasImg ? toQString(img->get_ref<const std::string&>()) : QString(),
            hasImg);
        co_return std::make_shared<TextCardMessage>(std::move(card));
    }
    if (const auto dims = std::dynamic_pointer_cast<DimsReportNodeData>(info)) {
        auto message = std::make_shared<QuizExplainMessage>();
        message->author = robot;
        message->id = newId();
        message->nodeId = info->nodeId;
        message->dims = context.results;
        message->jsonId = dims->jsonId;
        message->mode = 2;
        message->options = {option(QStringLiteral("继续"), QStringLiteral("trigger_next"))};
        message->showScoreBar = true;
        co_return message;
    }
    if (const auto breath = std::dynamic_pointer_cast<BreathNodeData>(info)) {
        auto message = std::make_shared<BreathMessage>();
        message->author = robot;
        message->id = newId();
        message->tplId = context.tplId;
        message->info = *breath;
        co_return message;
    }
    if (const auto arithmetic = std::dynamic_pointer_cast<ArithmeticNodeData>(info)) {
        auto message = std::make_shared<ArithmeticMessage>();
        message->author = robot;
        message->id = newId();
        message->tplId = context.tplId;
        message->info = *arithmetic;
        co_return message;
    }
    co_return MessagePtr();
}

QCoro::Task<bool> ChatEngine::userAction(QString type, std::optional<QString> data) {
    if (awaitingCallback_) {
        qCDebug(lcChatEngine) << "Action" << type << "ignored while a settle or finish callback runs";
        co_return true;
    }
    if (type == u"bye") {
        qCDebug(lcChatEngine) << "回到首页";
        context.clear();
        RedirectActionMessage redirect;
        redirect.author = robot;
        redirect.type = 0;
        redirect.navigateBack = true;
        sendMessage(MessageBody::kDefaultCmd, redirect.toJson());
        co_return true;
    }
    if (type == u"trigger_back") {
        bool ok = false;
        const qint64 nodeId = data ? data->toLongLong(&ok) : 0;
        const ChatNodeInfo* cursor = flowInfo->cursor();
        if (!ok || !cursor || cursor->id == -1) {
            co_return false;
        }
        qCDebug(lcChatEngine) << "上一步" << nodeId;
        const ChatNodeInfo* back = flowInfo->getBackExecutedNode(nodeId);
        if (!back) {
            co_return false;
        }
        const qint64 backId = back->id;
        flowInfo->setCursor(backId);
        context.progressBack(backId);
        co_await startNext(backId);
        co_return true;
    }
    if (type == u"next_ques") {
        if (data && !data->isEmpty() && isJson(*data)) {
            qCDebug(lcChatEngine).nospace() << "用户的数据 " << data->size() << " characters";
            const QByteArray utf8 = data->toUtf8();
            const NextQuizData answer = fromJson<NextQuizData>(parseJson(QByteArrayView(utf8)));
            if (!context.addScoreItem(answer)) {
                qCWarning(lcChatEngine) << "发生错误..";
                Application::emitEvent(QStringLiteral("toast"), QStringLiteral("发生未知错误,请退出重试~"));
                co_return false;
            }
        }
        qCDebug(lcChatEngine) << "添加index" << context.index << context.total;
        co_return co_await startNext();
    }
    if (type == u"trigger_next") {
        co_return co_await startNext();
    }
    if (type == u"trigger_refresh") {
        co_return true;
    }
    co_return false;
}

}  // namespace qd::models
