#include "framework/models/navigation/studio_resource.h"

namespace qd::framework {

const RecordSchema<StudioResource>& StudioResource::schema() {
    static const RecordSchema<StudioResource> s{
        field("id", &StudioResource::id, Required),
        field("agentId", &StudioResource::agentId, Required),
        field("jsonId", &StudioResource::jsonId, Required),
        field("flowType", &StudioResource::flowType, Required),
        field("contentType", &StudioResource::contentType, Required),
        field("modeType", &StudioResource::modeType),
        field("text", &StudioResource::text, Required),
        field("intro", &StudioResource::intro, Required),
        field("img", &StudioResource::img, Required),
        field("status", &StudioResource::status, Required),
        field("stars", &StudioResource::stars),
        field("minutes", &StudioResource::minutes, Required),
        field("createTime", &StudioResource::createTime, Required),
        field("updateTime", &StudioResource::updateTime, Required),
    };
    return s;
}

}  // namespace qd::framework
