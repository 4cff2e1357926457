#pragma once

#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/navigation/studio_resource.h"
#include "models/messages/message_body.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <tuple>

// State and hand-over messages: table and session status, dataflow dialogs, models, plans,
// pipeline progress, the bound table and recommended resources.
namespace qd::models {

class StatusChangeMessage : public Message<StatusChangeMessage, 552> {
public:
    qint64 status = 1;

    static const framework::RecordSchema<StatusChangeMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, status); }
};

// A status event of an advanced chat session (read only).
struct AdvancedChatStatusMessage {
    QString statusType;
    QString message;
    framework::Json metadata = framework::Json::object();

    // "sessionId" must be a string or absent. Throws JsonError.
    static AdvancedChatStatusMessage fromJson(const framework::Json& json);
};

class InquirySummaryMessage : public Message<InquirySummaryMessage, 510> {
public:
    QString content;

    static const framework::RecordSchema<InquirySummaryMessage>& schema();
};

class SessionRecordMessage : public Message<SessionRecordMessage, 509> {
public:
    qint64 recordId = 0;
    qint64 textId = 0;
    QString tableName;
    qint64 workflowType = 0;
    qint64 status = 0;

    static const framework::RecordSchema<SessionRecordMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, recordId, textId, tableName, status);
    }
};

class DataflowEditMessage : public Message<DataflowEditMessage, 516> {
public:
    QList<framework::PromptItemData> messages;

    static const framework::RecordSchema<DataflowEditMessage>& schema();
};

class DataflowRecordMessage : public Message<DataflowRecordMessage, 514> {
public:
    QString tableName;
    std::optional<QString> systemPrompt;
    QString userPrompt;
    QString assistantPrompt;

    static const framework::RecordSchema<DataflowRecordMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, tableName, systemPrompt, userPrompt,
                               assistantPrompt, type);
    }
};

class ModelsMessage : public Message<ModelsMessage, 220> {
public:
    QString model;
    QList<QString> models;

    static const framework::RecordSchema<ModelsMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, model, models, type); }
};

class GeneratePlanMessage : public Message<GeneratePlanMessage, 314> {
public:
    qint64 suiteId = 0;
    qint64 sessionsCount = 0;
    qint64 partsCount = 0;

    static const framework::RecordSchema<GeneratePlanMessage>& schema();
    auto props() const { return std::make_tuple(suiteId, sessionsCount, partsCount); }
};

// Progress of a comparison pipeline; "nodeId" is its own, required key.
class PipelineProcessMessage : public Message<PipelineProcessMessage, 406> {
public:
    qint64 success = 0;
    qint64 fail = 0;
    qint64 total = 0;

    static const framework::RecordSchema<PipelineProcessMessage>& schema();
    auto props() const { return std::make_tuple(nodeId, success, fail, total); }
    bool finished() const { return success + fail == total; }
};

// The table a conversation is bound to.
class TableInfoMessage : public Message<TableInfoMessage, 123> {
public:
    QString title;
    qint64 twinId = -1;
    qint64 parentId = -1;
    qint64 groupId = -1;
    qint64 taskId = -1;
    qint64 targetId = -1;

    static const framework::RecordSchema<TableInfoMessage>& schema();
    auto props() const { return std::make_tuple(chatId, title); }
};

// The vector-search settings of a conversation.
struct VectorLoaderData {
    qint64 embeddingType = 0;
    qint64 dataId = 0;
    qint64 topN = 0;
    double minScore = 0.0;  // lowest cosine similarity of a hit

    static const framework::RecordSchema<VectorLoaderData>& schema();
    friend bool operator==(const VectorLoaderData&, const VectorLoaderData&) = default;
};

class VectorLoaderMessage : public Message<VectorLoaderMessage, 0> {
public:
    VectorLoaderData info;

    static const framework::RecordSchema<VectorLoaderMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, info); }
};

class RecommendsMessage : public Message<RecommendsMessage, 543> {
public:
    QList<framework::StudioResource> resources;

    static const framework::RecordSchema<RecommendsMessage>& schema();
};

}  // namespace qd::models
