#include "models/skill/skill_metadata_ref.h"

#include "framework/core/record_codecs.h"

namespace qd::models {

framework::Json SkillMetadataRef::toJson() const {
    framework::Json json = framework::Json::object();
    json["type"] = type;
    json["ids"] = framework::JsonCodec<QList<qint64>>::write(ids);
    return json;
}

}  // namespace qd::models
