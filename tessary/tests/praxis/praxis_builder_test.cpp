#include "framework/core/json_parse.h"
#include "framework/storage/sqlite_database.h"
#include "framework/storage/sqlite_error.h"
#include "tessary/core/praxis/builder/praxis_artifact_writer.h"
#include "tessary/core/praxis/builder/praxis_database_compiler.h"
#include "tessary/core/praxis/praxis_database.h"
#include "tessary/core/praxis/praxis_values.h"
#include "tessary/tests/praxis/praxis_test_support.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace qd::tessary::test {
namespace {

using framework::SqliteDatabase;

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Every table's rows in storage order, as the sqlite3 shell prints them.
QByteArray dumpOf(const QString& path) {
    return run("sqlite3", {"-readonly", path, ".dump"});
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Rows and columns in another order. Sections keep their file order: a document's full-text row
// joins its sections' texts in that order.
PraxisBundleFixture shuffled(PraxisBundleFixture fixture, unsigned seed) {
    std::mt19937 random(seed);
    for (auto it = fixture.tables.begin(); it != fixture.tables.end(); ++it) {
        if (it.key() != "evidence_sections.csv") {
            std::shuffle(it->rows.begin(), it->rows.end(), random);
        }
        std::shuffle(it->header.begin(), it->header.end(), random);
    }
    return fixture;
}

TEST(PraxisDatabaseCompiler, ShuffledSourcesGiveIdenticalTables) {
    QTemporaryDir dir;
    const PraxisBundleFixture fixture = validPraxisBundle();
    const PraxisCompileResult result = qd::test::runTask(
        PraxisDatabaseCompiler::compile(loadPraxisBundle(fixture), dir.filePath("a/praxis.db")));
    EXPECT_EQ(result, (PraxisCompileResult{10, 2, 1, 1, 2}));
    qd::test::runTask(
        PraxisDatabaseCompiler::compile(loadPraxisBundle(shuffled(fixture, 7)), dir.filePath("b.db")));
    const QByteArray first = dumpOf(dir.filePath("a/praxis.db"));
    EXPECT_TRUE(first.contains("INSERT INTO praxis_resources"));
    EXPECT_EQ(first, dumpOf(dir.filePath("b.db")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.db-journal")));
}

TEST(PraxisDatabaseCompiler, StoresTheCellReadings) {
    QTemporaryDir dir;
    const QString path = dir.filePath("praxis.db");
    PraxisDatabaseCompiler::compileNow(loadPraxisBundle(validPraxisBundle()), path);
    SqliteDatabase db = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadOnly);

    EXPECT_EQ(db.queryOne("PRAGMA page_size").toInt(0), 4096);
    EXPECT_EQ(db.queryOne("PRAGMA journal_mode").toString(0), "delete");
    EXPECT_EQ(db.userVersion(), 1);

    QStringList ids;
    for (const auto& row : db.query("SELECT resource_id FROM praxis_resources ORDER BY rowid")) {
        ids.append(row.toString(0));
    }
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ids, sorted);

    const auto atomic = db.queryOne(
        "SELECT summary, scope_json, aliases_json, resource_subtype, release_id FROM praxis_resources "
        "WHERE resource_id = 'res-atomic'");
    EXPECT_TRUE(atomic.isNull(0));
    EXPECT_EQ(atomic.toString(1), R"({"age":{"min":18},"region":"cn"})");
    EXPECT_EQ(atomic.toString(2), R"(["alias atomic","别名"])");
    EXPECT_TRUE(atomic.isNull(3));
    EXPECT_EQ(atomic.toString(4), "rel-2026-01");
    const auto fts = db.queryOne(
        "SELECT summary, aliases, tags FROM praxis_resource_fts WHERE resource_id = 'res-atomic'");
    EXPECT_EQ(fts.value(0), framework::SqlValue(QString("")));
    EXPECT_EQ(fts.toString(1), "alias atomic 别名");
    EXPECT_EQ(fts.toString(2), "tag");

    const auto relations = db.query(
        "SELECT relation_id, is_required, condition_json, sort_order FROM praxis_resource_relations ORDER BY "
        "rowid");
    ASSERT_EQ(relations.size(), 2);
    EXPECT_EQ(relations[0].toString(0), "rel-a");
    EXPECT_EQ(relations[0].toInt(1), 1);
    EXPECT_EQ(relations[0].toString(2), R"({"a":[2,{"c":1,"d":0}],"b":1})");
    EXPECT_EQ(relations[1].toInt(1), 0);
    EXPECT_TRUE(relations[1].isNull(2));
    EXPECT_EQ(relations[1].toInt64(3), 1);

    const auto rule = db.queryOne("SELECT evidence_json, rule_version FROM praxis_rules");
    EXPECT_EQ(rule.toString(0), R"(["ev-1"])");
    EXPECT_EQ(rule.toInt(1), 2);

    const auto document =
        db.queryOne("SELECT publication_year, journal, authors_json FROM praxis_evidence_documents");
    EXPECT_TRUE(document.isNull(0));
    EXPECT_TRUE(document.isNull(1));
    EXPECT_EQ(document.toString(2), R"(["Li","Wang"])");
    const auto evidenceFts = db.queryOne(
        "SELECT authors, keywords, section_title, excerpt, organization FROM praxis_evidence_fts");
    EXPECT_EQ(evidenceFts.toString(0), "Li Wang");
    EXPECT_EQ(evidenceFts.toString(1), "glucose 7");
    EXPECT_EQ(evidenceFts.toString(2), "Dose ");  // the second heading is empty and still joined
    EXPECT_EQ(evidenceFts.toString(3), "Start low,\r\ngo slow Intro \"quoted\"");

    const auto sections = db.query(
        "SELECT section_id, heading, text_hash, paragraph_start FROM praxis_evidence_sections ORDER BY "
        "rowid");
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].toString(0), "sec-1");
    EXPECT_TRUE(sections[0].isNull(1));
    EXPECT_EQ(sections[0].toString(2), praxisContentHash("Intro \"quoted\""));
    EXPECT_EQ(sections[1].toString(2), praxisContentHash("Start low,\ngo slow"));
    EXPECT_TRUE(sections[1].isNull(3));

    EXPECT_EQ(db.queryOne("SELECT target_key_json FROM praxis_bindings").toString(0),
              R"({"b":true,"code":"GLU"})");
    const auto meta = db.query("SELECT key, value FROM praxis_meta ORDER BY key");
    QStringList pairs;
    for (const auto& row : meta) {
        pairs.append(row.toString(0) + "=" + row.toString(1));
    }
    EXPECT_EQ(pairs,
              QStringList({"activeReleaseId=rel-2026-01", "datasetVersion=3", "ruleCompilerVersion=rc-1",
                           "schemaVersion=1", "snapshotState=active", "sourceCommit=abc123"}));
}

TEST(PraxisDatabaseCompiler, TwoSectionsWithOneIdFailAndLeaveNoFile) {
    QTemporaryDir dir;
    PraxisBundleFixture fixture = validPraxisBundle();
    fixture.row("evidence_sections.csv", 1)["section_id"] = "sec-2";
    const QString path = dir.filePath("out/praxis.db");
    try {
        qd::test::runTask(PraxisDatabaseCompiler::compile(loadPraxisBundle(fixture), path));
        FAIL() << "compiled";
    } catch (const framework::SqliteError& e) {
        EXPECT_EQ(e.code(), 19);  // SQLITE_CONSTRAINT
    }
    EXPECT_EQ(entriesOf(dir.filePath("out")), QStringList());
}

TEST(PraxisDatabaseCompiler, RefusesAnInvalidBundleAndAnExistingFile) {
    QTemporaryDir dir;
    PraxisBundleFixture fixture = validPraxisBundle();
    fixture.row("rules.csv", 0)["rule_version"] = "0";
    try {
        PraxisDatabaseCompiler::compileNow(loadPraxisBundle(fixture), dir.filePath("x.db"));
        FAIL() << "compiled";
    } catch (const PraxisSourceValidationError& e) {
        EXPECT_EQ(e.message(),
                  R"(Praxis source validation failed: {"valid":false,"diagnostics":[{"severity":"error",)"
                  R"("code":"PRAXIS_INT_001","file":"rules.csv","row":2,"column":"rule_version",)"
                  R"("entityId":"rule-1","message":"rule_version must be a positive integer"}]})");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("x.db")));

    const QString existing = dir.filePath("existing.db");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    try {
        PraxisDatabaseCompiler::compileNow(loadPraxisBundle(validPraxisBundle()), existing);
        FAIL() << "compiled";
    } catch (const framework::IoError& e) {
        EXPECT_EQ(e.message(), "Refusing to overwrite Praxis database");
        EXPECT_EQ(e.path(), existing);
    }
    EXPECT_EQ(readAll(existing), "keep me");
}

// The rows are written while the bundle is still being validated: whatever else fails meanwhile,
// an invalid bundle reports its validation errors and leaves the target as it was.
TEST(PraxisDatabaseCompiler, ValidationErrorsWinOverFailuresWhileWriting) {
    struct Case {
        const char* name;
        std::function<void(PraxisBundleFixture&)> breakMore;
        bool targetExists;
    };
    const std::vector<Case> cases = {
        {"nothing else", [](PraxisBundleFixture&) {}, false},
        {"duplicate section id",
         [](PraxisBundleFixture& f) { f.row("evidence_sections.csv", 1)["section_id"] = "sec-2"; }, false},
        {"JSON cell the writer cannot read",
         [](PraxisBundleFixture& f) { f.row("resources.csv", 0)["aliases_json"] = "[1,"; }, false},
        {"existing target", [](PraxisBundleFixture&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        PraxisBundleFixture fixture = validPraxisBundle();
        fixture.row("rules.csv", 0)["rule_version"] = "0";
        c.breakMore(fixture);
        const QString path = dir.filePath("praxis.db");
        if (c.targetExists) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        try {
            PraxisDatabaseCompiler::compileNow(loadPraxisBundle(fixture), path);
            FAIL() << "compiled";
        } catch (const PraxisSourceValidationError& e) {
            EXPECT_TRUE(e.message().contains("PRAXIS_INT_001")) << e.message().toStdString();
        }
        if (c.targetExists) {
            EXPECT_EQ(readAll(path), "keep me");
        } else {
            EXPECT_EQ(entriesOf(dir.path()), QStringList());
        }
    }
}

TEST(PraxisArtifactWriter, PublishesACompleteVerifiedRelease) {
    QTemporaryDir dir;
    PraxisBundleFixture fixture = validPraxisBundle();
    fixture.row("release.csv", 0)["rule_compiler_version"] = "unavailable";
    const QString target = dir.filePath("releases/r1");
    const PraxisBuildResult result =
        qd::test::runTask(PraxisArtifactWriter().build(loadPraxisBundle(fixture), target));

    EXPECT_EQ(result.databasePath, target + "/praxis.db");
    EXPECT_EQ(entriesOf(target), QStringList({"build-info.json", "manifest.json", "praxis.db",
                                              "praxis.db.sha256", "validation-report.json"}));
    EXPECT_EQ(entriesOf(dir.filePath("releases")), QStringList({"r1"}));

    const QByteArray sha256sum = run("sha256sum", {result.databasePath}).split(' ').first();
    const QByteArray digest = "sha256:" + sha256sum;
    EXPECT_EQ(readAll(target + "/praxis.db.sha256"), digest + "  praxis.db\n");
    EXPECT_EQ(result.manifest.databaseSha256.toUtf8(), digest);

    EXPECT_EQ(
        readAll(target + "/manifest.json"),
        R"({"baseReleaseId":null,"databaseSha256":")" + digest +
            R"(","datasetVersion":3,"evidenceDocumentCount":1,"evidenceSectionCount":2,)"
            R"("minClientVersion":"5.1.0","profile":"development","relationCount":2,"releaseId":"rel-2026-01",)"
            R"("releasedAt":"2026-01-05T00:00:00Z","resourceCount":10,"ruleCompilerVersion":"unavailable",)"
            R"("ruleCount":1,"schemaVersion":1,"sourceCommit":"abc123"})"
            "\n");
    EXPECT_EQ(readAll(target + "/validation-report.json"),
              R"({"diagnostics":[{"code":"RULE_ENGINE_UNAVAILABLE","column":"rule_compiler_version",)"
              R"("file":"release.csv","message":"The Praxis rule evaluator is not available","row":2,)"
              R"("severity":"warning"}],"valid":true})"
              "\n");
    const framework::Json info = framework::parseJson(readAll(target + "/build-info.json").toStdString());
    EXPECT_EQ(info["builderVersion"], 1);
    EXPECT_EQ(info["profile"], "development");
    EXPECT_EQ(info["qtVersion"], qVersion());
    EXPECT_FALSE(info["sqliteVersion"].get<std::string>().empty());
    EXPECT_EQ(result.report.diagnostics().size(), 1);

    PraxisDatabase database = PraxisDatabase::openNow(result.databasePath);
    database.verifySnapshotNow(QString("rel-2026-01"));
}

TEST(PraxisArtifactWriter, RelativeTargetBecomesAbsoluteAndBaseReleaseIsKept) {
    QTemporaryDir dir;
    PraxisBundleFixture fixture = validPraxisBundle();
    fixture.row("release.csv", 0)["base_release_id"] = "rel-2025-12";
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    PraxisBuildResult result;
    try {
        result = PraxisArtifactWriter().buildNow(loadPraxisBundle(fixture), "out/release");
    } catch (...) {
        QDir::setCurrent(previous);
        throw;
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(result.databasePath, QDir(dir.path()).canonicalPath() + "/out/release/praxis.db");
    EXPECT_TRUE(QFile::exists(result.databasePath));
    EXPECT_EQ(result.manifest.baseReleaseId, std::optional<QString>("rel-2025-12"));
}

TEST(PraxisArtifactWriter, ExistingTargetOrInvalidSourceCreateNothing) {
    QTemporaryDir dir;
    const QString target = dir.filePath("release");
    PraxisArtifactWriter().buildNow(loadPraxisBundle(validPraxisBundle()), target);
    const QByteArray firstDigest = readAll(target + "/praxis.db.sha256");
    try {
        PraxisArtifactWriter().buildNow(loadPraxisBundle(validPraxisBundle()), target);
        FAIL() << "built twice";
    } catch (const PraxisArtifactException& e) {
        EXPECT_EQ(e.toString(), "PraxisArtifactException: Output already exists: " + target);
    }
    EXPECT_EQ(readAll(target + "/praxis.db.sha256"), firstDigest);

    PraxisBundleFixture invalid = validPraxisBundle();
    invalid.row("bindings.csv", 0)["binding_status"] = "";
    try {
        PraxisArtifactWriter().buildNow(loadPraxisBundle(invalid), dir.filePath("other"));
        FAIL() << "built";
    } catch (const PraxisArtifactException& e) {
        EXPECT_EQ(e.message(), "Praxis source did not pass development validation");
    }
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"release"}));
}

TEST(PraxisArtifactWriter, PlainFileAtTheTargetFailsThePublishAndStays) {
    QTemporaryDir dir;
    const QString target = dir.filePath("release");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a release");
    file.close();
    EXPECT_THROW(PraxisArtifactWriter().buildNow(loadPraxisBundle(validPraxisBundle()), target),
                 framework::IoError);
    EXPECT_EQ(readAll(target), "not a release");
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"release"}));
}

TEST(PraxisArtifactWriter, FailureAtEachStepLeavesNoTemporaryDirectory) {
    const PraxisBuildStep steps[] = {PraxisBuildStep::compile,  PraxisBuildStep::digest,
                                     PraxisBuildStep::manifest, PraxisBuildStep::checksum,
                                     PraxisBuildStep::report,   PraxisBuildStep::buildInfo,
                                     PraxisBuildStep::verify,   PraxisBuildStep::publish};
    const PraxisSourceBundle bundle = loadPraxisBundle(validPraxisBundle());
    for (const PraxisBuildStep failing : steps) {
        SCOPED_TRACE(int(failing));
        QTemporaryDir dir;
        bool reached = false;
        const PraxisArtifactWriter writer([&](PraxisBuildStep step) {
            if (step == failing) {
                reached = true;
                throw framework::IoError("injected", {});
            }
        });
        try {
            qd::test::runTask(writer.build(bundle, dir.filePath("release")));
            FAIL() << "built";
        } catch (const framework::IoError& e) {
            EXPECT_EQ(e.message(), "injected");
        }
        EXPECT_TRUE(reached);
        EXPECT_EQ(entriesOf(dir.path()), QStringList());
    }
}

TEST(PraxisArtifactWriter, FailedCompilationLeavesNothing) {
    QTemporaryDir dir;
    PraxisBundleFixture fixture = validPraxisBundle();
    fixture.row("evidence_sections.csv", 1)["section_id"] = "sec-2";
    EXPECT_THROW(PraxisArtifactWriter().buildNow(loadPraxisBundle(fixture), dir.filePath("release")),
                 framework::SqliteError);
    EXPECT_EQ(entriesOf(dir.path()), QStringList());
}

}  // namespace
}  // namespace qd::tessary::test
