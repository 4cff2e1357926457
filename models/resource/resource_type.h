#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace qd::models {

// The kinds of registrable agent resources, in their fixed order. Each value's name is the text
// used in URNs and unversioned keys.
enum class ResourceType { skill, plugin, agent, scenario, kb, workflow, memory, prompt, tool, hook };

inline constexpr int kResourceTypeCount = 10;

// The kind whose name equals `text` exactly (case matters, no trimming).
std::optional<ResourceType> resourceTypeFromString(QStringView text);
QString resourceTypeName(ResourceType type);

}  // namespace qd::models
