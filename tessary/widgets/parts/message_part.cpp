#include "tessary/widgets/parts/message_part.h"

#include "tessary/core/scenario/models/json_coercion.h"

namespace qd::tessary {

using framework::Json;

namespace {

QString textAt(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? QString() : jsonAsString(*it).value_or(QString());
}

QDateTime timeAt(const Json& map, const char* key) {
    return QDateTime::fromString(textAt(map, key), Qt::ISODateWithMs);
}

}  // namespace

MessagePartPtr MessagePart::fromJson(const Json& value) {
    if (!value.is_object() || !value.contains("type") || !value["type"].is_string()) {
        return nullptr;
    }
    const QString type = framework::toQString(value["type"].get<std::string>());
    if (type == u"file") {
        return std::make_shared<FilePart>(FilePart::fromJson(value));
    }
    return std::make_shared<JsonPart>(type, value);
}

Json FilePart::toJson() const {
    Json json = Json::object();
    json["id"] = framework::toStdString(id);
    json["type"] = "file";
    json["messageId"] = framework::toStdString(messageId);
    json["createdAt"] = framework::toStdString(createdAt.toString(Qt::ISODateWithMs));
    json["updatedAt"] = updatedAt ? Json(framework::toStdString(updatedAt->toString(Qt::ISODateWithMs))) : Json();
    json["isSynthetic"] = isSynthetic;
    json["filename"] = framework::toStdString(filename);
    json["url"] = url ? Json(framework::toStdString(*url)) : Json();
    json["mime"] = framework::toStdString(mime);
    json["size"] = size ? Json(*size) : Json();
    if (metadataMap.is_object() && !metadataMap.empty()) {
        json["metadata"] = metadataMap;
    }
    return json;
}

FilePart FilePart::fromJson(const Json& value) {
    FilePart part;
    if (!value.is_object()) {
        return part;
    }
    part.id = textAt(value, "id");
    part.messageId = textAt(value, "messageId");
    part.createdAt = timeAt(value, "createdAt");
    if (const QDateTime updated = timeAt(value, "updatedAt"); updated.isValid()) {
        part.updatedAt = updated;
    }
    part.isSynthetic = value.contains("isSynthetic") && value["isSynthetic"].is_boolean() &&
                       value["isSynthetic"].get<bool>();
    if (value.contains("metadata") && value["metadata"].is_object()) {
        part.metadataMap = value["metadata"];
    }
    part.filename = textAt(value, "filename");
    if (const QString url = textAt(value, "url"); !url.isEmpty()) {
        part.url = url;
    }
    part.mime = textAt(value, "mime");
    if (value.contains("size") && value["size"].is_number()) {
        part.size = jsonAsInt(value["size"]);
    }
    return part;
}

std::optional<Json> JsonPart::metadata() const {
    if (json_.contains("metadata") && json_["metadata"].is_object()) {
        return json_["metadata"];
    }
    return std::nullopt;
}

}  // namespace qd::tessary
