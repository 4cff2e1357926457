#include "models/resource/resource_metadata.h"

#include "framework/core/record_codecs.h"

namespace qd::models {

framework::Json ResourceMetadata::toJson() const {
    framework::Json json = framework::Json::object();
    auto text = [&json](const char* key, const std::optional<QString>& value) {
        if (value) {
            json[key] = framework::toStdString(*value);
        }
    };
    text("displayName", displayName);
    text("description", description);
    text("icon", icon);
    text("category", category);
    if (!tags.isEmpty()) {
        json["tags"] = framework::JsonCodec<QStringList>::write(tags);
    }
    if (extra && !extra->empty()) {
        json["extra"] = *extra;
    }
    return json;
}

}  // namespace qd::models
