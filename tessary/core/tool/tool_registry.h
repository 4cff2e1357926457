#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace qd::tessary {

class ToolDefinition;

// The registered tools by id, in registration order; registering a taken id replaces it in place.
class ToolRegistry {
public:
    void registerTool(std::shared_ptr<ToolDefinition> tool);
    bool unregisterTool(const QString& id);
    void clear();
    std::shared_ptr<ToolDefinition> getTool(const QString& id) const;
    const std::vector<std::shared_ptr<ToolDefinition>>& tools() const { return tools_; }
    int count() const { return int(tools_.size()); }
    QStringList ids() const;

private:
    std::vector<std::shared_ptr<ToolDefinition>> tools_;
};

}  // namespace qd::tessary
