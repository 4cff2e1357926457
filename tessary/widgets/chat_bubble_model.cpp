#include "tessary/widgets/chat_bubble_model.h"

#include "framework/core/errors.h"
#include "tessary/core/output/output_envelope_parser.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <algorithm>
#include <cmath>

namespace qd::tessary::chat_bubble {

using framework::Json;

namespace {

const Json* member(const Json& map, const char* key) {
    if (!map.is_object()) {
        return nullptr;
    }
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

const Json* mapMember(const Json& map, const char* key) {
    const Json* value = member(map, key);
    return value && value->is_object() ? value : nullptr;
}

// A value by its text form; none when absent or null.
std::optional<QString> textMember(const Json& map, const char* key) {
    const Json* value = member(map, key);
    return value ? jsonAsString(*value) : std::nullopt;
}

std::optional<QString> firstText(const Json& map, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (auto text = textMember(map, key)) {
            return text;
        }
    }
    return std::nullopt;
}

QStringList textsOf(const Json& map, std::initializer_list<const char*> keys) {
    QStringList texts;
    for (const char* key : keys) {
        const Json* list = member(map, key);
        if (list && list->is_array()) {
            for (const Json& entry : *list) {
                texts.append(jsonAsString(entry).value_or(QStringLiteral("null")));
            }
        }
    }
    return texts;
}

const Json* structuredOutputOf(const ChatMessage& message) {
    return message.metadata ? mapMember(*message.metadata, "structuredOutput") : nullptr;
}

}  // namespace

QString displayContentForUserMessage(const ChatMessage& message) {
    if (message.role == u"user" && message.metadata) {
        if (const Json* input = mapMember(*message.metadata, "careKivoInput")) {
            const QString text = textMember(*input, "displayContent").value_or(QString()).trimmed();
            if (!text.isEmpty()) {
                return text;
            }
        }
        const QString text = textMember(*message.metadata, "displayContent").value_or(QString()).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    return message.content.trimmed();
}

QList<Json> extractAttachmentMetadata(const std::optional<Json>& metadata) {
    QList<Json> records;
    if (!metadata) {
        return records;
    }
    const Json* list = nullptr;
    if (const Json* input = mapMember(*metadata, "careKivoInput")) {
        const Json* nested = member(*input, "attachments");
        list = nested && nested->is_array() ? nested : nullptr;
    }
    if (!list) {
        const Json* top = member(*metadata, "attachments");
        list = top && top->is_array() ? top : nullptr;
    }
    if (list) {
        for (const Json& entry : *list) {
            if (entry.is_object()) {
                records.append(entry);
            }
        }
    }
    return records;
}

FilePart filePartFromAttachmentMetadata(const ChatMessage& message, const Json& record,
                                        const LocalPathAccess& access) {
    const auto nameHint = firstText(record, {"name", "filename"});
    const auto model =
        AttachmentViewModel::fromMetadata(record, textMember(record, "mimeType"), textMember(record, "url"), nameHint,
                                          access);
    const QString created = textMember(record, "createdAt").value_or(QString());
    const QDateTime parsed = QDateTime::fromString(created, Qt::ISODateWithMs);
    const QString fallbackId = firstText(record, {"id", "localPath", "sourcePath"}).value_or(message.id);
    const Json* size = member(record, "size");
    const std::optional<qint64> bytes = size && size->is_number() ? jsonAsInt(*size) : std::nullopt;
    return model.toFilePart(parsed.isValid() ? parsed : message.timestamp, fallbackId, message.id, bytes);
}

QList<MessagePartPtr> resolveRenderableParts(const ChatMessage& message, const LocalPathAccess& access) {
    QList<MessagePartPtr> parts;
    if (message.parts && !message.parts->isEmpty()) {
        for (const Json& stored : *message.parts) {
            MessagePartPtr part = MessagePart::fromJson(stored);
            parts.append(part ? part : std::make_shared<JsonPart>(QString(), stored));
        }
        return parts;
    }
    for (const Json& record : extractAttachmentMetadata(message.metadata)) {
        parts.append(std::make_shared<FilePart>(filePartFromAttachmentMetadata(message, record, access)));
    }
    return parts;
}

QString estimateReasoningTime(const QString& reasoning) {
    const qint64 seconds = std::clamp<qint64>(std::llround(double(reasoning.size()) / 150.0), 1, 9999);
    if (seconds < 60) {
        return QString::number(seconds) + u's';
    }
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}

bool structuredOutputHidesRawText(const ChatMessage& message) {
    const Json* output = structuredOutputOf(message);
    const QString policy = output ? textMember(*output, "renderPolicy").value_or(QString()) : QString();
    return policy == u"hideRawJson" || policy == u"hide_raw_json";
}

std::optional<OutputEnvelope> structuredOutputEnvelope(const ChatMessage& message) {
    const Json* output = structuredOutputOf(message);
    if (!output || textMember(*output, "status") != u"completed") {
        return std::nullopt;
    }
    const Json* parsedFlag = member(*output, "envelopeParsedSuccessfully");
    if (parsedFlag && parsedFlag->is_boolean() && !parsedFlag->get<bool>()) {
        return std::nullopt;
    }
    const Json* source = mapMember(*output, "envelope");
    if (!source) {
        source = mapMember(*output, "parsedData");
    }
    if (!source) {
        return std::nullopt;
    }
    OutputEnvelopeParseResult result = OutputEnvelopeParser::parse(*source);
    if (!result.envelopeParsedSuccessfully || !result.envelope) {
        return std::nullopt;
    }
    return std::move(result.envelope);
}

QString blockLookupName(const OutputBlock& block) {
    if (block.type == OutputBlockType::unknown && block.rawType) {
        return *block.rawType;
    }
    return outputBlockTypeName(block.type);
}

std::optional<ScenarioUiRenderContext> scenarioUiContext(const ChatMessage& message) {
    if (!message.metadata) {
        return std::nullopt;
    }
    const Json* output = structuredOutputOf(message);
    const Json empty = Json::object();
    const Json& result = output ? *output : empty;
    const Json* uiSource = mapMember(*message.metadata, "scenarioUi");
    if (!uiSource) {
        uiSource = mapMember(result, "scenarioUi");
    }
    if (!uiSource) {
        uiSource = mapMember(result, "ui");
    }
    const QString status = textMember(result, "status").value_or(QString());
    const bool resultApplies =
        output && !output->empty() && (status == u"completed" || status == u"validation_failed");
    // A document whose flags have the wrong type cannot be read: it counts as absent.
    std::optional<ScenarioUiDocument> document;
    std::optional<ScenarioUiSpec> documentSpec;
    if (uiSource) {
        try {
            document = ScenarioUiDocument::fromJson(*uiSource);
            documentSpec = document->previewSpec();
        } catch (const framework::Error&) {
            document.reset();
            uiSource = nullptr;
        }
    }
    if (!uiSource && !resultApplies) {
        return std::nullopt;
    }
    ScenarioUiRenderContext context;
    const bool failed = status == u"validation_failed";
    AgenticScenario& scenario = context.scenario;
    scenario.scenarioId = textMember(result, "scenarioId").value_or(message.id);
    scenario.scenarioName = textMember(result, "scenarioName").value_or(scenario.scenarioId);
    scenario.version = textMember(result, "scenarioVersion").value_or(QStringLiteral("0.0.0"));
    scenario.location = QStringLiteral("message://") + message.id;
    if (uiSource) {
        scenario.ui = *uiSource;
        context.document = std::move(document);
        context.spec = std::move(*documentSpec);
    } else {
        ScenarioUiSpec& spec = context.spec;
        spec.kind = ScenarioUiKind::panel;
        spec.renderer = QStringLiteral("builtin.business_artifact_panel");
        spec.title = firstText(result, {"eventName", "schemaId"}).value_or(scenario.scenarioName);
        spec.subtitle = failed ? QStringLiteral("结构化结果校验失败") : QStringLiteral("结构化业务产物");
        spec.description = failed ? QStringLiteral("模型返回的数据不符合当前约束，建议重试。")
                                  : QStringLiteral("结构化输出已沉淀为业务产物。");
        spec.showRawJson = true;
    }
    context.message = message;
    context.structuredOutput = result;
    for (const char* key : {"parsedData", "data", "parsedResult"}) {
        if (const Json* value = member(result, key); value && !value->is_null()) {
            context.data = *value;
            break;
        }
    }
    context.content = message.content;
    context.rawText = textMember(result, "rawText").value_or(message.content.trimmed());
    context.errors = textsOf(result, {"errors", "validationErrors"});
    context.warnings = textsOf(result, {"warnings", "parseWarnings"});
    context.validationFailed = failed;
    context.renderPolicy = textMember(result, "renderPolicy").value_or(QString());
    context.previewMode = firstText(result, {"previewMode", "previewModeName", "uiPreviewMode"}).value_or(QString());
    return context;
}

QString toolMessageText(const QString& content) {
    const QString text = content.trimmed();
    return text.size() > 200 ? text.left(200) + QStringLiteral("...") : text;
}

}  // namespace qd::tessary::chat_bubble
