#include "tessary/core/output/output_envelope_parser.h"

#include "tessary/core/output/output_json_text.h"
#include "tessary/core/scenario/models/json_coercion.h"

namespace qd::tessary {

namespace {

QStringList envelopeTextList(const Json& value) {
    QStringList out;
    if (value.is_array()) {
        out.reserve(qsizetype(value.size()));
        for (const Json& item : value) {
            out.append(outputValueText(item));
        }
    }
    return out;
}

bool isList(const Json* value) {
    return value && value->is_array();
}

bool isText(const Json* value) {
    return value && value->is_string();
}

// The shape checks of a known block type, in the order they are reported.
void checkBlock(OutputBlockType type, const Json& object, const QString& path, QStringList& errors) {
    const auto fail = [&](const char* what) { errors.append(path + QLatin1String(what)); };
    switch (type) {
        case OutputBlockType::markdown:
        case OutputBlockType::text:
        case OutputBlockType::mermaid:
            if (!isText(jsonMember(object, "content"))) {
                fail(".content must be a string.");
            }
            break;
        case OutputBlockType::tag:
            if (!isList(jsonMember(object, "items"))) {
                fail(".items must be an array.");
            }
            break;
        case OutputBlockType::table: {
            if (!isList(jsonMember(object, "columns"))) {
                fail(".columns must be an array.");
            }
            const Json* rows = jsonMember(object, "rows");
            if (!isList(rows)) {
                fail(".rows must be an array.");
            } else {
                for (const Json& row : *rows) {
                    if (!row.is_object()) {
                        fail(".rows must contain only objects.");
                        break;
                    }
                }
            }
            break;
        }
        case OutputBlockType::field: {
            const std::optional<QString> key = outputMemberText(object, "key");
            if (!key || key->trimmed().isEmpty()) {
                fail(".key must be a non-empty string.");
            }
            if (!jsonMember(object, "value")) {
                fail(".value is required.");
            }
            break;
        }
        case OutputBlockType::citation: {
            if (!isText(jsonMember(object, "content"))) {
                fail(".content must be a string.");
            }
            const Json* refs = jsonMember(object, "sourceRefs");
            if (refs && !refs->is_null() && !refs->is_array()) {
                fail(".sourceRefs must be an array.");
            }
            break;
        }
        case OutputBlockType::unknown:
            break;
    }
}

bool isLegacyDocument(const Json& m) {
    const Json* blocks = jsonMember(m, "blocks");
    if (blocks && !blocks->is_null()) {
        return false;
    }
    return outputMemberText(m, "stage") == QLatin1String("documents") && isList(jsonMember(m, "sections")) &&
           jsonMember(m, "importability") != nullptr;
}

}  // namespace

OutputEnvelopeParseResult OutputEnvelopeParser::parse(Json value) {
    OutputEnvelopeParseResult result;
    if (!value.is_object()) {
        result.errors.append(QStringLiteral("Output envelope must be a JSON object."));
        return result;
    }
    if (isLegacyDocument(value)) {
        result.envelopeParsedSuccessfully = true;
        result.legacyDocument = std::move(value);
        result.blockParseWarnings.append(
            QStringLiteral("Document-specific output retained without converting to blocks."));
        return result;
    }
    Json* blocks = nullptr;
    Json* structuredData = nullptr;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() == "blocks") {
            blocks = &it.value();
        } else if (it.key() == "structuredData") {
            structuredData = &it.value();
        }
    }
    if (!blocks || !blocks->is_array()) {
        result.errors.append(QStringLiteral("Output envelope must contain a blocks array."));
        return result;
    }

    OutputEnvelope envelope;
    envelope.blocks.reserve(qsizetype(blocks->size()));
    for (std::size_t i = 0; i < blocks->size(); ++i) {
        const Json& element = (*blocks)[i];
        const QString path = QStringLiteral("blocks[%1]").arg(i);
        if (!element.is_object()) {
            result.errors.append(path + QStringLiteral(" must be an object."));
            continue;
        }
        OutputBlock block = OutputBlock::fromJson(element);
        if (block.type == OutputBlockType::unknown) {
            result.blockParseWarnings.append(
                QStringLiteral("%1 has unknown type \"%2\"; using fallback rendering.")
                    .arg(path, block.rawType.value_or(QString())));
        } else {
            checkBlock(block.type, element, path, result.errors);
        }
        envelope.blocks.append(std::move(block));
    }

    envelope.schemaVersion = outputMemberText(value, "schemaVersion").value_or(QStringLiteral("1.0"));
    envelope.outputId = outputMemberText(value, "outputId");
    envelope.runId = outputMemberText(value, "runId");
    envelope.stage = outputMemberText(value, "stage");
    envelope.agentId = outputMemberText(value, "agentId");
    envelope.status = outputMemberText(value, "status");
    if (structuredData && structuredData->is_object()) {
        envelope.structuredData = std::move(*structuredData);
    }
    envelope.sourceRefs = envelopeTextList(jsonValueAt(value, "sourceRefs"));
    envelope.warnings = envelopeTextList(jsonValueAt(value, "warnings"));
    envelope.rawText = outputMemberText(value, "rawText");

    result.envelopeParsedSuccessfully = result.errors.isEmpty();
    result.envelope = std::move(envelope);
    return result;
}

}  // namespace qd::tessary
