#include "client/harness/harness_bundled_bootstrap_service.h"
#include "models/api/harness_api.h"
#include "models/tests/workbench_api_fixture.h"
#include "tessary/services/harness_bundled_manifest_exception.h"
#include "tessary/services/harness_sync_service.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/log_capture.h"
#include "testing/zip_writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Json;
using test::runTask;
using test::ZipEntry;

constexpr int kRes = 9;

QString sha(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Assets on disk laid out as in the bundle, a sync service over them and the bootstrap.
class Bootstrap : public models::test_support::WorkbenchApiTest {
protected:
    Bootstrap() {
        environment.merchant = [] { return QStringLiteral("m"); };
        environment.systemDir = [this] { return system.path(); };
        environment.productLine = [] { return qint64(1); };
        environment.versionCode = [] { return 51; };
        settings.assetRoot = assets.path() + u'/';
        settings.merchant = [] { return QStringLiteral("m"); };
        settings.isInternal = [] { return false; };
        settings.versionCode = [] { return 51; };
        settings.productLine = [] { return qint64(1); };
        skillZip =
            test::zipArchive({ZipEntry::file("s/SKILL.md", "---\nname: s\ndescription: d\n---\nBody\n")});
        suite = Json{{"suite", {{"merchant", "m"}, {"id", "suite-1"}, {"suiteVersion", "1.0"}}},
                     {"skills",
                      {{{"skillId", "s"},
                        {"version", "1.0.0"},
                        {"languageType", kRes},
                        {"packageUrl", "https://assets.invalid/skills/s.zip"},
                        {"sha256", sha(skillZip).toStdString()}}}}};
    }

    void put(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(assets.filePath(path)).absolutePath());
        test::writeBytes(assets.filePath(path), bytes);
    }
    // Writes the suite and a catalogue naming it; `edit` changes catalogue, entry and suite first.
    void lay(const std::function<void(Json& catalog, Json& entry, Json& suite)>& edit = {}) {
        Json entry{{"targetLanguageCode", "res"},
                   {"targetLanguageType", kRes},
                   {"manifestAsset", (root + "manifest.json").toStdString()},
                   {"artifactRoot", root.toStdString()},
                   {"sourceMerchant", "m"},
                   {"suiteId", "suite-1"},
                   {"suiteVersion", "1.0"},
                   {"sourceLanguageType", kRes}};
        Json catalog{{"schemaVersion", 2},
                     {"clientAppCode", "corvath_research_desktop"},
                     {"appVersionCode", 51},
                     {"catalogVersion", 7},
                     {"resources", {{"external", {{"m", Json::object()}}}}}};
        if (edit) {
            edit(catalog, entry, suite);
        }
        const QByteArray manifest = QByteArray::fromStdString(suite.dump());
        put(root + "manifest.json", manifest);
        put(root + "skills/s.zip", skillZip);
        if (entry.is_object() && !entry.contains("manifestSha256")) {
            entry["manifestSha256"] = sha(manifest).toUpper().toStdString();  // compared in lower case
        }
        Json& network = catalog["resources"]["external"];
        if (network.is_object() && network["m"].is_object() && !entry.is_null()) {
            network["m"]["res"] = entry;
        }
        if (network.is_null()) {
            catalog["resources"].erase("external");
        }
        put("assets/harness/catalog.json", QByteArray::fromStdString(catalog.dump()));
    }
    std::shared_ptr<HarnessBundledBootstrapService> service() {
        auto sync = std::make_shared<tessary::HarnessSyncService>(std::make_shared<models::HarnessApi>(dio),
                                                                  preferences, nullptr, environment);
        return std::make_shared<HarnessBundledBootstrapService>(sync, preferences, settings);
    }
    Json storedStatus() const {
        return Json::parse(
            preferences->value("harness.bundled_bootstrap.external.m.9").toString().toStdString());
    }

    const QString root = QStringLiteral("assets/harness/external/m/res/");
    QTemporaryDir assets;
    QTemporaryDir system;
    tessary::HarnessSyncEnvironment environment;
    HarnessBundledBootstrapService::Settings settings;
    std::shared_ptr<test::FakePreferences> preferences = std::make_shared<test::FakePreferences>();
    QByteArray skillZip;
    Json suite;
};

TEST_F(Bootstrap, InstallsTheShippedSuiteAndStoresTheStatus) {
    lay();
    const auto bootstrap = service();
    const auto summary = runTask(bootstrap->installForLanguage(kRes));
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->installed, 1);
    EXPECT_EQ(bootstrap->status().kind, HarnessBundledBootstrapStatusKind::succeeded);
    EXPECT_TRUE(QFile::exists(system.path() + "/m/res/skills/s/SKILL.md"));
    const Json status = storedStatus();
    EXPECT_EQ(status["status"], "succeeded");
    EXPECT_EQ(status["operationId"], summary->operationId.toStdString());
    EXPECT_TRUE(gateway.requests().isEmpty());  // nothing from the network
    // The record says where it came from and which catalogue.
    auto sync = std::make_shared<tessary::HarnessSyncService>(std::make_shared<models::HarnessApi>(dio),
                                                              preferences, nullptr, environment);
    const Json record =
        Json::parse(preferences->value(sync->installStateKey(sync->buildManifestRequest(std::nullopt, kRes)))
                        .toString()
                        .toStdString());
    EXPECT_EQ(record["skills"]["s"]["source"], "bundledAsset");
    EXPECT_EQ(record["skills"]["s"]["manifestVersion"], "asset:7");
}

struct CodeCase {
    const char* code;
    std::function<void(Json& catalog, Json& entry, Json& suite)> edit;
    const char* message;
};

void PrintTo(const CodeCase& c, std::ostream* out) {
    *out << c.code;
}

class BootstrapCodes : public Bootstrap, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(BootstrapCodes, FailWithTheirCodeAndMessage) {
    const CodeCase& c = GetParam();
    lay(c.edit);
    const auto bootstrap = service();
    try {
        runTask(bootstrap->installForLanguage(kRes));
        FAIL() << "accepted";
    } catch (const tessary::HarnessBundledManifestException& error) {
        EXPECT_EQ(error.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(bootstrap->status().kind, HarnessBundledBootstrapStatusKind::failed);
    EXPECT_EQ(storedStatus()["code"], c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BootstrapCodes,
    ::testing::Values(
        CodeCase{"catalog_contract_mismatch",
                 [](Json& catalog, Json&, Json&) { catalog["schemaVersion"] = 3; },
                 "The bundled Harness catalog does not match this client."},
        CodeCase{"invalid_catalog",
                 [](Json& catalog, Json&, Json&) { catalog["resources"].erase("external"); },
                 "network must be an object."},
        CodeCase{"language_mapping_mismatch",
                 [](Json&, Json& entry, Json&) { entry["targetLanguageType"] = 4; },
                 "Catalog language does not match the active language."},
        CodeCase{"asset_path_not_allowed",
                 [](Json&, Json& entry, Json&) {
                     entry["manifestAsset"] = "assets/harness/external/m/en/manifest.json";
                 },
                 "Catalog asset path is outside its allow-list."},
        CodeCase{"manifest_digest_mismatch",
                 [](Json&, Json& entry, Json&) { entry["manifestSha256"] = std::string(64, '0'); },
                 "Bundled Suite Manifest digest does not match catalog."},
        CodeCase{"suite_mismatch", [](Json&, Json& entry, Json&) { entry["suiteVersion"] = "2.0"; },
                 "Bundled Suite Manifest identity does not match catalog."},
        CodeCase{"source_language_mismatch",
                 [](Json&, Json&, Json& suite) { suite["skills"][0].erase("languageType"); },
                 "Bundled Suite package language does not match catalog source."}),
    [](const auto& info) { return std::string(info.param.code); });

TEST_F(Bootstrap, NothingDeclaredForTheLanguageIsNoError) {
    lay([](Json&, Json& entry, Json&) { entry = nullptr; });
    test::LogCapture log("quillondesk.client");
    const auto bootstrap = service();
    EXPECT_EQ(runTask(bootstrap->installForLanguage(kRes)), std::nullopt);
    EXPECT_EQ(bootstrap->status().kind, HarnessBundledBootstrapStatusKind::notBundled);
    EXPECT_EQ(bootstrap->status().code, QStringLiteral("language_not_bundled"));
    EXPECT_EQ(bootstrap->status().message,
              QStringLiteral("No bundled Harness suite is declared for external/m/res."));
    EXPECT_TRUE(log.text().contains("No bundled Harness suite for languageType=9; skipping."));
}

TEST_F(Bootstrap, TheApplicationShipsACatalogueWithoutSuites) {
    settings.assetRoot = QStringLiteral(":/");
    test::LogCapture log("quillondesk.client");
    const auto bootstrap = service();
    EXPECT_EQ(runTask(bootstrap->installForLanguage(kRes)), std::nullopt);
    EXPECT_EQ(bootstrap->status().kind, HarnessBundledBootstrapStatusKind::notBundled);
    EXPECT_TRUE(log.text().contains("No bundled Harness suite"));
}

TEST_F(Bootstrap, PackageFailuresAreCountedAndTheSummaryStillReturns) {
    suite["skills"][0]["packageUrl"] = "https://assets.invalid/skills/s.ZIP";  // no safe ZIP name
    Json second = suite["skills"][0];
    second["skillId"] = "t";
    second["sha256"] = std::string(64, '0');
    second["packageUrl"] = "https://assets.invalid/skills/s.zip";  // digest does not match
    suite["skills"].push_back(second);
    lay();
    const auto bootstrap = service();
    const auto summary = runTask(bootstrap->installForLanguage(kRes));
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->failed, 2);
    EXPECT_EQ(bootstrap->status().code, QStringLiteral("bundled_package_install_failed"));
    EXPECT_EQ(bootstrap->status().message, QStringLiteral("2 bundled package(s) failed to install."));
}

TEST_F(Bootstrap, AMissingCatalogueFailsAsABootstrapFailure) {
    const auto bootstrap = service();
    EXPECT_ANY_THROW(runTask(bootstrap->installForLanguage(kRes)));
    EXPECT_EQ(bootstrap->status().code, QStringLiteral("bundled_bootstrap_failed"));
    EXPECT_EQ(storedStatus()["status"], "failed");
}

}  // namespace
}  // namespace qd::client
