#pragma once

#include "framework/core/observable.h"
#include "tessary/core/registry/namespaced_resources.h"
#include "tessary/core/skills/skill_info.h"
#include "tessary/widgets/debug/debug_skill_scope.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qd::tessary {

class ResourceRegistry;
class ResourceRegistryStore;

// The purple of skills: accent, dark text, light background.
namespace skill_colours {
QColor accent();
QColor dark();
QColor light();
}  // namespace skill_colours

// The badge text of a source type: "⚡系统", "🤖沉淀", "✍️草稿", "👤账号".
QString skillSourceBadgeText(SkillSourceType type);

// One skill: its name, description, where it came from, how often it was called, and a test
// button that opens the skill test panel for it.
class SkillInfoCard : public QWidget {
    Q_OBJECT

public:
    SkillInfoCard(const SkillInfo& skill, int callCount, std::optional<SkillSourceType> sourceType,
                  QWidget* parent = nullptr);
    const SkillInfo& skill() const { return skill_; }

private:
    SkillInfo skill_;
};

// "已注册技能": one card per skill of the registry store's list, with the source the preloaded
// registry gives for its name; "暂无技能" without any. Follows the store.
class SkillAvailablePanel : public QWidget {
    Q_OBJECT

public:
    SkillAvailablePanel(const ResourceRegistryStore& store, const ResourceRegistry* registry, QWidget* parent = nullptr);

    // Skill name to source type, the first namespace of the inventory that has the name winning;
    // empty while the registry is absent or not loaded.
    static QHash<QString, SkillSourceType> buildSourceTypeMap(const ResourceRegistry* registry);

private:
    void rebuild();

    const ResourceRegistryStore& store_;
    const ResourceRegistry* registry_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    framework::Subscription subscription_;
};

// A history icon and "调用历史暂不可用".
class SkillCallHistoryPanel : public QWidget {
    Q_OBJECT

public:
    explicit SkillCallHistoryPanel(QWidget* parent = nullptr);
};

// The namespaces of a registry inventory and their skills, in inventory order.
using SkillInventory = QList<QPair<QString, QList<TaggedSkillInfo>>>;

// The namespace keys the scope lists: all; the system namespace of the active language; or the
// active assistant workspace's (none without one). In the order system, account, the rest, each
// class by key.
QStringList filterNamespaceKeys(const SkillInventory& inventory, DebugSkillScope scope, const QString& language,
                                const std::optional<QString>& activeKivo);
// "已注册技能", "系统技能" or "Kivo 技能".
QString namespaceSkillsTitle(DebugSkillScope scope);

// The inspector's skill tab over a loaded registry: one collapsible group per namespace of the
// scope. Rebuilds when the registry changes.
class NamespaceSkillsPanel : public QWidget {
    Q_OBJECT

public:
    NamespaceSkillsPanel(ResourceRegistry& registry, DebugSkillScope scope, QWidget* parent = nullptr);
    // The same view over a given inventory (no registry to follow).
    NamespaceSkillsPanel(SkillInventory inventory, DebugSkillScope scope, QString language,
                         std::optional<QString> activeKivo, QWidget* parent = nullptr);
    ~NamespaceSkillsPanel() override;

    int skillCount() const { return count_; }
    QStringList shownKeys() const { return keys_; }

private:
    void rebuild();
    void showInventory(const SkillInventory& inventory, const QString& language, const std::optional<QString>& activeKivo);

    ResourceRegistry* registry_ = nullptr;
    DebugSkillScope scope_;
    std::optional<int> listener_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    int count_ = 0;
    QStringList keys_;
};

// The inventory of a registry as namespaces and their skills.
SkillInventory skillInventoryOf(const ResourceRegistry& registry);

}  // namespace qd::tessary
