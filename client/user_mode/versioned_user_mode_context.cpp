#include "client/user_mode/versioned_user_mode_context.h"

namespace qd::client {

using framework::field;

const framework::RecordSchema<VersionedUserModeContext>& VersionedUserModeContext::schema() {
    static const framework::RecordSchema<VersionedUserModeContext> s{
        field("versionCode", &VersionedUserModeContext::versionCode),
        field("modeName", &VersionedUserModeContext::modeName),
        field("isActive", &VersionedUserModeContext::isActive),
        field("payloadJson", &VersionedUserModeContext::payloadJson),
        field("entryRoute", &VersionedUserModeContext::entryRoute),
        field("updatedAt", &VersionedUserModeContext::updatedAt),
    };
    return s;
}

std::optional<models::UserSubject> VersionedUserModeContext::toUserSubject() const {
    if (!hasPayload()) {
        return std::nullopt;
    }
    return models::UserSubject::fromJsonText(*payloadJson);
}

}  // namespace qd::client
