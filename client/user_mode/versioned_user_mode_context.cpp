#include "client/user_mode/versioned_user_mode_context.h"

#include "framework/core/errors.h"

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
    const framework::Json json = framework::Json::parse(payloadJson->toStdString(), nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        return framework::fromJson<models::UserSubject>(json);
    } catch (const framework::JsonError&) {
        return std::nullopt;
    }
}

}  // namespace qd::client
