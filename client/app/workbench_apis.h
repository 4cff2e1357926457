#pragma once

#include <memory>

namespace qd::framework {
class DioClient;
}

namespace qd::client {

// Registers the workbench-side REST clients (harness, assistant workspaces, sessions and
// retrieval, studio, tools documents, praxis administration) as eager singletons over `dio`.
void registerWorkbenchApis(const std::shared_ptr<framework::DioClient>& dio);

}  // namespace qd::client
