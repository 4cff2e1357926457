#pragma once

#include "framework/core/observable.h"
#include "tessary/core/plugin/models/plugin.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/skills/skill_info.h"

#include <QList>

#include <optional>

namespace qd::tessary {

class ResourceRegistry;

// What the resource registry offers now (active skills, plug-ins and scenarios), as observable
// lists for the screens. Mirrors the attached registry on every change once it is preloaded; the
// lists are emptied when the registry is detached or reset, so a new login never shows the
// previous account's resources. UI thread only.
class ResourceRegistryStore {
public:
    ResourceRegistryStore() = default;
    ~ResourceRegistryStore();
    ResourceRegistryStore(const ResourceRegistryStore&) = delete;
    ResourceRegistryStore& operator=(const ResourceRegistryStore&) = delete;

    const framework::Observable<QList<SkillInfo>>& skills() const { return skills_; }
    const framework::Observable<QList<AgenticPlugin>>& plugins() const { return plugins_; }
    const framework::Observable<QList<AgenticScenario>>& scenarios() const { return scenarios_; }
    // False until the first mirror pass; never false again.
    const framework::Observable<bool>& isSynced() const { return isSynced_; }

    // The registry must outlive the attachment (detach before it goes). Attaching the attached one
    // again does nothing.
    void attachRegistry(ResourceRegistry& registry);
    void detachRegistry();
    bool isAttached() const { return registry_ != nullptr; }

    // The registry's answer when attached, else the mirrored list.
    QList<SkillInfo> activeSkills() const;

private:
    void syncFromRegistry();
    void clearLists();

    framework::Observable<QList<SkillInfo>> skills_;
    framework::Observable<QList<AgenticPlugin>> plugins_;
    framework::Observable<QList<AgenticScenario>> scenarios_;
    framework::Observable<bool> isSynced_{false};
    ResourceRegistry* registry_ = nullptr;
    std::optional<int> listener_;
};

}  // namespace qd::tessary
