#include "client/app/workbench_apis.h"

#include "framework/core/locator.h"
#include "models/api/agent_api.h"
#include "models/api/dataset_api.h"
#include "models/api/generate_api.h"
#include "models/api/harness_api.h"
#include "models/api/kivo_api.h"
#include "models/api/praxis_admin_api.h"
#include "models/api/rag_api.h"
#include "models/api/resource_api.h"
#include "models/api/session_api.h"
#include "models/api/studio_api.h"
#include "models/api/template_api.h"

namespace qd::client {

namespace {

template <class T, class... Args>
void add(Args&&... args) {
    framework::Locator::instance().registerSingleton<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

}  // namespace

void registerWorkbenchApis(const std::shared_ptr<framework::DioClient>& dio) {
    add<models::HarnessApi>(dio);
    add<models::KivoApi>(dio);
    add<models::SessionApi>(dio);
    add<models::RagApi>(dio);
    add<models::AgentApi>(dio);
    add<models::TemplateApi>(dio);
    add<models::DatasetApi>(dio);
    add<models::ResourceApi>(dio);
    add<models::StudioApi>();
    add<models::GenerateApi>(dio);
    add<models::PraxisAdminApi>(dio);
    add<models::PraxisApi>();
}

}  // namespace qd::client
