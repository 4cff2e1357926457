#include "models/messages/status_messages.h"

#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

const RecordSchema<StatusChangeMessage>& StatusChangeMessage::schema() {
    using D = StatusChangeMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),  mf::timestamp<D>(), mf::id<D>(),
        mf::sendObj<D>(), mf::type<D>(),      field("status", &D::status),
    };
    return s;
}

AdvancedChatStatusMessage AdvancedChatStatusMessage::fromJson(const Json& json) {
    const JsonPath root;
    if (!json.is_object()) {
        root.failType("an object", json);
    }
    AdvancedChatStatusMessage status;
    const auto text = [&](const char* key, QString& out) {
        const auto it = json.find(key);
        if (it != json.end() && !it->is_null()) {
            JsonCodec<QString>::read(*it, out, JsonPath(root, key));
        }
    };
    text("statusType", status.statusType);
    text("message", status.message);
    const auto metadata = json.find("metadata");
    if (metadata != json.end() && !metadata->is_null()) {
        if (!metadata->is_object()) {
            JsonPath(root, "metadata").failType("an object", *metadata);
        }
        status.metadata = *metadata;
    }
    const auto session = json.find("sessionId");
    if (session != json.end() && !session->is_null() && !session->is_string()) {
        JsonPath(root, "sessionId").failType("a string", *session);
    }
    return status;
}

const RecordSchema<InquirySummaryMessage>& InquirySummaryMessage::schema() {
    using D = InquirySummaryMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),  mf::timestamp<D>(), mf::id<D>(),
        mf::sendObj<D>(), mf::type<D>(),      field("content", &D::content, Required),
    };
    return s;
}

const RecordSchema<SessionRecordMessage>& SessionRecordMessage::schema() {
    using D = SessionRecordMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("recordId", &D::recordId, Required),
        field("textId", &D::textId, Required),
        field("tableName", &D::tableName, Required),
        field("workflowType", &D::workflowType, Required),
        field("status", &D::status, Required),
    };
    return s;
}

const RecordSchema<DataflowEditMessage>& DataflowEditMessage::schema() {
    using D = DataflowEditMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),  mf::timestamp<D>(), mf::id<D>(),
        mf::sendObj<D>(), mf::type<D>(),      field("messages", &D::messages, Required),
    };
    return s;
}

const RecordSchema<DataflowRecordMessage>& DataflowRecordMessage::schema() {
    using D = DataflowRecordMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("tableName", &D::tableName, Required),
        field("systemPrompt", &D::systemPrompt),
        field("userPrompt", &D::userPrompt, Required),
        field("assistantPrompt", &D::assistantPrompt, Required),
    };
    return s;
}

const RecordSchema<ModelsMessage>& ModelsMessage::schema() {
    using D = ModelsMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("model", &D::model, Required),
        field("models", &D::models, Required),
    };
    return s;
}

const RecordSchema<GeneratePlanMessage>& GeneratePlanMessage::schema() {
    using D = GeneratePlanMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        field("suiteId", &D::suiteId, Required),
        field("sessionsCount", &D::sessionsCount, Required),
        field("partsCount", &D::partsCount, Required),
    };
    return s;
}

const RecordSchema<PipelineProcessMessage>& PipelineProcessMessage::schema() {
    using D = PipelineProcessMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::nodeId<D>(),
        field("success", &D::success, Required),
        field("fail", &D::fail, Required),
        field("total", &D::total, Required),
    };
    return s;
}

const RecordSchema<TableInfoMessage>& TableInfoMessage::schema() {
    using D = TableInfoMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::nodeId<D>({}),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("title", &D::title, Required),
        field("twinId", &D::twinId),
        field("parentId", &D::parentId),
        field("groupId", &D::groupId),
        field("taskId", &D::taskId),
        field("targetId", &D::targetId),
    };
    return s;
}

const RecordSchema<VectorLoaderData>& VectorLoaderData::schema() {
    using D = VectorLoaderData;
    static const RecordSchema<D> s{
        field("embeddingType", &D::embeddingType, Required),
        field("dataId", &D::dataId, Required),
        field("topN", &D::topN, Required),
        field("minScore", &D::minScore, Required),
    };
    return s;
}

const RecordSchema<VectorLoaderMessage>& VectorLoaderMessage::schema() {
    using D = VectorLoaderMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),  mf::timestamp<D>(), mf::id<D>(),
        mf::sendObj<D>(), mf::type<D>(),      mf::chatId<D>(),
        mf::tplId<D>(),   mf::widgetId<D>(),  field("info", &D::info, Required),
    };
    return s;
}

const RecordSchema<RecommendsMessage>& RecommendsMessage::schema() {
    using D = RecommendsMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        field("resources", &D::resources, Required),
    };
    return s;
}

}  // namespace qd::models
