#include "tessary/core/tool/tool_context.h"

#include "tessary/core/vfs/vfs_context.h"

namespace qd::tessary {

bool ToolContext::hasVFS() const {
    return vfsContext && vfsContext->isInitialized();
}

std::optional<QString> ToolContext::executionId() const {
    auto it = extra.find("executionId");
    if (it == extra.end() || !it->is_string()) {
        return std::nullopt;
    }
    return framework::toQString(it->get<std::string>());
}

ToolContext ToolContext::copyWith(std::shared_ptr<VFSContext> vfs) const {
    ToolContext copy = *this;
    if (vfs) {
        copy.vfsContext = std::move(vfs);
    }
    return copy;
}

}  // namespace qd::tessary
