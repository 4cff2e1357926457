#include "tessary/services/harness_sync_service.h"
#include "models/api/harness_api.h"
#include "models/harness/harness_manifest.h"
#include "models/tests/workbench_api_fixture.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/services/harness_install_snapshot.h"
#include "tessary/services/harness_store.h"
#include "tessary/services/package_files.h"
#include "tessary/tests/services/package_test_support.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/log_capture.h"
#include "testing/temp_home.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::RestReply;
using test::runTask;
using test::ZipEntry;
using namespace package_test;

constexpr int kRes = 9;  // code "res" under product line 1

const char* kManifestPath = "/workbench/queryHarnessRuntimeManifest";
const char* kReportPath = "/workbench/saveHarnessRuntimeSyncReport";

// A loopback backend and package host, fake preferences and a system folder of its own.
class HarnessSync : public models::test_support::WorkbenchApiTest {
protected:
    HarnessSync() {
        gateway.on(QString::fromLatin1(kReportPath), RestReply::envelope(200, Json::object()));
        environment.merchant = [] { return QStringLiteral("m1"); };
        environment.systemDir = [this] { return system.path(); };
        environment.productLine = [] { return qint64(1); };
        environment.versionCode = [] { return 51; };
    }

    std::shared_ptr<HarnessSyncService> service(std::shared_ptr<ResourceRegistry> registry = nullptr) {
        return std::make_shared<HarnessSyncService>(api, preferences, std::move(registry), environment);
    }

    // Serves a package and gives its manifest item.
    Json serve(const char* idKey, const QString& id, const QString& version, const QList<ZipEntry>& entries,
               std::optional<QString> sha = std::nullopt) {
        const QByteArray bytes = test::zipArchive(entries);
        const QString path = QStringLiteral("/pkg/%1-%2.zip").arg(id, version);
        gateway.onOutsideBase("GET", path, RestReply::file(bytes));
        return Json{{idKey, id.toStdString()},
                    {"version", version.toStdString()},
                    {"packageUrl", (gateway.origin() + path).toStdString()},
                    {"sha256", sha.value_or(sha256Of(bytes)).toStdString()},
                    {"enabled", true}};
    }
    Json plugin(const QString& id, const QString& version = "1.0.0") {
        return serve("pluginId", id, version,
                     {ZipEntry::file(id + "/plugin.json", pluginDocument(id, version))});
    }
    Json skill(const QString& id, const QString& version = "1.0.0") {
        return serve("skillId", id, version, {ZipEntry::file(id + "/SKILL.md", skillDocument(id))});
    }
    Json scenario(const QString& id, const QString& version = "1.0.0") {
        return serve("scenarioId", id, version,
                     {ZipEntry::file(id + "/SCENARIO.md", scenarioDocument(id, version))});
    }
    Json kb(const QString& id, const QString& version = "1.0") {
        Json item = serve("kbId", id, version, {ZipEntry::file("guide.md", "# guide")});
        item["urn"] = "urn:crv:kb:system:" + id.toStdString() + "@1.0.0";
        return item;
    }
    void publish(Json manifest) {
        manifest["manifestVersion"] = manifest.value("manifestVersion", "2026.12.1");
        gateway.on(QString::fromLatin1(kManifestPath), RestReply::envelope(200, manifest));
    }
    QList<Json> reports() const {
        QList<Json> out;
        for (const test::HttpRequest& request : gateway.requests(QString::fromLatin1(kReportPath))) {
            out << request.json();
        }
        return out;
    }
    Json record(const QString& key) const {
        return Json::parse(preferences->value(key).toString().toStdString());
    }
    QString languageKey(int language = kRes) {
        auto s = service();
        return s->installStateKey(s->buildManifestRequest(std::nullopt, language));
    }
    QString kbKey() {
        auto s = service();
        return s->kbInstallStateKey(s->buildManifestRequest(std::nullopt, kRes));
    }
    HarnessSyncSummary sync(int language = kRes) {
        return runTask(service()->syncManifest(std::nullopt, false, language));
    }

    std::shared_ptr<models::HarnessApi> api = std::make_shared<models::HarnessApi>(dio);
    std::shared_ptr<test::FakePreferences> preferences = std::make_shared<test::FakePreferences>();
    QTemporaryDir system;
    HarnessSyncEnvironment environment;
};

TEST_F(HarnessSync, InstallsEachKindVerifiesRecordsAndReports) {
    publish(Json{{"plugins", {plugin("scale-scoring")}},
                 {"skills", {skill("followup-summary")}},
                 {"scenarios", {scenario("followup")}},
                 {"kbs", {kb("drug-guide")}}});
    const HarnessSyncSummary summary = sync();
    EXPECT_EQ(summary.result, QStringLiteral("SUCCESS"));
    EXPECT_EQ(summary.installed, 4);
    EXPECT_EQ(summary.errorCode, std::nullopt);
    EXPECT_TRUE(summary.operationId.startsWith("harness-") && summary.operationId.endsWith("-macos"));
    const QString base = system.path() + "/m1/res/";
    EXPECT_TRUE(QFile::exists(base + "plugins/scale-scoring/plugin.json"));
    EXPECT_TRUE(QFile::exists(base + "skills/followup-summary/SKILL.md"));
    EXPECT_TRUE(QFile::exists(base + "scenarios/followup/SCENARIO.md"));
    EXPECT_TRUE(QFile::exists(system.path() + "/m1/kbs/drug-guide/1.0/guide.md"));
    EXPECT_TRUE(
        languageKey().endsWith(QStringLiteral("harnessInstallStateV1|1|tessary|desktop|full|9|macos|m1")))
        << languageKey().toStdString();
    const Json language = record(languageKey());
    EXPECT_EQ(language["kbs"], Json::object());
    const Json entry = language["skills"]["followup-summary"];
    EXPECT_EQ(entry["installPath"], (base + "skills/followup-summary").toStdString());
    EXPECT_EQ(entry["source"], "network");
    EXPECT_EQ(entry["appVersionCode"], 51);
    EXPECT_EQ(record(kbKey())["kbs"]["drug-guide"]["version"], "1.0");
    ASSERT_EQ(reports().size(), 1);
    EXPECT_EQ(reports()[0]["detail"], Json::parse(R"({"installed":4,"upgraded":0,"skipped":0,"failed":0})"));
    EXPECT_EQ(reports()[0]["result"], "SUCCESS");
    // Nothing temporary stays behind in the system folders.
    for (const QString& path : treeOf(system.path())) {
        EXPECT_FALSE(path.contains("staging") || path.contains("backup")) << path.toStdString();
    }

    // The same manifest again: every package is there and intact.
    const HarnessSyncSummary again = sync();
    EXPECT_EQ(again.installed, 0);
    EXPECT_EQ(again.skipped, 4);
    EXPECT_EQ(again.result, QStringLiteral("PARTIAL_SUCCESS"));
    EXPECT_EQ(again.errorCode, QStringLiteral("PACKAGES_SKIPPED"));
    EXPECT_EQ(again.errorMessage, QStringLiteral("4 items skipped: installed=4"));
}

class HarnessOutcomes;

struct OutcomeCase {
    const char* name;
    std::function<Json(HarnessOutcomes&)> manifest;
    QList<HarnessPackageSyncResult> results;
    QString result;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
};

class HarnessOutcomes : public HarnessSync, public ::testing::WithParamInterface<OutcomeCase> {
public:
    // Fixture helpers for the table, reachable from its lambdas.
    Json pluginItem(const QString& id) { return plugin(id); }
    Json skillItem(const QString& id) { return skill(id); }
    Json scenarioItem(const QString& id) { return scenario(id); }
    Json serveItem(const char* key, const QString& id, const QString& version, const QList<ZipEntry>& entries,
                   std::optional<QString> sha = std::nullopt) {
        return serve(key, id, version, entries, sha);
    }
    QString origin() const { return gateway.origin(); }
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(HarnessOutcomes, ResultsCodesAndMessages) {
    const OutcomeCase& c = GetParam();
    publish(c.manifest(*this));
    const HarnessSyncSummary summary = sync();
    EXPECT_EQ(summary.results, c.results);
    EXPECT_EQ(summary.result, c.result);
    EXPECT_EQ(summary.errorCode, c.errorCode);
    EXPECT_EQ(summary.errorMessage, c.errorMessage);
    ASSERT_EQ(reports().size(), 1);
    const Json report = reports()[0];
    EXPECT_EQ(report["result"], c.result == "NO_RESOURCE" ? "SUCCESS" : c.result.toStdString());
    EXPECT_EQ(report["detail"]["installed"], summary.installed);
    EXPECT_EQ(report["detail"]["failed"], summary.failed);
}

using A = HarnessPackageSyncAction;
const QString kSkippedOne = QStringLiteral("1 items skipped: ");

INSTANTIATE_TEST_SUITE_P(
    Table, HarnessOutcomes,
    ::testing::Values(
        OutcomeCase{"disabled_is_no_skip",
                    [](HarnessOutcomes& t) {
                        Json off = t.skillItem("off");
                        off["enabled"] = false;
                        return Json{{"plugins", {t.pluginItem("p")}}, {"skills", {off}}};
                    },
                    {{"p", A::installed, "installed"}, {"off", A::skipped, "disabled"}},
                    "SUCCESS",
                    "PACKAGES_SKIPPED",
                    std::nullopt},
        OutcomeCase{"platform_mismatch",
                    [](HarnessOutcomes& t) {
                        Json web = t.skillItem("web");
                        web["allowedPlatforms"] = {"web"};
                        return Json{{"plugins", {t.pluginItem("p")}}, {"skills", {web}}};
                    },
                    {{"p", A::installed, "installed"}, {"web", A::skipped, "platform_mismatch"}},
                    "PARTIAL_SUCCESS",
                    "CAPABILITY_MISMATCH",
                    kSkippedOne + "platform_mismatch=1"},
        OutcomeCase{"missing_url_and_bad_digest",
                    [](HarnessOutcomes& t) {
                        Json bare = t.skillItem("bare");
                        bare.erase("packageUrl");
                        Json odd = t.scenarioItem("odd");
                        odd["sha256"] = "abc";
                        return Json{{"skills", {bare}}, {"scenarios", {odd}}};
                    },
                    {{"bare", A::skipped, "missing_url"}, {"odd", A::skipped, "invalid_sha256"}},
                    "PARTIAL_SUCCESS",
                    "PACKAGES_SKIPPED",
                    "2 items skipped: missing_url=1, invalid_sha256=1"},
        OutcomeCase{"one_install_fails",
                    [](HarnessOutcomes& t) {
                        Json gone = t.skillItem("gone");
                        gone["packageUrl"] = (t.origin() + "/pkg/none.zip").toStdString();
                        return Json{{"plugins", {t.pluginItem("p")}}, {"skills", {gone}}};
                    },
                    {{"p", A::installed, "installed"}, {"gone", A::failed, "install_failed"}},
                    "PARTIAL_SUCCESS",
                    "INSTALL_FAILED",
                    "Some packages failed to install"},
        OutcomeCase{"wrong_sha256_fails_every_kind",
                    [](HarnessOutcomes& t) {
                        const QString zero(64, u'0');
                        return Json{
                            {"skills",
                             {t.serveItem("skillId", "s", "1.0.0",
                                          {ZipEntry::file("s/SKILL.md", skillDocument("s"))}, zero)}},
                            {"scenarios",
                             {t.serveItem("scenarioId", "sc", "1.0.0",
                                          {ZipEntry::file("sc/SCENARIO.md", scenarioDocument("sc", "1.0.0"))},
                                          zero)}},
                            {"kbs", {t.serveItem("kbId", "k", "1.0", {ZipEntry::file("a.md", "a")}, zero)}}};
                    },
                    {{"s", A::failed, "install_failed"},
                     {"sc", A::failed, "install_exception"},
                     {"k", A::failed, "install_exception"}},
                    "FAILED",
                    "INSTALL_FAILED",
                    "Some packages failed to install"},
        OutcomeCase{
            "foreign_scenario_and_wrong_version",
            [](HarnessOutcomes& t) {
                return Json{
                    {"scenarios",
                     {t.serveItem("scenarioId", "want", "1.0.0",
                                  {ZipEntry::file("other/SCENARIO.md", scenarioDocument("other", "1.0.0"))}),
                      t.serveItem("scenarioId", "ver", "2.0.0",
                                  {ZipEntry::file("ver/SCENARIO.md", scenarioDocument("ver", "1.0.0"))})}}};
            },
            {{"want", A::failed, "install_exception"}, {"ver", A::failed, "install_exception"}},
            "FAILED",
            "INSTALL_FAILED",
            "Some packages failed to install"},
        OutcomeCase{"plugin_naming_another_id",
                    [](HarnessOutcomes& t) {
                        return Json{
                            {"plugins",
                             {t.serveItem("pluginId", "want", "1.0.0",
                                          {ZipEntry::file("plugin.json", pluginDocument("other"))})}}};
                    },
                    {{"want", A::failed, "outsideExpectedRoot"}},
                    "FAILED",
                    "INSTALL_FAILED",
                    "Some packages failed to install"},
        OutcomeCase{"zip_slip_refused",
                    [](HarnessOutcomes& t) {
                        return Json{
                            {"kbs",
                             {t.serveItem("kbId", "k", "1.0", {ZipEntry::file("../../escaped.md", "x")})}}};
                    },
                    {{"k", A::failed, "install_exception"}},
                    "FAILED",
                    "INSTALL_FAILED",
                    "Some packages failed to install"},
        OutcomeCase{"nothing_installable",
                    [](HarnessOutcomes& t) {
                        Json web = t.scenarioItem("web");
                        web["allowedPlatforms"] = {"web"};
                        Json off = t.serveItem("kbId", "k", "1.0", {ZipEntry::file("a.md", "a")});
                        off["enabled"] = false;
                        return Json{{"scenarios", {web}}, {"kbs", {off}}};
                    },
                    {},
                    "NO_RESOURCE",
                    "NO_RESOURCE",
                    "No installable packages available for this language"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HarnessSync, NotModifiedWithMissingFilesRunsOneForcedFullSync) {
    const Json item = skill("followup-summary");
    publish(Json{{"skills", {item}}});
    sync();
    QDir(system.path() + "/m1/res/skills/followup-summary").removeRecursively();
    gateway.clearRequests();
    test::LogCapture log("quillondesk.tessary");
    gateway.onSequence(
        QString::fromLatin1(kManifestPath),
        {RestReply::envelope(
             200, Json{{"notModified", true}, {"manifestVersion", "2026.12.1"}, {"skills", {item}}}),
         RestReply::envelope(200, Json{{"manifestVersion", "2026.12.1"}, {"skills", {item}}})});
    const HarnessSyncSummary summary =
        runTask(service()->syncManifest(QStringLiteral("2026.12.1"), false, kRes));
    EXPECT_TRUE(
        log.text().contains("Harness manifest not modified but local resources are missing; forcing full "
                            "sync for languageType=9"));
    const auto queries = gateway.requests(QString::fromLatin1(kManifestPath));
    ASSERT_EQ(queries.size(), 2);
    EXPECT_EQ(queries[0].json()["currentManifestVersion"], "2026.12.1");
    EXPECT_TRUE(queries[1].json()["currentManifestVersion"].is_null());
    EXPECT_EQ(summary.results,
              (QList<HarnessPackageSyncResult>{{"followup-summary", A::repaired, "repaired"}}));
    EXPECT_EQ(reports().size(), 1);  // only the forced attempt reports
}

TEST_F(HarnessSync, NotModifiedAndIntactChangesNothing) {
    publish(Json{{"skills", {skill("s")}}, {"agentPolicies", {{{"agentId", "a1"}}}}});
    sync();
    gateway.clearRequests();
    const int writes = preferences->writeCount();
    publish(Json{{"notModified", true}, {"skills", {skill("s")}}, {"agentPolicies", {{{"agentId", "a1"}}}}});
    const HarnessSyncSummary summary = sync();
    EXPECT_TRUE(summary.notModified);
    EXPECT_EQ(summary.result, QStringLiteral("SUCCESS"));
    EXPECT_TRUE(summary.agentPolicies.isEmpty());
    EXPECT_EQ(reports().size(), 0);
    EXPECT_EQ(preferences->writeCount(), writes);
}

TEST_F(HarnessSync, ADamagedSkillIsRepairedAndAnOlderVersionIsNotInstalled) {
    publish(Json{{"skills", {skill("s", "1.1.0")}}});
    sync();
    QFile::remove(system.path() + "/m1/res/skills/s/SKILL.md");
    EXPECT_EQ(sync().results, (QList<HarnessPackageSyncResult>{{"s", A::repaired, "repaired"}}));
    publish(Json{{"skills", {skill("s", "1.0.0")}}});
    EXPECT_EQ(sync().results, (QList<HarnessPackageSyncResult>{{"s", A::skipped, "downgrade_blocked"}}));
    publish(Json{{"skills", {skill("s", "1.2.0")}}});
    EXPECT_EQ(sync().results, (QList<HarnessPackageSyncResult>{{"s", A::installed, "installed"}}));
}

TEST_F(HarnessSync, SameLanguageAttemptsRunOneAfterTheOther) {
    publish(Json{{"skills", {skill("s")}}});
    gateway.on(
        QString::fromLatin1(kManifestPath),
        RestReply::envelope(200, Json{{"manifestVersion", "v"}, {"skills", {skill("s")}}}).delayed(150));
    auto first = service()->syncManifest(std::nullopt, false, kRes);
    auto second = service()->syncManifest(std::nullopt, false, kRes);
    runTask(std::move(first));
    runTask(std::move(second));
    QStringList order;
    for (const test::HttpRequest& request : gateway.requests()) {
        order << request.path.section(u'/', -1);
    }
    order.removeAll("s-1.0.0.zip");
    EXPECT_EQ(order, (QStringList{"queryHarnessRuntimeManifest", "saveHarnessRuntimeSyncReport",
                                  "queryHarnessRuntimeManifest", "saveHarnessRuntimeSyncReport"}));
}

// After the account's teardown a running attempt ends without reporting, and a new one asks
// nothing: the client's session services may already be gone.
TEST_F(HarnessSync, AStoppedSyncMakesNoMoreBackendCalls) {
    publish(Json{{"skills", {skill("s")}}});
    gateway.on(
        QString::fromLatin1(kManifestPath),
        RestReply::envelope(200, Json{{"manifestVersion", "v"}, {"skills", {skill("s")}}}).delayed(150));
    const auto stopped = service();
    auto running = stopped->syncManifest(std::nullopt, false, kRes);
    stopped->dispose();
    try {
        runTask(std::move(running));
    } catch (const std::exception&) {
    }
    try {
        runTask(stopped->syncManifest(std::nullopt, false, kRes));
    } catch (const std::exception&) {
    }
    EXPECT_EQ(gateway.requests(QString::fromLatin1(kManifestPath)).size(), 1);
    EXPECT_TRUE(gateway.requests(QString::fromLatin1(kReportPath)).isEmpty());
}

TEST_F(HarnessSync, LanguagesSyncingAtOnceKeepEachOthersKnowledgeBases) {
    const Json a = kb("guide-a");
    const Json b = kb("guide-b");
    gateway.on(QString::fromLatin1(kManifestPath),
               RestReply::handler([a, b](const test::HttpRequest& request) {
                   const bool english = request.json()["languageType"] == 4;
                   return RestReply::envelope(200, Json{{"manifestVersion", "v"}, {"kbs", {english ? a : b}}})
                       .delayed(english ? 50 : 0);
               }));
    auto first = service()->syncManifest(std::nullopt, false, 4);
    auto second = service()->syncManifest(std::nullopt, false, kRes);
    runTask(std::move(first));
    runTask(std::move(second));
    const Json kbs = record(kbKey())["kbs"];
    EXPECT_TRUE(kbs.contains("guide-a"));
    EXPECT_TRUE(kbs.contains("guide-b"));
}

QCoro::Task<QString> copyOut(QString source) {
    const QString path = package_files::createTempFile(QStringLiteral("test_asset_"), QStringLiteral(".zip"));
    QFile::remove(path);
    QFile::copy(source, path);
    co_return path;
}

TEST_F(HarnessSync, ShippedArchivesInstallWithoutNetworkAndAreRemovedAfterUse) {
    QTemporaryDir assets;
    const QByteArray good = test::zipArchive({ZipEntry::file("s/SKILL.md", skillDocument("s"))});
    test::writeBytes(assets.filePath("s.zip"), good);
    const QString bad = assets.filePath("bad.zip");
    test::writeBytes(bad, test::zipArchive({ZipEntry::file("t/SKILL.md", skillDocument("t"))}));
    const Json manifest{{"manifestVersion", "asset:1"},
                        {"skills",
                         {{{"skillId", "s"},
                           {"version", "1.0.0"},
                           {"packageUrl", "https://assets.invalid/skills/s.zip"},
                           {"sha256", sha256Of(good).toStdString()}},
                          {{"skillId", "t"},
                           {"version", "1.0.0"},
                           {"packageUrl", "https://assets.invalid/skills/bad.zip"},
                           {"sha256", std::string(64, '0')}}}}};
    QStringList handed;
    HarnessArchiveProvider provider = [&](HarnessPackageKind, QString, QString url) {
        const QString name = assets.filePath(url.section(u'/', -1));
        auto task = copyOut(name);
        return task;
    };
    const HarnessSyncSummary summary = runTask(
        service()->installBundledArchives(provider, kRes, models::HarnessManifest::fromJson(manifest)));
    EXPECT_TRUE(summary.operationId.startsWith("harness-bundled-assets-"));
    EXPECT_EQ(summary.results, (QList<HarnessPackageSyncResult>{{"s", A::installed, "installed"},
                                                                {"t", A::failed, "install_failed"}}));
    EXPECT_EQ(record(languageKey())["skills"]["s"]["source"], "bundledAsset");
    EXPECT_TRUE(gateway.requests().isEmpty());
    for (const QString& file : QDir(package_files::privateTempDir()).entryList({"test_asset_*"})) {
        ADD_FAILURE() << "left behind: " << file.toStdString();
    }
}

TEST_F(HarnessSync, ASyncedSkillShowsInTheRegistryAndKnowledgeBasesRegister) {
    test::TempHome home;
    UnifiedPathService paths([] { return false; });
    auto registry = std::make_shared<ResourceRegistry>(paths);
    runTask(registry->preloadAll(QStringLiteral("m1"), QStringLiteral("u1")));
    registry->activateLanguage(QStringLiteral("res"));
    environment.systemDir = [&paths] { return paths.getSystemDir(); };
    publish(Json{{"skills", {skill("followup-summary")}}, {"kbs", {kb("drug-guide")}}});
    const HarnessSyncSummary summary =
        runTask(std::make_shared<HarnessSyncService>(api, preferences, registry, environment)
                    ->syncManifest(std::nullopt, false, kRes));
    EXPECT_EQ(summary.installed, 2);
    QStringList names;
    for (const SkillInfo& s : registry->activeSkills()) {
        names << s.name;
    }
    EXPECT_TRUE(names.contains("followup-summary")) << names.join(",").toStdString();
    EXPECT_NE(registry->resources().find("urn:crv:kb:system:drug-guide@1.0.0"), nullptr);
}

TEST_F(HarnessSync, TheStoreRemembersTheVersionAndPoliciesAndRunsOneSyncAtATime) {
    publish(
        Json{{"manifestVersion", "7"}, {"skills", {skill("s")}}, {"agentPolicies", {{{"agentId", "a1"}}}}});
    auto store = std::make_shared<HarnessStore>(service());
    auto first = store->sync(kRes);
    auto second = store->sync(kRes);  // returns at once
    runTask(std::move(second));
    EXPECT_TRUE(store->isSyncing().get());
    runTask(std::move(first));
    EXPECT_FALSE(store->isSyncing().get());
    EXPECT_EQ(gateway.requestCount(QString::fromLatin1(kManifestPath)), 1);
    const QString key = store->contextKey(kRes);
    EXPECT_EQ(key, QStringLiteral("harness_manifest_v1|1|m1|tessary|9"));
    EXPECT_EQ(preferences->value(key).toString(), QStringLiteral("7"));
    EXPECT_TRUE(store->agentPolicies().contains("a1"));

    // A new store reads them back and announces the version it has.
    auto next = std::make_shared<HarnessStore>(service());
    runTask(next->sync(kRes));
    EXPECT_EQ(gateway.requests(QString::fromLatin1(kManifestPath)).last().json()["currentManifestVersion"],
              "7");
}

TEST_F(HarnessSync, MultiLanguageSyncAsksOnceAndSyncsEachLanguage) {
    const Json item = skill("s");
    gateway.on("/workbench/queryHarnessManifestByLanguages",
               RestReply::envelope(
                   200, Json{{"manifests",
                              {{{"languageType", 2}, {"skills", {item}}},
                               {{"skills", {item}}},
                               {{"languageType", 2}, {"manifestVersion", "second"}, {"skills", {item}}}}}}));
    HarnessMultiLangSyncService multi(service());
    const auto results = runTask(multi.syncManifests({4, 4, 2}));
    ASSERT_EQ(gateway.requestCount("/workbench/queryHarnessManifestByLanguages"), 1);
    EXPECT_EQ(gateway.requests("/workbench/queryHarnessManifestByLanguages")[0].json()["languageTypes"],
              Json::parse("[4,2]"));
    EXPECT_EQ(results.keys(), (QList<qint64>{4, 2}));
    EXPECT_EQ(results.value(4)->result, QStringLiteral("FAILED"));
    EXPECT_EQ(results.value(2)->result, QStringLiteral("SUCCESS"));
    EXPECT_EQ(record(languageKey(2))["skills"]["s"]["manifestVersion"], "second");
    EXPECT_EQ(reports().size(), 0);
}

TEST_F(HarnessSync, AScenarioRecordFollowsTheVersionFoundOnDisk) {
    publish(Json{{"scenarios", {scenario("followup", "1.0.0")}}});
    sync();
    // Someone put 1.1.0 in place by hand; the manifest now offers exactly that.
    test::writeBytes(system.path() + "/m1/res/scenarios/followup/SCENARIO.md",
                     scenarioDocument("followup", "1.1.0"));
    test::LogCapture log("quillondesk.tessary");
    publish(Json{{"scenarios", {scenario("followup", "1.1.0")}}});
    EXPECT_EQ(sync().results, (QList<HarnessPackageSyncResult>{{"followup", A::skipped, "installed"}}));
    EXPECT_TRUE(
        log.text().contains("Harness scenario followup state version 1.0.0 differs from installed 1.1.0"));
    EXPECT_EQ(record(languageKey())["scenarios"]["followup"]["version"], "1.1.0");

    // A document that no longer names the scenario drops the record, and the package comes back.
    test::writeBytes(system.path() + "/m1/res/scenarios/followup/SCENARIO.md",
                     scenarioDocument("other", "1.1.0"));
    EXPECT_EQ(sync().results, (QList<HarnessPackageSyncResult>{{"followup", A::installed, "installed"}}));
}

TEST_F(HarnessSync, ASuppliedManifestThatIsNotModifiedWhileFilesAreMissingRepairsFromTheBackend) {
    const Json item = skill("s");
    publish(Json{{"skills", {item}}});
    sync();
    QDir(system.path() + "/m1/res/skills/s").removeRecursively();
    gateway.clearRequests();
    const HarnessSyncSummary summary = runTask(service()->syncSuppliedManifest(
        kRes, models::HarnessManifest::fromJson(Json{{"notModified", true}, {"skills", {item}}})));
    EXPECT_TRUE(summary.operationId.endsWith("-repair"));
    EXPECT_EQ(summary.results, (QList<HarnessPackageSyncResult>{{"s", A::repaired, "repaired"}}));
    EXPECT_EQ(gateway.requestCount(QString::fromLatin1(kManifestPath)), 1);
    EXPECT_EQ(reports().size(), 0);
}

TEST_F(HarnessSync, WorkspaceSnapshotShowsEachPackagesStatus) {
    QTemporaryDir kivo;
    const QString skills = kivo.filePath("skills");
    const QString plugins = kivo.filePath("plugins");
    QDir().mkpath(skills + "/installed");
    QDir().mkpath(plugins + "/orphan");
    Json off = plugin("off");
    off.erase("packageUrl");
    off["enabled"] = false;
    Json web = skill("web");
    web.erase("packageUrl");
    web["allowedPlatforms"] = {"web"};
    Json webScenario = scenario("webscenario");
    webScenario["allowedPlatforms"] = {"web"};
    const Json installedItem = skill("installed");
    const Json staleItem = skill("stale");
    publish(Json{{"plugins", {off, plugin("orphan")}},
                 {"skills", {web, installedItem, staleItem, skill("pending")}},
                 {"scenarios", {webScenario}}});
    auto s = service();
    const QString key = s->kivoInstallStateKey(s->buildManifestRequest(std::nullopt, kRes), "w1");
    const auto entryOf = [](const Json& item, const QString& path) {
        return Json{{"version", item["version"]},
                    {"sha256", item["sha256"]},
                    {"packageUrl", item["packageUrl"]},
                    {"installPath", path.toStdString()}};
    };
    preferences->setValue(
        key, QString::fromStdString(Json{{"skills",
                                          {{"installed", entryOf(installedItem, skills + "/installed")},
                                           {"stale", entryOf(staleItem, skills + "/stale")}}}}
                                        .dump()));
    preferences->setValue(key + "|last_sync", R"({"installed":"7","failed":"x","notModified":"true"})");
    const HarnessKivoInstallSnapshot snapshot =
        runTask(inspectKivoInstallState(s, "w1", plugins, kivo.filePath("scenarios"), skills, kRes));
    QStringList statuses;
    for (const auto* list : {&snapshot.plugins, &snapshot.skills, &snapshot.scenarios}) {
        for (const HarnessPackageInstallSnapshot& p : *list) {
            statuses << p.packageId + u'=' + harnessPackageInstallStatusName(p.status) + u'/' + p.reason;
        }
    }
    EXPECT_EQ(statuses,
              (QStringList{"off=disabled/disabled", "orphan=orphaned/filesystem exists but state mismatched",
                           "web=noUrl/packageUrl missing", "installed=installed/installed",
                           "stale=stale/install path missing", "pending=pending/awaiting install or retry",
                           "webscenario=skipped/platform_mismatch"}));
    EXPECT_EQ(snapshot.skippedCount(), 3);
    ASSERT_TRUE(snapshot.lastSync.has_value());
    EXPECT_EQ(snapshot.lastSync->installed, 7);
    EXPECT_EQ(snapshot.lastSync->failed, 0);
    EXPECT_FALSE(snapshot.lastSync->notModified);
    EXPECT_EQ(snapshot.lastSync->result, QStringLiteral("UNKNOWN"));
    EXPECT_EQ(snapshot.lastSync->toJson().size(), 10u);
}

}  // namespace
}  // namespace qd::tessary
