#pragma once

#include "framework/models/navigation/option_item.h"
#include "models/messages/message_body.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

// Text into the conversation: plain and card text, Markdown, the three streamed kinds, notices,
// progress lines and synthesized speech.
namespace qd::models {

class TextMessage : public Message<TextMessage, 100> {
public:
    QString content;
    std::optional<qint64> ttsVoice;

    static const framework::RecordSchema<TextMessage>& schema();
    // The user's text from finished speech recognition: ttsVoice 0.
    static TextMessage fromPartial(const MessageUser& author, const QString& content, const QString& id,
                                   std::optional<qint64> timestamp = std::nullopt);
};

// The history's text card (code 400 through the history factory).
class CardTextMessage : public Message<CardTextMessage, 100> {
public:
    QString content;
    std::optional<QList<framework::OptionItem>> options;
    std::optional<qint64> ttsVoice;  // none, 0 and below: silent

    static const framework::RecordSchema<CardTextMessage>& schema();
};

class MarkdownMessage : public Message<MarkdownMessage, 130> {
public:
    std::optional<QString> header;
    std::optional<QString> text;
    std::optional<QString> content;
    std::optional<QString> footer;
    QList<framework::OptionItem> options;

    static const framework::RecordSchema<MarkdownMessage>& schema();
    auto props() const { return std::make_tuple(header, text, content, footer, framework::toJson(options)); }
};

// One chunk of a streamed answer; chunks of one answer share the id.
class StreamTextMessage : public Message<StreamTextMessage, 132> {
public:
    QString content;
    bool isStop = false;
    bool isStart = false;
    qint64 parentId = -1;
    bool autoNext = false;

    static const framework::RecordSchema<StreamTextMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, parentId, sendObj, content, isStop, isStart, chatId,
                               autoNext);
    }
    // Appends a chunk without its Markdown fences.
    void append(const QString& chunk);
    bool isNotEmpty() const { return !content.isEmpty(); }
};

class StreamReasonMessage : public Message<StreamReasonMessage, 146> {
public:
    QString content;
    bool isStop = false;
    qint64 parentId = -1;
    bool expanded = true;  // view state, not in the JSON

    static const framework::RecordSchema<StreamReasonMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, parentId, chatId, sendObj, content, isStop);
    }
    void append(const QString& chunk) { content += chunk; }
};

// One update of live speech recognition; the first record of a run folds the later ones.
class StreamAsrMessage : public Message<StreamAsrMessage, 137> {
public:
    QString recentContent;
    QString tempContent;
    qint64 state = 0;  // 2: a final result
    bool isStop = false;
    QString finalText;  // not in the JSON

    static const framework::RecordSchema<StreamAsrMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, chatId, sendObj, tempContent, state, isStop);
    }
    void update(const QString& recent, const QString& temp, qint64 newState);
    QString content() const { return finalText + tempContent; }
};

class TextSelectionMessage : public Message<TextSelectionMessage, 507> {
public:
    QString content;

    static const framework::RecordSchema<TextSelectionMessage>& schema();
};

// The notice that a robot joined the conversation.
class EnteringMessage : public Message<EnteringMessage, 103> {
public:
    qint64 robotId = 0;
    std::optional<QString> text;

    static const framework::RecordSchema<EnteringMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, robotId, text); }
    // The record that seeds message lists: author id -1, id "-1", robotId -1.
    static EnteringMessage placeholder();
};

// A progress line of a long server task; "chatId" is its own, required key.
class ProgressTextMessage : public Message<ProgressTextMessage, 136> {
public:
    qint64 msgId = 0;
    qint64 status = 0;
    QString content;
    qint64 progress = 0;
    qint64 seconds = 0;

    static const framework::RecordSchema<ProgressTextMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, chatId, msgId, status, content, progress,
                               seconds, type);
    }
};

// Synthesized speech of a flow node; "nodeId" is its own, required key.
class TextToSpeechMessage : public Message<TextToSpeechMessage, 504> {
public:
    QString bytesContent;  // Base64 audio
    qint64 originalLength = 0;
    QString msgId;

    static const framework::RecordSchema<TextToSpeechMessage>& schema();
    auto props() const { return std::make_tuple(nodeId, bytesContent, originalLength, msgId); }
};

}  // namespace qd::models
