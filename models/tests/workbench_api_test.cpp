#include "framework/core/errors.h"
#include "framework/data/network/crv_dio_exception.h"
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
#include "testing/closed_port.h"
#include "testing/fake_clock.h"

#include <functional>

namespace qd::models {
namespace {

using framework::Json;
using test::RestReply;
using test::runTask;
using test_support::failureOf;
using test_support::failureText;
using test_support::WorkbenchApiTest;

// Every client over one REST client, as the start-up registers them.
class Clients : public WorkbenchApiTest {
public:
    test::FakeClock clock;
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

const Json kAgent =
    Json::parse(R"({"id":6001,"userId":1001,"projectId":-1,"templateId":6101,"name":"随访提醒",
    "description":"d","icon":null,"iconData":1,"type":1,"official":false,"status":1,"subscribe":false,
    "review":false,"timerId":0,"triggers":null,"intervalTime":0,"createTime":1,"updateTime":2})");
const Json kTemplate = Json::parse(R"({"id":6101,"userId":1001,"name":"t","description":"d","config":null,
    "projectId":-1,"jsonId":7101,"flowType":7,"type":1,"key":"k","status":1,"createTime":1,"updateTime":2})");
const Json kDataset =
    Json::parse(R"({"id":6201,"userId":1001,"name":"n","description":"d","code":"c","type":1,
    "status":1,"createTime":1,"updateTime":2})");
const Json kResource = Json::parse(R"({"id":6301,"agentId":6001,"jsonId":7201,"flowType":4,"contentType":1,
    "modeType":2,"text":"PHQ-9","intro":"i","img":"","status":1,"stars":5,"minutes":3,"createTime":1,"updateTime":2})");
const Json kReceipt = Json::parse(R"({"toolsJsonId":9001,"status":0,"updateTime":5,"acceptedAt":6})");
const Json kPage = Json::parse(R"({"page":{"size":20,"total":0,"current":1},"result":[]})");

struct WireCase {
    const char* name;
    const char* method;
    const char* target;  // behind the base address, query included
    Json replyData;
    std::function<void(Clients&)> call;
    std::optional<std::string> body;  // exact bytes; none: no body at all
};

void PrintTo(const WireCase& c, std::ostream* out) {
    *out << c.name;
}

class WorkbenchWire : public Clients, public ::testing::WithParamInterface<WireCase> {};

TEST_P(WorkbenchWire, SendsMethodPathTokenAndBodyAsTheBackendExpects) {
    const WireCase& c = GetParam();
    gateway.on(c.method, QStringLiteral("/*"), RestReply::envelope(200, c.replyData));
    c.call(*this);
    ASSERT_EQ(gateway.requests().size(), 1);
    const test::HttpRequest& request = last();
    EXPECT_EQ(request.method, QByteArray(c.method));
    EXPECT_EQ(target(request), QString::fromUtf8(c.target));
    EXPECT_EQ(request.header("token"), "session-token");
    EXPECT_EQ(request.header("dataType"), "json");
    if (c.body) {
        EXPECT_TRUE(request.header("Content-Type").startsWith("application/json"))
            << request.header("Content-Type").toStdString();
        EXPECT_EQ(request.body.toStdString(), *c.body);
    } else {
        EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
    }
    EXPECT_EQ(log->recorded(), 0) << log->lines.join(u'\n').toStdString();
}

framework::NavContentNodeData resourceItem(std::optional<int> tableType) {
    framework::NavContentNodeData item;
    item.tableType = tableType;
    item.jsonId = 7201;
    item.contentType = 1;
    item.text = QStringLiteral("PHQ-9");
    item.intro = QStringLiteral("九个条目");
    item.img = QStringLiteral("a.png");
    item.minutes = QStringLiteral("3");
    item.stars = 5;
    return item;
}

KivoProfile sampleProfile() {
    KivoProfile p;
    p.userId = QStringLiteral("1001");
    p.name = QStringLiteral("临床助手");
    p.type = KivoType::defaultPrivate;
    p.icon = ResIcons::medical;
    p.description = QStringLiteral("门诊");
    p.domains = {QStringLiteral("临床")};
    p.merchant = QStringLiteral("Quenby");
    p.language = 0;
    p.color = 2;
    p.config.privacyLevel = PrivacyLevel::strict;
    return p;
}

SessionApi::SaveArgs sessionArgs() {
    SessionApi::SaveArgs a;
    a.id = 0;
    a.uuid = QStringLiteral("u-1");
    a.title = QStringLiteral("随访");
    a.model = QStringLiteral("m");
    a.userId = 1001;
    a.twinId = -1;
    a.prompts = QStringLiteral(R"([{"role":"user","content":"hi"}])");
    a.message = QStringLiteral("hello");
    a.keyId = 0;
    a.detail = QStringLiteral(R"({"bizType":"chat"})");
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkbenchWire,
    ::testing::Values(
        // Harness: every call a POST of the request's JSON to "/workbench/" + its path word.
        WireCase{"HarnessManifest", "POST", "/workbench/queryHarnessRuntimeManifest", Json::object(),
                 [](Clients& t) { runTask(t.harness.queryHarnessManifest({})); },
                 QueryHarnessManifestRequest{}.toJson().dump()},
        WireCase{"HarnessPluginPage", "POST", "/workbench/queryHarnessPluginPackages", Json::object(),
                 [](Clients& t) { runTask(t.harness.queryHarnessPluginPackages({})); },
                 QueryHarnessPluginPackagesRequest{}.toJson().dump()},
        WireCase{"HarnessDeletePolicy", "POST", "/workbench/deleteHarnessGlobalPolicy", Json(true),
                 [](Clients& t) { EXPECT_TRUE(runTask(t.harness.deleteHarnessPolicy({}))); },
                 DeleteHarnessPolicyRequest{}.toJson().dump()},
        WireCase{"HarnessGlobalRelease", "POST", "/workbench/saveHarnessGlobalRelease", Json::object(),
                 [](Clients& t) { runTask(t.harness.saveHarnessGlobalRelease({})); },
                 SaveHarnessReleaseRequest{}.toJson().dump()},
        WireCase{"HarnessManifestRelease", "POST", "/workbench/saveHarnessManifestRelease", Json::object(),
                 [](Clients& t) { runTask(t.harness.saveHarnessRelease({})); },
                 SaveHarnessReleaseRequest{}.toJson().dump()},
        // Assistant workspaces.
        WireCase{"KivoConfigQuery", "GET", "/workbench/queryKivoConfig/3001", Json::object(),
                 [](Clients& t) { EXPECT_TRUE(runTask(t.kivo.queryKivoConfig(3001)).has_value()); },
                 std::nullopt},
        WireCase{"KivoConfigSave", "POST", "/workbench/saveKivoConfig", Json::object(),
                 [](Clients& t) {
                     runTask(t.kivo.saveKivoConfig({0, 3001, QStringLiteral("{}"), 2, 0}));
                 },
                 R"({"id":null,"kivoId":3001,"configJson":"{}","version":2})"},
        WireCase{"KivoProfileList", "GET", "/workbench/queryKivoProfileList?userId=1001&product=0",
                 Json::array(), [](Clients& t) { runTask(t.kivo.queryKivoProfileList(1001)); }, std::nullopt},
        WireCase{"KivoProfileSave", "POST", "/workbench/saveKivoProfile", Json::object(),
                 [](Clients& t) { runTask(t.kivo.saveKivoProfile(sampleProfile())); },
                 R"({"id":null,"userId":1001,"name":"临床助手","icon":"medical","description":"门诊",)"
                 R"("domains":"[\"临床\"]","product":0,"merchant":"Quenby","language":1,"color":2,)"
                 R"("type":"default_private","status":0,"version":1,"extWs":0,"preferredModel":null,)"
                 R"("autoMemory":1,"privacyLevel":"strict"})"},
        WireCase{"KivoMemoryList", "GET", "/workbench/queryKivoMemoryList/3001", Json::array(),
                 [](Clients& t) { runTask(t.kivo.queryKivoMemoryList(3001)); }, std::nullopt},
        WireCase{"KivoActivityList", "GET", "/workbench/queryKivoActivityList/3001?sinceTs=1700000000000",
                 Json::array(),
                 [](Clients& t) { runTask(t.kivo.queryKivoActivityList(3001, 1700000000000)); },
                 std::nullopt},
        WireCase{"KivoActivitySave", "POST", "/workbench/saveKivoActivity", Json::object(),
                 [](Clients& t) {
                     KivoActivity a;
                     a.id = 77;
                     a.targetKivoId = QStringLiteral("3001");
                     a.type = KivoActivityType::dailyReport;
                     a.content = QStringLiteral("日报");
                     runTask(t.kivo.saveKivoActivity(a));
                 },
                 R"({"kivoId":3001,"deviceId":"","eventType":"dailyReport","payload":"日报","opId":"77"})"},
        // Sessions and chunks.
        WireCase{"SessionPage", "POST", "/user/queryUserSessionPage", kPage,
                 [](Clients& t) { runTask(t.sessions.querySessionPage(1001, -1, 2, 43)); },
                 R"({"userId":1001,"twinId":-1,"tableType":43,"current":2,"size":20,"keyId":0})"},
        WireCase{
            "SessionSave", "POST", "/user/saveUserSession", Json::object(),
            [](Clients& t) { runTask(t.sessions.saveSession(sessionArgs())); },
            R"({"id":0,"uuid":"u-1","title":"随访","model":"m","tableType":43,"userId":1001,"twinId":-1,)"
            R"("prompts":"[{\"role\":\"user\",\"content\":\"hi\"}]","message":"hello","keyId":0,)"
            R"("detail":"{\"bizType\":\"chat\",\"uuid\":\"u-1\"}","product":0})"},
        WireCase{"SessionById", "GET", "/user/queryUserSession/8001", Json::object(),
                 [](Clients& t) { EXPECT_TRUE(runTask(t.sessions.querySessionById(8001)).has_value()); },
                 std::nullopt},
        WireCase{"SessionDelete", "GET", "/user/deleteUserSession/8001", Json(true),
                 [](Clients& t) { runTask(t.sessions.deleteSessionById(8001)); }, std::nullopt},
        WireCase{"ChunkPage", "POST", "/workbench/queryChunkJsonlPage", kPage,
                 [](Clients& t) { runTask(t.rag.queryChunkJsonlPage(3, 6202)); },
                 R"({"current":3,"size":20,"datasetId":6202})"},
        // Studio.
        WireCase{"AgentAdd", "POST", "/workbench/addStudioAgent", kAgent,
                 [](Clients& t) { runTask(t.agents.addStudioAgent(QStringLiteral(R"({"name":"a"})"))); },
                 R"({"name":"a"})"},
        WireCase{"AgentList", "GET", "/workbench/queryMerchantStudioAgents/-1/0", Json::array({kAgent}),
                 [](Clients& t) { EXPECT_EQ(runTask(t.agents.queryStudioAgentsByProject(-1, 0)).size(), 1); },
                 std::nullopt},
        WireCase{"AgentTriggers", "PUT", "/workbench/updateStudioAgentTriggers/6001", kAgent,
                 [](Clients& t) {
                     runTask(t.agents.updateStudioAgentTriggers(6001, QStringLiteral("0 8 * * *")));
                 },
                 R"({"triggers":"0 8 * * *"})"},
        WireCase{"AgentReview", "PUT", "/workbench/reviewStudioAgent/6001/1", kAgent,
                 [](Clients& t) { runTask(t.agents.reviewStudioAgent(6001, 1)); }, std::nullopt},
        WireCase{"TemplatesByType", "POST", "/workbench/queryStudioTemplatesByType", Json::array(),
                 [](Clients& t) { runTask(t.templates.queryStudioTemplatesByType(-1, 0, 2)); },
                 R"({"projectId":-1,"productLine":0,"type":2})"},
        WireCase{"TemplateStatus", "PUT", "/workbench/updateStudioTemplateStatus/6101/0", kTemplate,
                 [](Clients& t) { runTask(t.templates.updateStudioTemplateStatus(6101, 0)); }, std::nullopt},
        WireCase{"DatasetsBare", "GET", "/workbench/queryStudioDatasets", Json::array(),
                 [](Clients& t) { runTask(t.datasets.queryStudioDatasets()); }, std::nullopt},
        WireCase{"DatasetsByProject", "GET", "/workbench/queryStudioDatasets/-1/1", Json::array(),
                 [](Clients& t) { runTask(t.datasets.queryStudioDatasetsByProject(-1, 1)); }, std::nullopt},
        WireCase{"ResourceUpdate", "POST", "/workbench/updateStudioResource", kResource,
                 [](Clients& t) { runTask(t.resources.updateStudioResource(6001, 1, resourceItem(44))); },
                 R"({"agentId":6001,"status":1,"jsonId":7201,"flowType":39,"contentType":1,"text":"PHQ-9",)"
                 R"("intro":"九个条目","img":"a.png","minutes":"3","stars":5})"},
        WireCase{"ResourceStatusGet", "GET", "/workbench/updateStudioResource/12/0", kResource,
                 [](Clients& t) { runTask(t.resources.updateStudioResourceStatus(12)); }, std::nullopt},
        // Tools documents: members in order, nulls left out.
        WireCase{
            "ToolsFork", "POST", "/item/forkToolsJson", kReceipt,
            [](Clients& t) {
                runTask(t.generate.forkToolsJson({9001, std::nullopt, std::nullopt, QStringLiteral("r-1")}));
            },
            R"({"toolsJsonId":9001,"clientRequestId":"r-1"})"},
        WireCase{"ToolsUpdate", "POST", "/item/updateToolsJson", kReceipt,
                 [](Clients& t) {
                     UpdateToolsJsonRequest r;
                     r.toolsJsonId = 9001;
                     r.name = QStringLiteral("n");
                     r.expectedUpdateTime = 5;
                     r.clientRequestId = QStringLiteral("r-2");
                     runTask(t.generate.updateToolsJson(r));
                 },
                 R"({"toolsJsonId":9001,"name":"n","expectedUpdateTime":5,"clientRequestId":"r-2"})"},
        WireCase{"ToolsPage", "POST", "/item/queryMyToolsJsonPage", kPage,
                 [](Clients& t) { runTask(t.generate.queryMyToolsJsonPage({})); },
                 R"({"pageNo":1,"pageSize":20})"},
        // Praxis administration.
        WireCase{
            "PraxisResources", "POST", "/workbench/queryPraxisResources", Json::array(),
            [](Clients& t) {
                runTask(t.praxis.queryPraxisResources({{"current", 1}, {"size", 100}, {"libraryId", "lib"}}));
            },
            R"({"current":1,"size":100,"libraryId":"lib"})"},
        WireCase{"PraxisReceipt", "POST", "/workbench/queryPraxisResourceSyncReceipt/a%2Fb%20c",
                 Json::object(),
                 [](Clients& t) {
                     runTask(t.praxis.queryPraxisResourceSyncReceipt(QStringLiteral("lib"),
                                                                     QStringLiteral("a/b c")));
                 },
                 R"({"libraryId":"lib"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Path segments made from outside text ---------------------------------------------------

struct SegmentCase {
    const char* name;
    const char* text;
    const char* encoded;
};

class OutsideSegments : public Clients, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(OutsideSegments, StayOneSegmentOfTheirOwnPath) {
    const SegmentCase& c = GetParam();
    gateway.on("GET", QStringLiteral("/*"), RestReply::envelope(200, Json::object()));
    gateway.on("POST", QStringLiteral("/*"), RestReply::envelope(200, Json::object()));
    const QString text = QString::fromUtf8(c.text);
    runTask(sessions.querySessionByUuid(1001, -1, text));
    gateway.on("GET", QStringLiteral("/*"), RestReply::envelope(200, Json(false)));
    EXPECT_FALSE(runTask(datasets.globalCodeExist(text)));
    runTask(praxis.queryPraxisResourceSyncReceipt(QStringLiteral("lib"), text));
    const QString encoded = QString::fromUtf8(c.encoded);
    ASSERT_EQ(gateway.requests().size(), 3);
    EXPECT_EQ(target(gateway.requests()[0]),
              QStringLiteral("/user/queryUserSessionByUuid/1001/-1/") + encoded);
    EXPECT_EQ(target(gateway.requests()[1]), QStringLiteral("/workbench/globalCodeExist/") + encoded);
    EXPECT_EQ(target(gateway.requests()[2]),
              QStringLiteral("/workbench/queryPraxisResourceSyncReceipt/") + encoded);
    for (const test::HttpRequest& request : gateway.requests()) {
        EXPECT_TRUE(request.query.isEmpty()) << request.target.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OutsideSegments,
                         ::testing::Values(SegmentCase{"Slash", "a/../b", "a%2F..%2Fb"},
                                           SegmentCase{"Query", "x?admin=1", "x%3Fadmin%3D1"},
                                           SegmentCase{"Fragment", "x#top", "x%23top"},
                                           SegmentCase{"Percent", "100%25", "100%2525"},
                                           SegmentCase{"Chinese", "随访 会话",
                                                       "%E9%9A%8F%E8%AE%BF%20%E4%BC%9A%E8%AF%9D"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Harness ---------------------------------------------------------------------------------

struct DeletionCase {
    const char* name;
    Json data;
    bool deleted;
};

class HarnessDeletion : public Clients, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(HarnessDeletion, IsTrueOnlyForTrueOneAndTheirTexts) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, GetParam().data));
    EXPECT_EQ(runTask(harness.deleteHarnessSkillPackage({})), GetParam().deleted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HarnessDeletion,
    ::testing::Values(DeletionCase{"True", Json(true), true}, DeletionCase{"UpperText", Json("TRUE"), true},
                      DeletionCase{"OneText", Json("1"), true}, DeletionCase{"One", Json(1), true},
                      DeletionCase{"False", Json(false), false}, DeletionCase{"Zero", Json(0), false},
                      DeletionCase{"Yes", Json("yes"), false},
                      DeletionCase{"PaddedTrue", Json(" true"), false},
                      DeletionCase{"OnePointZero", Json(1.0), false},
                      DeletionCase{"Object", Json::object(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each operation's path word, scope words included: calls that differ only in them are not
// interchangeable.
struct HarnessPathCase {
    const char* name;
    const char* word;
    std::function<void(HarnessApi&)> call;
};

class HarnessPaths : public Clients, public ::testing::WithParamInterface<HarnessPathCase> {};

TEST_P(HarnessPaths, PostTheRequestToTheirPathWord) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::object()));
    GetParam().call(harness);
    ASSERT_EQ(gateway.requests().size(), 1);
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(target(last()), QStringLiteral("/workbench/") + QLatin1String(GetParam().word));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HarnessPaths,
    ::testing::Values(HarnessPathCase{"queryHarnessManifest", "queryHarnessRuntimeManifest",
                                      [](HarnessApi& a) { runTask(a.queryHarnessManifest({})); }},
                      HarnessPathCase{"queryHarnessManifestByLanguages", "queryHarnessManifestByLanguages",
                                      [](HarnessApi& a) { runTask(a.queryHarnessManifestByLanguages({})); }},
                      HarnessPathCase{"saveHarnessSyncReport", "saveHarnessRuntimeSyncReport",
                                      [](HarnessApi& a) { runTask(a.saveHarnessSyncReport({})); }},
                      HarnessPathCase{"queryHarnessPluginPackages", "queryHarnessPluginPackages",
                                      [](HarnessApi& a) { runTask(a.queryHarnessPluginPackages({})); }},
                      HarnessPathCase{"saveHarnessPluginPackage", "saveHarnessPluginPackage",
                                      [](HarnessApi& a) { runTask(a.saveHarnessPluginPackage({})); }},
                      HarnessPathCase{"deleteHarnessPluginPackage", "deleteHarnessPluginPackage",
                                      [](HarnessApi& a) { runTask(a.deleteHarnessPluginPackage({})); }},
                      HarnessPathCase{"queryHarnessSkillPackages", "queryHarnessSkillPackages",
                                      [](HarnessApi& a) { runTask(a.queryHarnessSkillPackages({})); }},
                      HarnessPathCase{"saveHarnessSkillPackage", "saveHarnessSkillPackage",
                                      [](HarnessApi& a) { runTask(a.saveHarnessSkillPackage({})); }},
                      HarnessPathCase{"deleteHarnessSkillPackage", "deleteHarnessSkillPackage",
                                      [](HarnessApi& a) { runTask(a.deleteHarnessSkillPackage({})); }},
                      HarnessPathCase{"queryHarnessScenarioPackages", "queryHarnessScenarioPackages",
                                      [](HarnessApi& a) { runTask(a.queryHarnessScenarioPackages({})); }},
                      HarnessPathCase{"saveHarnessScenarioPackage", "saveHarnessScenarioPackage",
                                      [](HarnessApi& a) { runTask(a.saveHarnessScenarioPackage({})); }},
                      HarnessPathCase{"deleteHarnessScenarioPackage", "deleteHarnessScenarioPackage",
                                      [](HarnessApi& a) { runTask(a.deleteHarnessScenarioPackage({})); }},
                      HarnessPathCase{"queryHarnessKbPackages", "queryHarnessKbPackages",
                                      [](HarnessApi& a) { runTask(a.queryHarnessKbPackages({})); }},
                      HarnessPathCase{"queryHarnessAgentResources", "queryHarnessAgentResources",
                                      [](HarnessApi& a) { runTask(a.queryHarnessAgentResources({})); }},
                      HarnessPathCase{"queryHarnessAgentPolicies", "queryHarnessAgentPolicies",
                                      [](HarnessApi& a) { runTask(a.queryHarnessAgentPolicies({})); }},
                      HarnessPathCase{"saveHarnessAgentPolicy", "saveHarnessAgentPolicy",
                                      [](HarnessApi& a) { runTask(a.saveHarnessAgentPolicy({})); }},
                      HarnessPathCase{"queryHarnessPolicies", "queryHarnessGlobalPolicies",
                                      [](HarnessApi& a) { runTask(a.queryHarnessPolicies({})); }},
                      HarnessPathCase{"saveHarnessGlobalPolicy", "saveHarnessGlobalPolicy",
                                      [](HarnessApi& a) { runTask(a.saveHarnessGlobalPolicy({})); }},
                      HarnessPathCase{"deleteHarnessPolicy", "deleteHarnessGlobalPolicy",
                                      [](HarnessApi& a) { runTask(a.deleteHarnessPolicy({})); }},
                      HarnessPathCase{"queryHarnessRoutingRules", "queryHarnessGlobalRoutingRules",
                                      [](HarnessApi& a) { runTask(a.queryHarnessRoutingRules({})); }},
                      HarnessPathCase{"saveHarnessRoutingRule", "saveHarnessGlobalRoutingRule",
                                      [](HarnessApi& a) { runTask(a.saveHarnessRoutingRule({})); }},
                      HarnessPathCase{"queryHarnessNamespaces", "queryHarnessGlobalNamespaces",
                                      [](HarnessApi& a) { runTask(a.queryHarnessNamespaces({})); }},
                      HarnessPathCase{"saveHarnessNamespace", "saveHarnessGlobalNamespace",
                                      [](HarnessApi& a) { runTask(a.saveHarnessNamespace({})); }},
                      HarnessPathCase{"queryHarnessReleases", "queryHarnessGlobalReleases",
                                      [](HarnessApi& a) { runTask(a.queryHarnessReleases({})); }},
                      HarnessPathCase{"queryHarnessManifestReleases", "queryHarnessManifestReleases",
                                      [](HarnessApi& a) { runTask(a.queryHarnessManifestReleases({})); }},
                      HarnessPathCase{"saveHarnessGlobalRelease", "saveHarnessGlobalRelease",
                                      [](HarnessApi& a) { runTask(a.saveHarnessGlobalRelease({})); }},
                      HarnessPathCase{"saveHarnessRelease", "saveHarnessManifestRelease",
                                      [](HarnessApi& a) { runTask(a.saveHarnessRelease({})); }},
                      HarnessPathCase{"publishHarnessRelease", "publishHarnessGlobalRelease",
                                      [](HarnessApi& a) { runTask(a.publishHarnessRelease({})); }},
                      HarnessPathCase{"rollbackHarnessRelease", "rollbackHarnessGlobalRelease",
                                      [](HarnessApi& a) { runTask(a.rollbackHarnessRelease({})); }},
                      HarnessPathCase{"queryHarnessAuditLogs", "queryHarnessGlobalAuditLogs",
                                      [](HarnessApi& a) { runTask(a.queryHarnessAuditLogs({})); }},
                      HarnessPathCase{"queryHarnessOperations", "queryHarnessGlobalOperations",
                                      [](HarnessApi& a) { runTask(a.queryHarnessOperations({})); }},
                      HarnessPathCase{"queryHarnessMetrics", "queryHarnessGlobalMetrics",
                                      [](HarnessApi& a) { runTask(a.queryHarnessMetrics({})); }},
                      HarnessPathCase{"importHarnessManifest", "importHarnessManifest",
                                      [](HarnessApi& a) { runTask(a.importHarnessManifest({})); }},
                      HarnessPathCase{"queryHarnessManifestPreview", "queryHarnessManifestPreview",
                                      [](HarnessApi& a) { runTask(a.queryHarnessManifestPreview({})); }},
                      HarnessPathCase{"queryHarnessManifestDelta", "queryHarnessManifestDelta",
                                      [](HarnessApi& a) { runTask(a.queryHarnessManifestDelta({})); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clients, HarnessReadsWrongShapedDataAsEmptyAndStillFailsWithoutData) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array({1, 2})));
    const HarnessManifest manifest = runTask(harness.queryHarnessManifest({}));
    EXPECT_TRUE(manifest.plugins.isEmpty());
    EXPECT_FALSE(manifest.manifestVersion.has_value());
    const auto page = runTask(harness.queryHarnessPolicies({}));
    EXPECT_TRUE(page.items.isEmpty());
    EXPECT_FALSE(page.total.has_value());
    EXPECT_EQ(log->recorded(), 0);

    gateway.on(QStringLiteral("/*"), RestReply::envelope(200));
    EXPECT_EQ(failureText(harness.queryHarnessManifest({})), QStringLiteral("data is null"));
    EXPECT_EQ(log->recorded(), 1);
}

TEST_F(Clients, HarnessJoinsTheBaseAddressAtEachUse) {
    test::RestGateway moved;
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::object()));
    moved.on(QStringLiteral("/*"), RestReply::envelope(200, Json::object()));
    runTask(harness.queryHarnessMetrics({}));
    framework::Endpoints::baseUrl = moved.baseUrl();
    runTask(harness.queryHarnessMetrics({}));
    EXPECT_EQ(gateway.requests().size(), 1);
    ASSERT_EQ(moved.requests().size(), 1);
    EXPECT_EQ(moved.requests()[0].path, QStringLiteral("/workbench/queryHarnessGlobalMetrics"));
}

// ---- Assistant workspaces ---------------------------------------------------------------------

TEST_F(Clients, KivoConfigIsNullOnlyWhenTheBackendHasNone) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200));
    EXPECT_FALSE(runTask(kivo.queryKivoConfig(3001)).has_value());
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json("not a map")));
    EXPECT_FALSE(runTask(kivo.queryKivoConfig(3001)).has_value());
    EXPECT_EQ(log->recorded(), 0);

    // Neither a body that is no envelope nor a server failure says anything about the cloud copy:
    // both reach the caller.
    gateway.on(QStringLiteral("/*"), RestReply::raw(200, "<html>gateway</html>", "text/plain"));
    EXPECT_TRUE(failureOf(kivo.queryKivoConfig(3001)));
    EXPECT_TRUE(failureOf(kivo.pullKivoDreamSync({})));
    EXPECT_EQ(log->recorded(), 2);
    log->lines.clear();
    gateway.on(QStringLiteral("/*"), RestReply::envelope(500, std::nullopt, QStringLiteral("服务繁忙")));
    EXPECT_EQ(failureText(kivo.queryKivoConfig(3001)), QStringLiteral("服务繁忙"));
    EXPECT_EQ(log->recorded(), 1);
}

TEST_F(Clients, KivoTransportFailuresReachTheCallerOfConfigAndDreamSync) {
    framework::Endpoints::baseUrl =
        QStringLiteral("http://127.0.0.1:%1/api/v1").arg(test::closedLoopbackPort());
    EXPECT_TRUE(failureOf(kivo.queryKivoConfig(3001)));
    EXPECT_TRUE(failureOf(kivo.pullKivoDreamSync({})));
    EXPECT_TRUE(failureOf(kivo.pushKivoDreamSync({})));
    EXPECT_EQ(log->recorded(), 3);
}

TEST_F(Clients, DreamSyncReadsEachReplyShapeAndNullWithoutData) {
    KivoDreamSyncPushRequest push;
    push.runs = {KivoDreamSyncRunEntity{}, KivoDreamSyncRunEntity{}, KivoDreamSyncRunEntity{}};
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json(true)));
    auto pushed = runTask(kivo.pushKivoDreamSync(push));
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->runsCount, 3);
    EXPECT_EQ(pushed->cursor, 0);
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json(7)));
    EXPECT_EQ(runTask(kivo.pushKivoDreamSync(push))->runsCount, 7);
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json("ok")));
    EXPECT_FALSE(runTask(kivo.pushKivoDreamSync(push)).has_value());

    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::parse(R"([{"id":"a"},7,{"id":"b"}])")));
    const auto pulled = runTask(kivo.pullKivoDreamSync({}));
    ASSERT_TRUE(pulled);
    ASSERT_EQ(pulled->runs.size(), 2);
    EXPECT_EQ(pulled->runs[1].id, QStringLiteral("b"));
    EXPECT_EQ(pulled->cursor, 0);

    gateway.on(QStringLiteral("/*"), RestReply::envelope(200));
    EXPECT_FALSE(runTask(kivo.pullKivoDreamSync({})).has_value());
    EXPECT_FALSE(runTask(kivo.pushKivoDreamSync(push)).has_value());
    EXPECT_EQ(log->recorded(), 0);
}

TEST_F(Clients, KivoListsAreEmptyForOtherShapesAndKeepOnlyObjects) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::object({{"list", Json::array()}})));
    EXPECT_TRUE(runTask(kivo.queryKivoMemoryList(3001)).isEmpty());
    gateway.on(QStringLiteral("/*"),
               RestReply::envelope(200, Json::parse(R"([{"id":1,"topic":"MEMORY"},"x",null])")));
    const auto memories = runTask(kivo.queryKivoMemoryList(3001));
    ASSERT_EQ(memories.size(), 1);
    EXPECT_EQ(memories[0].topic, QStringLiteral("MEMORY"));
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array()));
    EXPECT_FALSE(runTask(kivo.saveKivoMemory({})).has_value());
}

struct ProfileCase {
    const char* name;
    const char* reply;
    std::function<void(const KivoProfile&)> check;
};

class KivoProfileReplies : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(KivoProfileReplies, FollowTheServerForm) {
    GetParam().check(KivoApi::profileFromServer(Json::parse(GetParam().reply), 1'800'000'000'000));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KivoProfileReplies,
    ::testing::Values(
        ProfileCase{"OnlyDefaultPrivateIsPrivate", R"({"type":"Default_Private"})",
                    [](const KivoProfile& p) { EXPECT_EQ(p.type, KivoType::custom); }},
        ProfileCase{"DirectoryFromTheId", R"({"id":12})",
                    [](const KivoProfile& p) { EXPECT_EQ(p.dir, QStringLiteral("kivo_12")); }},
        ProfileCase{"StatusOneIsDisabled", R"({"status":1})",
                    [](const KivoProfile& p) { EXPECT_FALSE(p.isActive); }},
        ProfileCase{"StatusWordIsEnabled", R"({"status":"off"})",
                    [](const KivoProfile& p) { EXPECT_TRUE(p.isActive); }},
        ProfileCase{"DomainsFromAJsonText", R"({"domains":"[\"a\",1]"})",
                    [](const KivoProfile& p) {
                        EXPECT_EQ(p.domains, (QList<QString>{QStringLiteral("a"), QStringLiteral("1")}));
                    }},
        ProfileCase{"CommaListIsNoDomains", R"({"domains":"a,b"})",
                    [](const KivoProfile& p) { EXPECT_TRUE(p.domains.isEmpty()); }},
        ProfileCase{
            "LastActiveFallsBackToCreation", R"({"updatedAt":0,"createdAt":1700000000000})",
            [](const KivoProfile& p) { EXPECT_EQ(p.lastActiveAt.toMSecsSinceEpoch(), 1700000000000); }},
        ProfileCase{
            "MissingTimesAreNow", R"({})",
            [](const KivoProfile& p) { EXPECT_EQ(p.createdAt.toMSecsSinceEpoch(), 1'800'000'000'000); }},
        ProfileCase{"LanguageZeroIsTheCurrentLanguage", R"({"language":0})",
                    [](const KivoProfile& p) { EXPECT_EQ(p.language, 1); }},
        ProfileCase{"SnakeCaseExtWs", R"({"ext_ws":"2"})",
                    [](const KivoProfile& p) { EXPECT_EQ(p.extWs, 2); }},
        ProfileCase{"EmptyIconIsPerson", R"({"icon":""})",
                    [](const KivoProfile& p) { EXPECT_EQ(p.icon, ResIcons::person); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KivoActivityForm, ReadsTheServerFormAndSendsItBackUnchanged) {
    const Json reply =
        Json::parse(R"({"id":"41","kivoId":3001,"deviceId":"d-1","eventType":"patientConversation",
        "payload":"","opId":"op-9","createdAt":0})");
    const KivoActivity activity = KivoApi::activityFromServer(reply, 1'700'000'000'000);
    EXPECT_EQ(activity.type, KivoActivityType::clientConversation);
    EXPECT_EQ(activity.content, QStringLiteral("patientConversation"));
    EXPECT_EQ(activity.timestamp.toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_EQ(activity.targetKivoId, QStringLiteral("3001"));
    EXPECT_EQ(
        activity.metadata.dump(),
        R"({"deviceId":"d-1","eventType":"patientConversation","payload":"","opId":"op-9","serverId":"41"})");
    EXPECT_EQ(
        KivoApi::activityToServer(activity).dump(),
        R"({"kivoId":3001,"deviceId":"d-1","eventType":"patientConversation","payload":"patientConversation",)"
        R"("opId":"op-9"})");
    const Json unknown = Json::parse(R"({"eventType":"somethingNew","payload":"p"})");
    EXPECT_EQ(KivoApi::activityFromServer(unknown, 1).type, KivoActivityType::homeConversation);
}

TEST(KivoProfileForm, SendsAnUnparsableUserAsMinusOneAndADisabledProfileWithStatusOne) {
    KivoProfile profile = sampleProfile();
    profile.id = 5;
    profile.userId = QStringLiteral("u-7");
    profile.isActive = false;
    const Json json = KivoApi::profileToServer(profile);
    EXPECT_EQ(json["id"], 5);
    EXPECT_EQ(json["userId"], -1);
    EXPECT_EQ(json["status"], 1);
}

// ---- Sessions ------------------------------------------------------------------------------

struct PromptsCase {
    const char* name;
    const char* prompts;
    bool saved;
};

class SessionSaveRule : public Clients, public ::testing::WithParamInterface<PromptsCase> {};

TEST_P(SessionSaveRule, SavesOnlyARealExchange) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json{{"id", 1}}));
    SessionApi::SaveArgs args = sessionArgs();
    args.prompts = QString::fromUtf8(GetParam().prompts);
    const Json result = runTask(sessions.saveSession(args));
    EXPECT_EQ(gateway.requests().size(), GetParam().saved ? 1 : 0);
    EXPECT_EQ(result, GetParam().saved ? Json({{"id", 1}}) : Json::object());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SessionSaveRule,
    ::testing::Values(
        PromptsCase{"Empty", "  ", false}, PromptsCase{"EmptyList", "[]", false},
        PromptsCase{"NotJson", "[{", false}, PromptsCase{"NotAList", R"({"role":"user"})", false},
        PromptsCase{"OnlySystemAndTool", R"([{"role":"system","content":"s"},{"role":"tool","content":"t"}])",
                    false},
        PromptsCase{"BlankUserThenAssistant",
                    R"([{"role":"user","content":"  "},{"role":"assistant","content":"answer"}])", true},
        PromptsCase{"ListContentEndsTheTest",
                    R"([{"role":"user","content":["x"]},{"role":"user","content":"hello"}])", false},
        PromptsCase{"NonObjectsAreSkipped", R"([1,"x",{"role":"user","content":"hi"}])", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DetailCase {
    const char* name;
    const char* detail;
    const char* sent;
};

class SessionDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(SessionDetail, AlwaysCarriesTheUuid) {
    EXPECT_EQ(SessionApi::normalizeDetail(QString::fromUtf8(GetParam().detail), QStringLiteral("u-1"))
                  .toStdString(),
              GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SessionDetail,
    ::testing::Values(DetailCase{"Empty", " ", R"({"uuid":"u-1"})"},
                      DetailCase{"Array", "[1]", R"({"uuid":"u-1"})"},
                      DetailCase{"NotJson", "{x", R"({"uuid":"u-1"})"},
                      DetailCase{"UuidAddedLast", R"({"a":1})", R"({"a":1,"uuid":"u-1"})"},
                      DetailCase{"EmptyUuidReplaced", R"({"uuid":"","a":1})", R"({"uuid":"u-1","a":1})"},
                      DetailCase{"OwnUuidKept", R"({"uuid":"mine"})", R"({"uuid":"mine"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clients, SessionDetailWithANumberUuidFailsAndIsRecorded) {
    SessionApi::SaveArgs args = sessionArgs();
    args.detail = QStringLiteral(R"({"uuid":7})");
    EXPECT_TRUE(failureOf(sessions.saveSession(args)));
    EXPECT_TRUE(gateway.requests().isEmpty());
    EXPECT_EQ(log->recorded(), 1);
}

TEST_F(Clients, SingleSessionReadsAnswerNullAndDeletionFalseAfterRecording) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200));
    EXPECT_FALSE(runTask(sessions.querySessionById(1)).has_value());
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array()));
    EXPECT_FALSE(runTask(sessions.querySessionByUuid(1, 2, QStringLiteral("u"))).has_value());
    // Code 200 without "success".
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json(true)));
    EXPECT_FALSE(runTask(sessions.deleteSessionById(1)));
    gateway.on(QStringLiteral("/*"),
               RestReply::json(200, Json{{"code", 200}, {"data", true}, {"success", "yes"}}));
    EXPECT_FALSE(runTask(sessions.deleteSessionById(1)));
    gateway.on(QStringLiteral("/*"),
               RestReply::json(200, Json{{"code", 200}, {"data", true}, {"success", true}}));
    EXPECT_TRUE(runTask(sessions.deleteSessionById(1)));
    EXPECT_EQ(log->recorded(), 3);
}

// ---- Retrieval chunks ---------------------------------------------------------------------------

DatasetRow chunkRow(int i) {
    return std::make_shared<EmbeddingChunk>(i, QStringLiteral("q%1").arg(i), QStringLiteral("a"),
                                            QStringLiteral("s"), 6202, 30, std::nullopt);
}

struct UploadCase {
    const char* name;
    int rows;
    QList<int> batchSizes;
    QList<double> progress;
};

class ChunkUpload : public Clients, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(ChunkUpload, SendsBatchesOfTenAndReportsEach) {
    const Json chunk = framework::toJson(*std::static_pointer_cast<EmbeddingChunk>(chunkRow(1)));
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array({chunk})));
    QList<DatasetRow> rows;
    for (int i = 0; i < GetParam().rows; ++i) {
        rows << chunkRow(i);
    }
    QList<double> progress;
    int done = 0;
    qsizetype collected = 0;
    runTask(rag.uploadChunkJsonl(
        6202, rows,
        [&](const QList<EmbeddingChunk>& chunks) {
            ++done;
            collected = chunks.size();
        },
        [&](double percent) { progress << percent; }));
    QList<int> sizes;
    for (const test::HttpRequest& request : gateway.requests()) {
        sizes << int(request.json()["chunks"].size());
        EXPECT_EQ(request.json()["datasetId"], 6202);
    }
    EXPECT_EQ(sizes, GetParam().batchSizes);
    EXPECT_EQ(progress, GetParam().progress);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(collected, GetParam().batchSizes.size());
}

INSTANTIATE_TEST_SUITE_P(Table, ChunkUpload,
                         ::testing::Values(UploadCase{"TwentyFive", 25, {10, 10, 5}, {33.33, 66.67, 100.0}},
                                           UploadCase{"Ten", 10, {10}, {100.0}},
                                           UploadCase{"None", 0, {0}, {100.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clients, AFailingBatchEndsTheUploadWithoutDone) {
    gateway.onSequence(QStringLiteral("/*"),
                       {RestReply::envelope(200, Json::array()), RestReply::envelope(200, Json::object())});
    QList<DatasetRow> rows;
    for (int i = 0; i < 15; ++i) {
        rows << chunkRow(i);
    }
    int done = 0;
    QList<double> progress;
    EXPECT_TRUE(failureOf(rag.uploadChunkJsonl(
        6202, rows, [&](const QList<EmbeddingChunk>&) { ++done; }, [&](double p) { progress << p; })));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(progress, QList<double>{50.0});
    EXPECT_EQ(log->recorded(), 1);
}

// ---- Studio ----------------------------------------------------------------------------------

TEST_F(Clients, StudioRepliesOfTheWrongShapeFailAndAreRecorded) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, kAgent));
    EXPECT_TRUE(failureOf(agents.queryStudioAgentsByProject(-1, 0)));
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array({kAgent})));
    EXPECT_TRUE(failureOf(agents.queryStudioAgent(6001)));
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array({kTemplate, 3})));
    EXPECT_TRUE(failureOf(templates.queryStudioTemplatesByProject(-1, 0)));
    Json missing = kDataset;
    missing.erase("code");
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, missing));
    EXPECT_TRUE(failureOf(datasets.queryStudioDataset(6201)));
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json(nullptr)));
    EXPECT_EQ(failureText(datasets.globalCodeExist(QStringLiteral("c"))), QStringLiteral("data is null"));
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json("true")));
    EXPECT_TRUE(failureOf(datasets.globalCodeExist(QStringLiteral("c"))));
    gateway.on(QStringLiteral("/*"), RestReply::raw(200, "ok"));
    EXPECT_TRUE(failureOf(templates.queryStudioTemplate(6101)));
    EXPECT_EQ(log->recorded(), 7);
}

TEST_F(Clients, TemplateNodesReadTheSameFromAListOrItsJsonText) {
    const Json nodes = Json::parse(R"([{"id":1,"name":"n","label":"开始","data":{"nodeType":101}}])");
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, nodes));
    const auto fromList = runTask(templates.queryStudioTemplateNodes(6101));
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json(nodes.dump())));
    const auto fromText = runTask(templates.queryStudioTemplateNodes(6101));
    ASSERT_EQ(fromList.size(), 1);
    EXPECT_EQ(fromList, fromText);
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json("[{")));
    EXPECT_TRUE(failureOf(templates.queryStudioTemplateNodes(6101)));
    EXPECT_EQ(log->recorded(), 1);
}

struct FlowCase {
    const char* name;
    std::optional<int> tableType;
    int flowType;
};

class ResourceFlowType : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ResourceFlowType, FollowsTheTableType) {
    EXPECT_EQ(ResourceApi::resourceBody(1, 1, resourceItem(GetParam().tableType))["flowType"],
              GetParam().flowType);
}

INSTANTIATE_TEST_SUITE_P(Table, ResourceFlowType,
                         ::testing::Values(FlowCase{"Quiz", 3, 4}, FlowCase{"Tools", 44, 39},
                                           FlowCase{"Other", 5, 0}, FlowCase{"Card", 29, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clients, AResourceWithoutATableTypeFailsBeforeSending) {
    EXPECT_TRUE(failureOf(resources.updateStudioResource(6001, 1, resourceItem(std::nullopt))));
    EXPECT_TRUE(gateway.requests().isEmpty());
    EXPECT_EQ(log->recorded(), 1);
}

// ---- Tools documents -----------------------------------------------------------------------

TEST_F(Clients, ToolsReplyShapeFailuresReachTheCallerUnrecorded) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array()));
    EXPECT_EQ(failureText(generate.getToolsJson({1})),
              QStringLiteral("Generate API response data must be an object"));
    Json receipt = kReceipt;
    receipt.erase("acceptedAt");
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, receipt));
    EXPECT_EQ(failureText(generate.createToolsJson({})), QStringLiteral("Missing or invalid acceptedAt"));
    gateway.on(QStringLiteral("/*"),
               RestReply::envelope(200, Json::parse(R"({"page":{"size":1,"total":1,"current":1},
        "result":[3]})")));
    EXPECT_EQ(failureText(generate.queryMyToolsJsonPage({})),
              QStringLiteral("Generate API item must be an object"));
    EXPECT_EQ(log->recorded(), 0);

    gateway.on(QStringLiteral("/*"), RestReply::envelope(500, std::nullopt, QStringLiteral("busy")));
    EXPECT_EQ(failureText(generate.getToolsJson({1})), QStringLiteral("busy"));
    EXPECT_EQ(log->recorded(), 1);
}

TEST(ToolsJsonSummary, ReadsNumbersStrictlyAndOptionalsLeniently) {
    const Json base =
        Json::parse(R"({"id":1,"name":"n","status":"2","authorId":3.9,"minutes":"abc","updateTime":5,
        "createTime":"6"})");
    const ToolsJsonSummary s = ToolsJsonSummary::fromJson(base);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.authorId, 3);
    EXPECT_FALSE(s.minutes.has_value());
    EXPECT_EQ(s.createTime, 6);
    Json word = base;
    word["status"] = "draft";
    try {
        ToolsJsonSummary::fromJson(word);
        ADD_FAILURE() << "a word status was read";
    } catch (const ToolsJsonFormatError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Missing or invalid status"));
    }
}

// ---- Praxis administration ----------------------------------------------------------------------

TEST_F(Clients, PraxisResourcesFromAListOrRecordsAndCompletedFromTheServerForm) {
    const Json record = Json::parse(R"({"resourceId":"r1","resourceType":"drug","name":"舍曲林",
        "payloadJson":{"dose":"50 mg"},"updatedAt":"2026-01-01"})");
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array({record, 5})));
    const auto fromList = runTask(praxis.queryPraxisResources(Json::object()));
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json{{"records", Json::array({record})}}));
    const auto fromRecords = runTask(praxis.queryPraxisResources(Json::object()));
    ASSERT_EQ(fromList.size(), 1);
    EXPECT_EQ(fromList, fromRecords);
    EXPECT_EQ(fromList[0].resourceVersion, 1);
    EXPECT_EQ(fromList[0].payload, Json({{"dose", "50 mg"}}));
    EXPECT_EQ(fromList[0].lifecycleStatus, PraxisResourceLifecycleStatus::draft);
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json{{"items", Json::array({record})}}));
    EXPECT_TRUE(runTask(praxis.queryPraxisResources(Json::object())).isEmpty());
}

TEST_F(Clients, PraxisShapeAndCodeFailuresAreRecordedAndRethrown) {
    gateway.on(QStringLiteral("/*"), RestReply::envelope(200, Json::array()));
    EXPECT_EQ(failureText(praxis.syncPraxisResourceDraft(Json::object())),
              QStringLiteral("Praxis admin API data must be an object"));
    gateway.on(QStringLiteral("/*"), RestReply::json(200, Json::parse(R"({"code":200.0,"data":{}})")));
    EXPECT_TRUE(failureOf(praxis.syncPraxisResourceDraft(Json::object())));
    gateway.on(QStringLiteral("/*"), RestReply::raw(200, "plain text"));
    EXPECT_EQ(failureText(praxis.syncPraxisResourceDraft(Json::object())),
              QStringLiteral("Praxis admin API response must be an object"));
    EXPECT_EQ(log->recorded(), 3);
}

}  // namespace
}  // namespace qd::models
