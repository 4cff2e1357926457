#include "tessary/core/tool/vfs_context_manager.h"

#include "tessary/core/tool/vfs_context.h"

namespace qd::tessary {

QCoro::Task<std::shared_ptr<VFSContext>> PlainVFSContextManager::initializeForSession(QString sessionId,
                                                                                      QString workspacePath) {
    auto context = std::make_shared<VFSContext>(sessionId, workspacePath);
    context->initialize();
    context_ = context;
    co_return context;
}

bool PlainVFSContextManager::isInitialized() const {
    return context_ && context_->isInitialized();
}

}  // namespace qd::tessary
