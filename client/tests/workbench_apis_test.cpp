#include "client/app/after_first_frame.h"
#include "client/app/service_locator.h"
#include "client/tests/client_test_support.h"
#include "framework/core/locator.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/preferences/preferences.h"
#include "framework/models/user_data/user_data_factory.h"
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
#include "models/user/user_session.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Locator;

class WorkbenchWiring : public ::testing::Test {
protected:
    ~WorkbenchWiring() override {
        AfterFirstFrame::cancelRunWork();
        Locator::instance().reset();
        ServiceLocator::resetAccountState();
        framework::Preferences::setEnvironmentSource({});
    }

    test::ConfigSnapshot config;
    test::TempHome home;
    test::FakePlatform platform;
    test::FakeClock clock;
};

template <class Api>
void expectOverTheSharedClient(const std::shared_ptr<framework::DioClient>& dio) {
    ASSERT_TRUE(Locator::instance().isReady<Api>());
    EXPECT_EQ(Locator::instance().get<Api>()->dio(), dio);
}

TEST_F(WorkbenchWiring, RegistersEveryWorkbenchClientEagerlyOverTheSharedRestClient) {
    test::runTask(ServiceLocator::bootstrap(platform.registry, clock));
    const auto dio = Locator::instance().get<framework::DioClient>();
    expectOverTheSharedClient<models::HarnessApi>(dio);
    expectOverTheSharedClient<models::KivoApi>(dio);
    expectOverTheSharedClient<models::SessionApi>(dio);
    expectOverTheSharedClient<models::RagApi>(dio);
    expectOverTheSharedClient<models::AgentApi>(dio);
    expectOverTheSharedClient<models::TemplateApi>(dio);
    expectOverTheSharedClient<models::DatasetApi>(dio);
    expectOverTheSharedClient<models::ResourceApi>(dio);
    expectOverTheSharedClient<models::GenerateApi>(dio);
    expectOverTheSharedClient<models::PraxisAdminApi>(dio);
    EXPECT_TRUE(Locator::instance().isReady<models::StudioApi>());
    EXPECT_TRUE(Locator::instance().isReady<models::PraxisApi>());
    // Stored sessions inside mixed lists read as sessions.
    const auto row = framework::UserDataFactory::shared().read(
        framework::Json{{"tableName", "user_session"}, {"uuid", "u-1"}, {"prompts", "[]"}});
    EXPECT_NE(dynamic_cast<const models::UserSession*>(row.get()), nullptr);
}

}  // namespace
}  // namespace qd::client
