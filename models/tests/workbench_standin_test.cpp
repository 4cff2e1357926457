#include "framework/core/json_parse.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/api/auth_api_settings.h"
#include "framework/storage/atomic_file.h"
#include "models/api/agent_api.h"
#include "models/api/dataset_api.h"
#include "models/api/generate_api.h"
#include "models/api/harness_api.h"
#include "models/api/kivo_api.h"
#include "models/api/praxis_admin_api.h"
#include "models/api/rag_api.h"
#include "models/api/resource_api.h"
#include "models/api/session_api.h"
#include "models/api/template_api.h"
#include "models/tests/workbench_api_fixture.h"
#include "testing/fake_clock.h"
#include "testing/standin/standin_backend.h"

#include <QTemporaryDir>

namespace qd::models {
namespace {

using framework::Json;
using test::runTask;
using test_support::failureOf;
using test_support::failureText;

// The stand-in backend's workbench sample, read through the application's own clients, so that
// every list a screen will show decodes with the readers the application uses.
class WorkbenchStandIn : public test_support::WorkbenchApiTest {
public:
    WorkbenchStandIn() {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        dataFile = dir.filePath(QStringLiteral("stand-in.json"));
        start();
        framework::AuthApiSettings authSettings;
        authSettings.refreshSignSalt = settings.refreshSignSalt;
        authSettings.clock = &clock;
        auth = std::make_shared<framework::AuthApi>(dio, authSettings);
    }

    void start() {
        backend = std::make_unique<test::StandInBackend>(settings, dataFile);
        backend->install(gateway);
    }
    void signIn(const char* phone) {
        tokens->token = std::nullopt;
        tokens->token =
            runTask(auth->loginByPwd(QString::fromLatin1(phone), settings.samplePassword, 100, true, {}, {}))
                .token;
    }

    QTemporaryDir dir;
    QString dataFile;
    test::FakeClock clock;
    test::StandInSettings settings;
    std::unique_ptr<test::StandInBackend> backend;
    std::shared_ptr<framework::AuthApi> auth;
    HarnessApi harness{dio};
    KivoApi kivo{dio, &clock};
    SessionApi sessions{dio};
    RagApi rag{dio};
    AgentApi agents{dio};
    TemplateApi templates{dio};
    DatasetApi datasets{dio};
    ResourceApi resources{dio};
    GenerateApi generate{dio};
    PraxisAdminApi praxis{dio};
};

constexpr auto kResearcher = "13800000001";
constexpr auto kTrial = "13800000002";

TEST_F(WorkbenchStandIn, TheResearchersSampleDecodesThroughEveryClient) {
    signIn(kResearcher);

    const auto kivos = runTask(kivo.queryKivoProfileList(1001, 0));
    ASSERT_EQ(kivos.size(), 2);
    EXPECT_EQ(kivos[0].type, KivoType::defaultPrivate);
    EXPECT_EQ(kivos[0].domains, (QList<QString>{QStringLiteral("临床"), QStringLiteral("随访")}));
    EXPECT_EQ(runTask(kivo.queryKivoMemoryList(3001)).size(), 2);
    EXPECT_EQ(runTask(kivo.queryKivoActivityList(3001, 0)).size(), 3);
    EXPECT_TRUE(runTask(kivo.queryKivoConfig(3001)).has_value());
    // The second workspace has no cloud configuration: null, not a failure.
    EXPECT_FALSE(runTask(kivo.queryKivoConfig(3002)).has_value());
    KivoDreamSyncPullRequest pull;
    pull.userId = 1001;
    pull.limit = 10;
    EXPECT_EQ(runTask(kivo.pullKivoDreamSync(pull))->runs.size(), 1);

    const HarnessManifest manifest = runTask(harness.queryHarnessManifest({}));
    EXPECT_EQ(manifest.plugins.size(), 1);
    EXPECT_EQ(manifest.manifestVersion, QStringLiteral("2026.12.1"));
    EXPECT_EQ(runTask(harness.queryHarnessPluginPackages({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessSkillPackages({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessScenarioPackages({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessKbPackages({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessAgentResources({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessPolicies({})).total, 1);
    EXPECT_EQ(runTask(harness.queryHarnessRoutingRules({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessNamespaces({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessReleases({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessAuditLogs({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessOperations({})).items.size(), 1);
    EXPECT_EQ(runTask(harness.queryHarnessMetrics({})).points.size(), 7);

    EXPECT_EQ(runTask(agents.queryStudioAgentsByProject(-1, 0)).size(), 3);
    EXPECT_EQ(runTask(agents.queryStudioAgent(6001)).name, QStringLiteral("随访提醒"));
    EXPECT_EQ(runTask(templates.queryStudioTemplatesByProject(-1, 0)).size(), 2);
    EXPECT_EQ(runTask(templates.queryStudioTemplateNodes(6101)).size(), 3);
    EXPECT_EQ(runTask(datasets.queryStudioDatasets()).size(), 2);
    EXPECT_EQ(runTask(datasets.queryStudioDataset(6202)).code, QStringLiteral("depression_guide"));
    EXPECT_TRUE(runTask(datasets.globalCodeExist(QStringLiteral("followup_qa"))));
    EXPECT_FALSE(runTask(datasets.globalCodeExist(QStringLiteral("followup/qa"))));
    EXPECT_EQ(runTask(resources.queryStudioResources(6001)).size(), 1);

    const auto page = runTask(sessions.querySessionPage(1001, -1, 1, 43));
    ASSERT_TRUE(page.result);
    ASSERT_EQ(page.result->size(), 20);  // 25 in all
    EXPECT_EQ(page.total(), 25);
    const auto restored = runTask(sessions.querySessionByUuid(1001, -1, page.result->at(1).uuid));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->toPrompts().size(), 3);
    const auto chunks = runTask(rag.queryChunkJsonlPage(1, 6202));
    ASSERT_TRUE(chunks.result);
    EXPECT_EQ(chunks.result->size(), 2);
    EXPECT_EQ(chunks.result->at(0).type, DwdChunkJsonl::kEmbeddingChunkType);

    EXPECT_EQ(runTask(generate.queryMyToolsJsonPage({})).total(), 2);
    EXPECT_FALSE(runTask(generate.getToolsJson({9001})).json.isEmpty());
    const auto library =
        runTask(praxis.queryPraxisResources({{"current", 1}, {"size", 100}, {"libraryId", "lib-clinic"}}));
    ASSERT_EQ(library.size(), 2);
    EXPECT_EQ(library[0].resourceVersion, 2);
    EXPECT_EQ(log->recorded(), 0) << log->lines.join(u'\n').toStdString();
}

TEST_F(WorkbenchStandIn, ChangesAreKeptAndTheStateChangingGetsCheckTokenAndOwner) {
    signIn(kResearcher);
    SessionApi::SaveArgs args;
    args.uuid = QStringLiteral("new-session");
    args.userId = 1001;
    args.prompts = QStringLiteral(R"([{"role":"user","content":"你好"}])");
    const Json saved = runTask(sessions.saveSession(args));
    const qint64 id = saved.value("id", qint64(0));
    ASSERT_GT(id, 0);
    EXPECT_EQ(framework::parseJson(saved.value("detail", std::string()))["uuid"], "new-session");

    // Another account of the same merchant may neither delete nor withdraw the researcher's items.
    signIn(kTrial);
    EXPECT_FALSE(runTask(sessions.deleteSessionById(id)));
    EXPECT_EQ(failureText(resources.updateStudioResourceStatus(6301)), QStringLiteral("无权访问该记录"));
    EXPECT_EQ(failureText(agents.queryStudioAgent(6001)), QStringLiteral("无权访问该记录"));
    EXPECT_TRUE(runTask(kivo.queryKivoProfileList(1002, 0)).isEmpty());
    EXPECT_EQ(failureText(kivo.queryKivoProfileList(1001, 0)), QStringLiteral("无权访问其他账号的数据"));

    // Without a session nothing is deleted either.
    tokens->token = std::nullopt;
    EXPECT_FALSE(runTask(sessions.deleteSessionById(id)));

    signIn(kResearcher);
    EXPECT_EQ(runTask(resources.updateStudioResourceStatus(6301)).status, 0);
    EXPECT_TRUE(runTask(sessions.deleteSessionById(id)));
    EXPECT_FALSE(runTask(sessions.querySessionById(id)).has_value());

    // A praxis draft's receipt is found by its request id, "/" and blank included.
    const Json draft{{"libraryId", "lib-clinic"},
                     {"clientRequestId", "req/1 a"},
                     {"resource", {{"resourceId", "praxis-lab-tsh"}, {"name", "促甲状腺激素"}}}};
    EXPECT_EQ(runTask(praxis.syncPraxisResourceDraft(draft))["status"], "accepted");
    const Json receipt = runTask(
        praxis.queryPraxisResourceSyncReceipt(QStringLiteral("lib-clinic"), QStringLiteral("req/1 a")));
    EXPECT_EQ(receipt["clientRequestId"], "req/1 a");
    EXPECT_EQ(receipt["requestDigest"].get<std::string>().size(), 64u);
    EXPECT_TRUE(failureOf(
        praxis.queryPraxisResourceSyncReceipt(QStringLiteral("lib-clinic"), QStringLiteral("req"))));

    // What was saved survives a restart.
    backend.reset();
    gateway.clearRoutes();
    start();
    signIn(kResearcher);
    EXPECT_EQ(runTask(resources.queryStudioResources(6001)).at(0).status, 0);
}

TEST_F(WorkbenchStandIn, AnOlderDataFileKeepsItsAccountsAndGainsTheSample) {
    backend.reset();
    gateway.clearRoutes();
    Json stored = framework::parseJson(framework::readFile(dataFile).toStdString());
    stored.erase("workbench");
    stored["accounts"][0]["user"]["nickName"] = "改过的昵称";
    framework::writeFileAtomically(dataFile, QByteArray::fromStdString(stored.dump()));
    start();
    EXPECT_EQ(backend->data().accounts.at(0).user.nickName, QStringLiteral("改过的昵称"));
    EXPECT_TRUE(backend->data().workbench.is_object());
    EXPECT_TRUE(framework::parseJson(framework::readFile(dataFile).toStdString()).contains("workbench"));
    signIn(kResearcher);
    EXPECT_EQ(runTask(agents.queryStudioAgentsByProject(-1, 0)).size(), 3);
}

}  // namespace
}  // namespace qd::models
