#include "tessary/core/output/output_envelope.h"

#include "tessary/core/output/output_json_text.h"

#include <array>

namespace qd::tessary {

namespace {

constexpr std::array<const char*, 8> kBlockTypeNames = {"markdown", "text",  "tag",      "table",
                                                        "mermaid",  "field", "citation", "unknown"};
constexpr std::array<OutputBlockType, 8> kBlockTypes = {
    OutputBlockType::markdown, OutputBlockType::text,  OutputBlockType::tag,      OutputBlockType::table,
    OutputBlockType::mermaid,  OutputBlockType::field, OutputBlockType::citation, OutputBlockType::unknown};

OutputBlockType blockTypeOf(const std::optional<QString>& text) {
    if (!text) {
        return OutputBlockType::unknown;
    }
    // "unknown" itself is not a name a block can claim.
    for (std::size_t i = 0; i + 1 < kBlockTypes.size(); ++i) {
        if (text->compare(QLatin1String(kBlockTypeNames[i]), Qt::CaseInsensitive) == 0) {
            return kBlockTypes[i];
        }
    }
    return OutputBlockType::unknown;
}

// Block lists take texts as they are and name objects by their "uri" or "label".
QStringList blockTextList(const Json& value) {
    QStringList out;
    if (!value.is_array()) {
        return out;
    }
    out.reserve(qsizetype(value.size()));
    for (const Json& item : value) {
        if (item.is_object()) {
            if (auto uri = outputMemberText(item, "uri")) {
                out.append(*uri);
                continue;
            }
            if (auto label = outputMemberText(item, "label")) {
                out.append(*label);
                continue;
            }
        }
        out.append(outputValueText(item));
    }
    return out;
}

void writeText(Json& json, const char* key, const std::optional<QString>& value) {
    if (value) {
        json[key] = value->toStdString();
    }
}

void writeTexts(Json& json, const char* key, const QStringList& values) {
    Json list = Json::array();
    for (const QString& v : values) {
        list.push_back(v.toStdString());
    }
    json[key] = std::move(list);
}

}  // namespace

QString outputBlockTypeName(OutputBlockType type) {
    for (std::size_t i = 0; i < kBlockTypes.size(); ++i) {
        if (kBlockTypes[i] == type) {
            return QLatin1String(kBlockTypeNames[i]);
        }
    }
    return QStringLiteral("unknown");
}

OutputBlock OutputBlock::fromJson(const Json& object) {
    OutputBlock block;
    const std::optional<QString> typeText = outputMemberText(object, "type");
    block.type = blockTypeOf(typeText);
    if (block.type == OutputBlockType::unknown) {
        block.rawType = typeText;
        block.rawJson = object;
    }
    block.content = outputMemberText(object, "content");
    block.label = outputMemberText(object, "label");
    block.severity = outputMemberText(object, "severity");
    block.key = outputMemberText(object, "key");
    if (!object.is_object()) {
        return block;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "items") {
            block.items = blockTextList(v);
        } else if (k == "columns") {
            block.columns = blockTextList(v);
        } else if (k == "sourceRefs") {
            block.sourceRefs = blockTextList(v);
        } else if (k == "rows" && v.is_array()) {
            for (const Json& row : v) {
                if (row.is_object()) {
                    block.rows.append(row);
                }
            }
        } else if (k == "value") {
            block.value = v;
        } else if (k == "editable") {
            block.editable = v.is_boolean() && v.get<bool>();
        }
    }
    return block;
}

Json OutputBlock::toJson() const {
    Json json = Json::object();
    json["type"] = (rawType ? *rawType : outputBlockTypeName(type)).toStdString();
    writeText(json, "content", content);
    writeText(json, "label", label);
    writeText(json, "severity", severity);
    if (!items.isEmpty()) {
        writeTexts(json, "items", items);
    }
    if (!columns.isEmpty()) {
        writeTexts(json, "columns", columns);
    }
    if (!rows.isEmpty()) {
        Json list = Json::array();
        for (const Json& row : rows) {
            list.push_back(row);
        }
        json["rows"] = std::move(list);
    }
    writeText(json, "key", key);
    if (!value.is_null()) {
        json["value"] = value;
    }
    if (editable) {
        json["editable"] = true;
    }
    if (!sourceRefs.isEmpty()) {
        writeTexts(json, "sourceRefs", sourceRefs);
    }
    if (type == OutputBlockType::unknown && rawJson && rawJson->is_object()) {
        for (auto it = rawJson->begin(); it != rawJson->end(); ++it) {
            json[it.key()] = it.value();
        }
    }
    return json;
}

Json OutputEnvelope::toJson() const {
    Json json = Json::object();
    json["schemaVersion"] = schemaVersion.toStdString();
    writeText(json, "outputId", outputId);
    writeText(json, "runId", runId);
    writeText(json, "stage", stage);
    writeText(json, "agentId", agentId);
    writeText(json, "status", status);
    Json list = Json::array();
    for (const OutputBlock& block : blocks) {
        list.push_back(block.toJson());
    }
    json["blocks"] = std::move(list);
    json["structuredData"] = structuredData;
    writeTexts(json, "sourceRefs", sourceRefs);
    writeTexts(json, "warnings", warnings);
    writeText(json, "rawText", rawText);
    return json;
}

}  // namespace qd::tessary
