#include "models/messages/text_messages.h"

#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

const RecordSchema<TextMessage>& TextMessage::schema() {
    using D = TextMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("content", &D::content, Required),
        field("ttsVoice", &D::ttsVoice),
    };
    return s;
}

TextMessage TextMessage::fromPartial(const MessageUser& author, const QString& content, const QString& id,
                                     std::optional<qint64> timestamp) {
    TextMessage message;
    message.author = author;
    message.content = content;
    message.id = id;
    message.timestamp = timestamp;
    message.ttsVoice = 0;
    return message;
}

const RecordSchema<CardTextMessage>& CardTextMessage::schema() {
    using D = CardTextMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("content", &D::content, Required),
        field("options", &D::options),
        field("ttsVoice", &D::ttsVoice),
    };
    return s;
}

const RecordSchema<MarkdownMessage>& MarkdownMessage::schema() {
    using D = MarkdownMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("header", &D::header),
        field("text", &D::text),
        field("content", &D::content),
        field("footer", &D::footer),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<StreamTextMessage>& StreamTextMessage::schema() {
    using D = StreamTextMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("content", &D::content, Required),
        field("isStop", &D::isStop, Required),
        field("isStart", &D::isStart),
        field("parentId", &D::parentId),
        field("autoNext", &D::autoNext),
    };
    return s;
}

void StreamTextMessage::append(const QString& chunk) {
    // The Markdown fence first, so that no stray "markdown" is left of it.
    QString piece = chunk;
    piece.remove(QStringLiteral("```markdown"));
    piece.remove(QStringLiteral("```"));
    content += piece;
}

const RecordSchema<StreamReasonMessage>& StreamReasonMessage::schema() {
    using D = StreamReasonMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("content", &D::content, Required),
        field("isStop", &D::isStop, Required),
        field("parentId", &D::parentId),
    };
    return s;
}

const RecordSchema<StreamAsrMessage>& StreamAsrMessage::schema() {
    using D = StreamAsrMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("recentContent", &D::recentContent, Required),
        field("tempContent", &D::tempContent, Required),
        field("state", &D::state, Required),
        field("isStop", &D::isStop, Required),
    };
    return s;
}

void StreamAsrMessage::update(const QString& recent, const QString& temp, qint64 newState) {
    if (newState == 2) {
        finalText += recent;
        tempContent.clear();
    } else {
        tempContent = temp;
    }
}

const RecordSchema<TextSelectionMessage>& TextSelectionMessage::schema() {
    using D = TextSelectionMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),  mf::timestamp<D>(), mf::id<D>(),
        mf::sendObj<D>(), mf::type<D>(),      mf::chatId<D>(),
        mf::tplId<D>(),   mf::widgetId<D>(),  field("content", &D::content, Required),
    };
    return s;
}

const RecordSchema<EnteringMessage>& EnteringMessage::schema() {
    using D = EnteringMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),         mf::timestamp<D>(), mf::id<D>(),
        mf::sendObj<D>(),        mf::type<D>(),      mf::chatId<D>(),
        mf::tplId<D>(),          mf::widgetId<D>(),  field("robotId", &D::robotId, Required),
        field("text", &D::text),
    };
    return s;
}

EnteringMessage EnteringMessage::placeholder() {
    EnteringMessage message;
    message.author.id = -1;
    message.id = QStringLiteral("-1");
    message.robotId = -1;
    return message;
}

const RecordSchema<ProgressTextMessage>& ProgressTextMessage::schema() {
    using D = ProgressTextMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field<D>("chatId", &MessageBody::chatId, Required),
        field("msgId", &D::msgId, Required),
        field("status", &D::status, Required),
        field("content", &D::content, Required),
        field("progress", &D::progress, Required),
        field("seconds", &D::seconds, Required),
    };
    return s;
}

const RecordSchema<TextToSpeechMessage>& TextToSpeechMessage::schema() {
    using D = TextToSpeechMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field<D>("nodeId", &MessageBody::nodeId, Required),
        field("bytesContent", &D::bytesContent, Required),
        field("originalLength", &D::originalLength, Required),
        field("msgId", &D::msgId, Required),
    };
    return s;
}

}  // namespace qd::models
