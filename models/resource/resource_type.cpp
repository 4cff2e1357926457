#include "models/resource/resource_type.h"

#include <array>

namespace qd::models {

namespace {

constexpr std::array<QStringView, kResourceTypeCount> kNames{
    u"skill", u"plugin", u"agent", u"scenario", u"kb", u"workflow", u"memory", u"prompt", u"tool", u"hook",
};

}  // namespace

std::optional<ResourceType> resourceTypeFromString(QStringView text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) {
            return ResourceType(i);
        }
    }
    return std::nullopt;
}

QString resourceTypeName(ResourceType type) {
    return kNames.at(std::size_t(type)).toString();
}

}  // namespace qd::models
