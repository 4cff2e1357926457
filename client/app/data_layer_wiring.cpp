#include "client/app/data_layer_wiring.h"

#include "client/data/group_task_api.h"
#include "client/data/item_api.h"
#include "client/data/named_clients.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/data/research_repository.h"
#include "client/data/scoring_api.h"
#include "client/data/scoring_repository.h"
#include "client/stores/dialog_store.h"
#include "client/stores/project_store.h"
#include "client/stores/research_store.h"
#include "client/stores/scoring_store.h"
#include "client/stores/solution_stores.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"

namespace qd::client {

namespace {

using framework::Locator;

template <class T>
std::shared_ptr<T> add(std::shared_ptr<T> instance) {
    Locator::instance().registerSingleton<T>(instance);
    return instance;
}

template <class T>
std::shared_ptr<T> get() {
    return Locator::instance().get<T>();
}

// A failed load is recorded by the client and kept in the store's error text; the lists stay.
template <class T>
QCoro::Task<> quietly(QCoro::Task<T> load) {
    try {
        co_await std::move(load);
    } catch (...) {
    }
}

}  // namespace

void registerDataLayerClients(const std::shared_ptr<framework::DioClient>& dio) {
    add(std::make_shared<ItemApi>(dio));
    add(std::make_shared<WorkApi>());
    add(std::make_shared<DigitalSolutionApi>());
    const auto capabilities = add(std::make_shared<ConfigurationCapabilityStore>());
    add(std::make_shared<NormAdminStore>(capabilities.get()));
    add(std::make_shared<DigitalSolutionStore>());
    add(std::make_shared<QualityStore>());
    add(std::make_shared<LongitudinalStore>());
    add(std::make_shared<ToolCatalogLoader>());
    add(std::make_shared<ToolCatalogStore>());
    add(std::make_shared<SolutionDraftStore>());
    add(std::make_shared<ScoringApi>(dio));
    add(std::make_shared<DialogApi>());
    add(std::make_shared<ResearchApi>(dio));
    add(std::make_shared<TaggingApi>(dio));
    add(std::make_shared<CompareApi>(dio));
    add(std::make_shared<ProjectApi>(dio));
    add(std::make_shared<GroupTaskApi>(dio));
}

void registerDataLayerRepositories() {
    add(std::make_shared<ItemRepository>());
    add(std::make_shared<WorkRepository>());
    add(std::make_shared<ResearchRepository>(get<ResearchApi>()));
    add(std::make_shared<ScoringRepository>(get<ScoringApi>()));
    add(std::make_shared<DialogRepository>());
    add(std::make_shared<ProjectRepository>(get<ProjectApi>()));
}

void registerDataLayerStores(framework::Clock& clock) {
    add(std::make_shared<WorkStore>());
    add(std::make_shared<ResearchStore>(get<ResearchRepository>(), clock));
    add(std::make_shared<ScoringStore>(get<ScoringRepository>()));
    add(std::make_shared<DialogStore>());
    add(std::make_shared<ProjectStore>(get<ProjectRepository>(), clock));
}

void resetDataLayerAccountStores() {
    Locator& locator = Locator::instance();
    if (locator.isReady<ProjectStore>()) {
        locator.get<ProjectStore>()->resetAccountData();
    }
    if (locator.isReady<ResearchStore>()) {
        locator.get<ResearchStore>()->resetAccountData();
    }
}

void reloadProjectsAndGroups() {
    Locator& locator = Locator::instance();
    if (!locator.isReady<ProjectStore>()) {
        return;
    }
    const auto store = locator.get<ProjectStore>();
    framework::detachTask(quietly(store->getAllProjects()), QStringLiteral("loading the research projects"));
    framework::detachTask(quietly(store->getAllGroups()), QStringLiteral("loading the research groups"));
}

}  // namespace qd::client
