#include "tessary/core/tool/tool_registry.h"

#include "tessary/core/logging.h"
#include "tessary/core/tool/tool_definition.h"

namespace qd::tessary {

void ToolRegistry::registerTool(std::shared_ptr<ToolDefinition> tool) {
    const QString id = tool->id();
    for (auto& existing : tools_) {
        if (existing->id() == id) {
            qCWarning(lcTessary).noquote() << "Tool already registered: " + id + ", replacing";
            existing = std::move(tool);
            qCDebug(lcTessary).noquote() << "✅ Registered tool: " + id;
            return;
        }
    }
    tools_.push_back(std::move(tool));
    qCDebug(lcTessary).noquote() << "✅ Registered tool: " + id;
}

bool ToolRegistry::unregisterTool(const QString& id) {
    for (auto it = tools_.begin(); it != tools_.end(); ++it) {
        if ((*it)->id() == id) {
            tools_.erase(it);
            qCDebug(lcTessary).noquote() << "🗑️ Unregistered tool: " + id;
            return true;
        }
    }
    return false;
}

void ToolRegistry::clear() {
    const int count = this->count();
    tools_.clear();
    qCDebug(lcTessary).noquote() << QStringLiteral("🗑️ Cleared %1 tools").arg(count);
}

std::shared_ptr<ToolDefinition> ToolRegistry::getTool(const QString& id) const {
    for (const auto& tool : tools_) {
        if (tool->id() == id) {
            return tool;
        }
    }
    return nullptr;
}

QStringList ToolRegistry::ids() const {
    QStringList ids;
    for (const auto& tool : tools_) {
        ids.append(tool->id());
    }
    return ids;
}

}  // namespace qd::tessary
