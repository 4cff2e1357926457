#include "tessary/core/tool/tool_definition.h"

namespace qd::tessary {

ToolDefinition::~ToolDefinition() = default;

framework::Json ToolDefinition::toOpenAIFunction() const {
    return framework::Json{{"type", "function"},
                           {"function",
                            {{"name", id().toStdString()},
                             {"description", description().toStdString()},
                             {"parameters", inputSchema()}}}};
}

QStringList ToolDefinition::touchedPaths(const framework::Json&, const ToolContext&) const {
    return {};
}

}  // namespace qd::tessary
