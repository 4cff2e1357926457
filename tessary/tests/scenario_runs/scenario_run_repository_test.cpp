#include "tessary/core/scenario/runtime/scenario_run_repository.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/scenario/runtime/atomic_file_store.h"
#include "tessary/core/scenario/scenario_errors.h"
#include "tessary/tests/scenario_test_support.h"

#include "framework/core/errors.h"
#include "framework/storage/atomic_file.h"
#include "testing/fake_clock.h"
#include "testing/log_capture.h"
#include "testing/run_task.h"
#include "testing/temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::runTask;
using test::writtenText;

QCoro::Task<QString> accountTwelve() {
    co_return QStringLiteral(" 12 ");
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList leftoverTemporaryFiles(const QString& root) {
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found << it.next();
    }
    return found;
}

// An agent data root under a temporary home and account " 12 ".
class RunStore : public testing::Test {
protected:
    void SetUp() override { appData = paths.getAppDataRoot(); }

    ScopedRunRootResolver resolver(ScopedRunRootResolver::AccountIdResolver accountId = accountTwelve) {
        return ScopedRunRootResolver(std::move(accountId), UnifiedPathRootProvider(paths));
    }
    ScenarioRunRepositoryV2 repository(AtomicFileStore files = AtomicFileStore()) {
        return ScenarioRunRepositoryV2(resolver(), std::move(files), &clock);
    }
    QString accountRoot() const { return appData + QStringLiteral("/accounts/12/scenario_runs"); }

    ScenarioRun newRun(ScenarioRunRepositoryV2& repo, const QString& bench = QStringLiteral("creative"),
                       const QString& scenario = QStringLiteral("creative")) {
        ScenarioRunRepositoryV2::NewRun request;
        request.benchId = bench;
        request.scenarioId = scenario;
        request.scenarioType = 8;
        request.scenarioVersion = QStringLiteral("0.2.0");
        request.ownerUserId = 12;
        request.state = parsedJson(R"({"draft":"a"})");
        return runTask(repo.createRun(request));
    }

    test::TempHome home;
    UnifiedPathService paths{[] { return false; }};
    test::FakeClock clock;
    QString appData;
};

TEST_F(RunStore, CreateRunWritesBothDocumentsAndFolders) {
    ScenarioRunRepositoryV2 repo = repository();
    const ScenarioRun run = newRun(repo);
    const QString directory = accountRoot() + QStringLiteral("/runs/") + run.runId;
    EXPECT_EQ(run.runId.size(), 36);
    EXPECT_EQ(run.workspacePath, directory + QStringLiteral("/workspace"));
    EXPECT_EQ(run.scope, ScenarioRunScope::account);
    EXPECT_EQ(run.runtimeScope, ScenarioRuntimeScope::account);
    EXPECT_EQ(run.metaSchemaVersion, 2);
    EXPECT_EQ(run.host, u"research-desktop");
    ASSERT_TRUE(run.lifecycle.has_value());
    EXPECT_EQ(run.lifecycle->openedAt, run.createdAt);
    for (const char* folder : {"workspace", "assets", "sync"}) {
        EXPECT_TRUE(QFileInfo(directory + u'/' + QLatin1String(folder)).isDir()) << folder;
    }
    // The files are the documents laid out with two-space indentation, nothing after the brace.
    const QByteArray state = fileBytes(directory + QStringLiteral("/state.json"));
    EXPECT_TRUE(state.startsWith("{\n  \"runId\": \"" + run.runId.toUtf8() +
                                 "\",\n  \"scenarioId\": \"creative\",\n"));
    EXPECT_TRUE(state.contains("\n  \"sessionId\": null,\n"));
    EXPECT_TRUE(state.contains("\n  \"state\": {\n    \"draft\": \"a\"\n  },\n"));
    EXPECT_TRUE(state.endsWith("\n  }\n}"));
    EXPECT_EQ(writtenText(parsedJson(fileBytes(directory + QStringLiteral("/run.json")).toStdString())),
              writtenText(run.toRunJson()));

    const std::optional<ScenarioRun> loaded = runTask(repo.loadRunFromDirectory(directory));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, run);
}

TEST_F(RunStore, SavedDocumentsAreByteExact) {
    ScenarioRunRepositoryV2 repo = repository();
    ScenarioRun run;
    run.runId = QStringLiteral("fixed");
    run.scenarioId = QStringLiteral("scholar-bench");
    run.scope = ScenarioRunScope::account;
    run.metaSchemaVersion = 2;
    run.formState = parsedJson(R"({"title":"综述","tags":[],"n":1.0})");
    run.createdAt = *RunDateTime::parse("2024-05-01T08:30:00.000");
    run.updatedAt = *RunDateTime::parse("2024-05-01T08:30:00.000250");
    run.lifecycle = RunLifecycle{run.createdAt, 0, std::nullopt, std::nullopt, std::nullopt};
    runTask(repo.saveRun(run));
    const QString directory = accountRoot() + QStringLiteral("/runs/fixed/");
    EXPECT_EQ(QString::fromUtf8(fileBytes(directory + QStringLiteral("run.json"))),
              QStringLiteral("{\n"
                             "  \"runId\": \"fixed\",\n"
                             "  \"scenarioId\": \"scholar-bench\",\n"
                             "  \"runtimeScope\": \"system\",\n"
                             "  \"workspacePath\": \"\",\n"
                             "  \"status\": \"draft\",\n"
                             "  \"launchArgs\": {},\n"
                             "  \"scenarioSnapshot\": {},\n"
                             "  \"context\": {},\n"
                             "  \"formState\": {\n"
                             "    \"title\": \"综述\",\n"
                             "    \"tags\": [],\n"
                             "    \"n\": 1.0\n"
                             "  },\n"
                             "  \"state\": {},\n"
                             "  \"createdAt\": \"2024-05-01T08:30:00.000\",\n"
                             "  \"updatedAt\": \"2024-05-01T08:30:00.000250\",\n"
                             "  \"metaSchemaVersion\": 2,\n"
                             "  \"scope\": \"account\",\n"
                             "  \"lifecycle\": {\n"
                             "    \"openedAt\": \"2024-05-01T08:30:00.000\"\n"
                             "  }\n"
                             "}"));
    EXPECT_EQ(QString::fromUtf8(fileBytes(directory + QStringLiteral("state.json"))),
              QStringLiteral("{\n"
                             "  \"runId\": \"fixed\",\n"
                             "  \"scenarioId\": \"scholar-bench\",\n"
                             "  \"status\": \"draft\",\n"
                             "  \"runtimeScope\": \"system\",\n"
                             "  \"sessionId\": null,\n"
                             "  \"sandboxId\": null,\n"
                             "  \"workspacePath\": \"\",\n"
                             "  \"context\": {},\n"
                             "  \"formState\": {\n"
                             "    \"title\": \"综述\",\n"
                             "    \"tags\": [],\n"
                             "    \"n\": 1.0\n"
                             "  },\n"
                             "  \"state\": {},\n"
                             "  \"updatedAt\": \"2024-05-01T08:30:00.000250\",\n"
                             "  \"metaSchemaVersion\": 2,\n"
                             "  \"scope\": \"account\",\n"
                             "  \"lifecycle\": {\n"
                             "    \"openedAt\": \"2024-05-01T08:30:00.000\"\n"
                             "  }\n"
                             "}"));
    // Read back and saved again, the bytes do not move.
    const QByteArray before = fileBytes(directory + QStringLiteral("run.json"));
    runTask(repo.saveRun(*runTask(repo.loadRunFromDirectory(directory))));
    EXPECT_EQ(fileBytes(directory + QStringLiteral("run.json")), before);
}

TEST_F(RunStore, AccountIdResolversAndRoots) {
    EXPECT_EQ(runTask(resolver().accountRoot()), accountRoot());
    EXPECT_EQ(runTask(resolver().patientRoot(ProfileKey{1, 12, {}})),
              appData + QStringLiteral("/accounts/12/clients/client_12/scenario_runs"));

    struct Blank {
        static QCoro::Task<QString> id() { co_return QStringLiteral("  "); }
    };
    try {
        runTask(resolver(&Blank::id).accountRoot());
        ADD_FAILURE() << "a blank account id must fail";
    } catch (const ScenarioStateError& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("accountIdResolver 返回空账号 ID；未登录场景应回退 \"guest\"（调用方负责）"));
    }
    struct Failing {
        static QCoro::Task<QString> id() {
            throw std::runtime_error("not logged in");
            co_return QString();
        }
    };
    EXPECT_THROW(runTask(resolver(&Failing::id).accountRoot()), std::runtime_error);

    try {
        runTask(resolver().rootFor(ScenarioRunScope::patient, std::nullopt));
        ADD_FAILURE();
    } catch (const ScenarioArgumentError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("patient scope 必须提供 profileKey（用于定位患者工作空间内的 run 根）"));
    }
    try {
        runTask(resolver().patientRoot(ProfileKey{5, 0, {}}));
        ADD_FAILURE();
    } catch (const ScenarioArgumentError& error) {
        EXPECT_EQ(error.argument(), u"patient");
        EXPECT_TRUE(error.message().endsWith(
            QStringLiteral("ProfileKey 的 profileId 必须为正数；userId 仅用于绑定和审计")));
    }
    for (const QString& name : {QStringLiteral(" "), QStringLiteral("/abs"), QStringLiteral("a/b"),
                                QStringLiteral("a\\b"), QStringLiteral("..")}) {
        ScopedRunRootResolver unsafe(accountTwelve, UnifiedPathRootProvider(paths),
                                     [name](qint64) { return name; });
        try {
            runTask(unsafe.patientRoot(ProfileKey{0, 3, {}}));
            ADD_FAILURE() << name.toStdString();
        } catch (const ScenarioArgumentError& error) {
            EXPECT_EQ(error.argument(), u"clientDirectoryNameResolver");
        }
    }
}

TEST_F(RunStore, PatientRunsLiveUnderTheClientFolder) {
    ScenarioRunRepositoryV2 repo = repository();
    ScenarioRun run = newRun(repo);
    run.scope = ScenarioRunScope::patient;
    run.profileKey = ProfileKey{1, 12, QStringLiteral("Ann")};
    const QString expected =
        appData + QStringLiteral("/accounts/12/clients/client_12/scenario_runs/runs/") + run.runId;
    EXPECT_EQ(runTask(repo.runDirectoryPath(run)), expected);
    runTask(repo.saveRun(run));
    EXPECT_TRUE(QFileInfo::exists(expected + QStringLiteral("/run.json")));
    // Patient roots are never listed.
    EXPECT_EQ(runTask(repo.listRuns(QStringLiteral("creative"), QStringLiteral("creative"))).size(), 1);
}

TEST_F(RunStore, UnscopedAndUnsafeRunsAreRefusedBeforeAnythingIsWritten) {
    ScenarioRunRepositoryV2 repo = repository();
    ScenarioRun run;
    run.runId = QStringLiteral("legacy");
    run.scenarioId = QStringLiteral("s");
    try {
        runTask(repo.saveRun(run));
        ADD_FAILURE();
    } catch (const ScenarioArgumentError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("ScenarioRunRepositoryV2 只能保存 v2 run（scope 非空）；run legacy 无 "
                                 "scope，请走 ScenarioRunRepository 或先迁移"));
    }
    try {
        runTask(repo.runDirectoryPath(run));
        ADD_FAILURE();
    } catch (const ScenarioArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("run legacy 无 scope，无法解析 v2 目录"));
    }
    // A crafted run.json must not steer a save outside the runs folder.
    run.scope = ScenarioRunScope::account;
    for (const QString& id : {QStringLiteral("../../escape"), QStringLiteral(".."), QStringLiteral(""),
                              QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".")}) {
        run.runId = id;
        EXPECT_THROW(runTask(repo.saveRun(run)), ScenarioArgumentError) << id.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(appData + QStringLiteral("/accounts")));
}

TEST_F(RunStore, AFailedWriteKeepsThePreviousDocuments) {
    ScenarioRunRepositoryV2 repo = repository();
    const ScenarioRun first = newRun(repo);
    const QString directory = accountRoot() + QStringLiteral("/runs/") + first.runId;
    const QByteArray runBefore = fileBytes(directory + QStringLiteral("/run.json"));
    const QByteArray stateBefore = fileBytes(directory + QStringLiteral("/state.json"));
    const ScenarioRun changed = first.copyWith({.state = parsedJson(R"({"draft":"b"})")});

    struct Case {
        const char* failingFile;
        bool stateIsNew;
    };
    for (const Case c : {Case{"state.json", false}, Case{"run.json", true}}) {
        SCOPED_TRACE(c.failingFile);
        const QString failing = QLatin1String(c.failingFile);
        ScenarioRunRepositoryV2 faulty =
            repository(AtomicFileStore([failing](const QString& path, const QByteArray& bytes) {
                if (path.endsWith(u'/' + failing)) {
                    throw framework::IoError(QStringLiteral("disk full"), path);
                }
                framework::writeFileAtomically(path, bytes);
            }));
        EXPECT_THROW(runTask(faulty.saveRun(changed)), framework::IoError);
        EXPECT_EQ(fileBytes(directory + QStringLiteral("/run.json")), runBefore);
        // The page state goes first: a failure at the run document never drops it.
        EXPECT_EQ(fileBytes(directory + QStringLiteral("/state.json")) != stateBefore, c.stateIsNew);
        runTask(repo.saveRun(first));
    }

    // A real rename that fails: the target is a folder now.
    QFile::remove(directory + QStringLiteral("/run.json"));
    QDir().mkpath(directory + QStringLiteral("/run.json/blocker"));
    EXPECT_THROW(runTask(repo.saveRun(changed)), framework::IoError);
    EXPECT_TRUE(QFileInfo(directory + QStringLiteral("/run.json/blocker")).isDir());
    EXPECT_EQ(leftoverTemporaryFiles(appData), QStringList());
}

TEST_F(RunStore, SavesOfOneRunRunInCallOrder) {
    ScenarioRunRepositoryV2 repo = repository();
    ScenarioRunRepositoryV2 other = repository();
    const ScenarioRun run = newRun(repo);
    QStringList order;
    AtomicFileStore recording([&order](const QString& path, const QByteArray& bytes) {
        order << QFileInfo(path).fileName() + u'=' +
                     QString::fromUtf8(parsedJson(bytes.toStdString())["state"].dump());
        framework::writeFileAtomically(path, bytes);
    });
    ScenarioRunRepositoryV2 recorder = repository(recording);
    QCoro::Task<void> a = recorder.saveRun(run.copyWith({.state = parsedJson(R"({"n":1})")}));
    QCoro::Task<void> b = other.saveRun(run.copyWith({.state = parsedJson(R"({"n":2})")}));
    QCoro::Task<void> c = recorder.saveRun(run.copyWith({.state = parsedJson(R"({"n":3})")}));
    runTask(a);
    runTask(b);
    runTask(c);
    EXPECT_EQ(order,
              (QStringList{QStringLiteral(R"(state.json={"n":1})"), QStringLiteral(R"(run.json={"n":1})"),
                           QStringLiteral(R"(state.json={"n":3})"), QStringLiteral(R"(run.json={"n":3})")}));
    const std::optional<ScenarioRun> loaded =
        runTask(repo.loadRunFromDirectory(accountRoot() + QStringLiteral("/runs/") + run.runId));
    EXPECT_EQ(writtenText(loaded->state), QStringLiteral(R"({"n":3})"));
}

QCoro::Task<void> record(QStringList* log, QString name, bool fail) {
    log->append(name);
    if (fail) {
        throw framework::Error(name + QStringLiteral(" failed"));
    }
    co_return;
}

TEST(AtomicFileStoreLocks, ActionsOfAKeyRunInOrderAndNeverInsideTheCall) {
    QStringList log;
    QCoro::Task<void> first = AtomicFileStore::withLock(
        QStringLiteral("k"), [&log] { return record(&log, QStringLiteral("first"), true); });
    QCoro::Task<void> second = AtomicFileStore::withLock(
        QStringLiteral("k"), [&log] { return record(&log, QStringLiteral("second"), false); });
    EXPECT_TRUE(log.isEmpty());
    EXPECT_THROW(runTask(first), framework::Error);
    runTask(second);
    EXPECT_EQ(log, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(RunStore, ListsTheNewestTwentyOfABench) {
    ScenarioRunRepositoryV2 repo = repository();
    const QString runs = accountRoot() + QStringLiteral("/runs/");
    const auto store = [&](const QString& name, const QString& json) {
        writeBytes(runs + name + QStringLiteral("/run.json"), json.toUtf8());
    };
    for (int i = 0; i < 25; ++i) {
        store(QStringLiteral("run%1").arg(i),
              QStringLiteral(R"({"runId":"run%1","scenarioId":"creative","benchId":"creative",)"
                             R"("updatedAt":"2024-05-01T08:%2:00.000Z"})")
                  .arg(i)
                  .arg(i, 2, 10, QLatin1Char('0')));
    }
    const QString valid = QStringLiteral(R"({"runId":"x","scenarioId":"creative","benchId":"creative",)"
                                         R"("updatedAt":"2030-01-01T00:00:00.000Z"})");
    store(QStringLiteral(".hidden"), valid);
    store(QStringLiteral("old.migrated"), valid);
    writeBytes(runs + QStringLiteral("plain-file"), valid.toUtf8());
    store(QStringLiteral("legacy-decision"),
          QStringLiteral(R"({"runId":"d","scenarioId":"decision-bench"})"));
    store(QStringLiteral("legacy-other"), QStringLiteral(R"({"runId":"o","scenarioId":"other-bench"})"));
    store(QStringLiteral("other-bench"),
          QStringLiteral(R"({"runId":"b","scenarioId":"creative","benchId":"scholar-bench"})"));

    const QList<ScenarioRun> listed =
        runTask(repo.listRuns(QStringLiteral("creative"), QStringLiteral("creative")));
    ASSERT_EQ(listed.size(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(listed[i].runId, QStringLiteral("run%1").arg(24 - i));
    }
    const QList<ScenarioRun> decision =
        runTask(repo.listRuns(QStringLiteral("decision"), QStringLiteral("decision-bench")));
    ASSERT_EQ(decision.size(), 1);
    EXPECT_EQ(decision[0].runId, u"d");
    EXPECT_TRUE(runTask(repo.listRuns(QStringLiteral("other"), QStringLiteral("other-bench"))).isEmpty());
}

TEST_F(RunStore, UnreadableRunsAreLoggedOnceAndSkipped) {
    ScenarioRunRepositoryV2 repo = repository();
    const QString runs = accountRoot() + QStringLiteral("/runs/");
    writeBytes(runs + QStringLiteral("broken/run.json"), "{\"runId\": ");
    writeBytes(runs + QStringLiteral("no-id/run.json"), R"({"scenarioId":"creative","benchId":"creative"})");
    writeBytes(runs + QStringLiteral("no-documents/notes.txt"), "x");
    writeBytes(runs + QStringLiteral("array/run.json"), "[1]");
    writeBytes(runs + QStringLiteral("bad-state/run.json"),
               R"({"runId":"s","scenarioId":"creative","benchId":"creative"})");
    writeBytes(runs + QStringLiteral("bad-state/state.json"), "nope");
    test::LogCapture log("quillondesk.tessary");
    const QList<ScenarioRun> listed =
        runTask(repo.listRuns(QStringLiteral("creative"), QStringLiteral("creative")));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].runId, u"s");
    EXPECT_EQ(log.count(QtWarningMsg), 3);
    EXPECT_EQ(log.text().count(QStringLiteral("AtomicFileStore: 读取 ")), 2);
    EXPECT_EQ(
        log.text().count(QStringLiteral("加载 scenario run 失败（") + runs + QStringLiteral("no-id）：")), 1);
}

TEST_F(RunStore, OversizedDocumentsAreNotRead) {
    const QString path = appData + QStringLiteral("/big.json");
    QByteArray big = "{\"a\":\"";
    big.append(QByteArray(AtomicFileStore::kMaxDocumentBytes, 'x'));
    big.append("\"}");
    writeBytes(path, big);
    test::LogCapture log("quillondesk.tessary");
    EXPECT_FALSE(AtomicFileStore().readJson(path).has_value());
    EXPECT_TRUE(log.text().contains(QStringLiteral("larger than")));
}

}  // namespace
}  // namespace qd::tessary
