// Harness package installs: a 50 MB archive of 5 000 files through the skill installer (digest
// check, extraction, staging copy, swap) against `unzip -q` of the same archive; the archive digest
// against `sha256sum`; a 300-package manifest that is all installed against a bare loop doing the
// verifier's file checks.

#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/token_source.h"
#include "models/api/harness_api.h"
#include "models/harness/harness_manifest.h"
#include "plat/services/preferences.h"
#include "tessary/services/harness_sync_service.h"
#include "tessary/services/package_files.h"
#include "tessary/services/package_installer.h"
#include "testing/peak_memory.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

namespace {

using qd::framework::Json;

constexpr int kEntries = 5000;
constexpr int kEntryBytes = 10 * 1024;

// Written straight to disk by libzip (stored entries of random bytes), so that making it does not
// raise the process's peak memory before the install is measured.
QString makeArchive(const QString& folder) {
    static QByteArray payload = [] {
        QByteArray bytes(kEntryBytes, Qt::Uninitialized);
        QRandomGenerator generator(7);
        for (char& c : bytes) {
            c = char(generator.bounded(256));
        }
        return bytes;
    }();
    const QString path = folder + QStringLiteral("/big.zip");
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const QByteArray skill = "---\nname: big\ndescription: d\n---\nBody\n";
    zip_file_add(archive, "big/SKILL.md",
                 zip_source_buffer(archive, skill.constData(), zip_uint64_t(skill.size()), 0), 0);
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray name = QStringLiteral("big/data/%1/f%2.bin").arg(i % 50).arg(i).toUtf8();
        const zip_int64_t index =
            zip_file_add(archive, name.constData(),
                         zip_source_buffer(archive, payload.constData(), zip_uint64_t(payload.size()), 0), 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    return path;
}

struct Fixture {
    QTemporaryDir dir;
    QString archive = makeArchive(dir.path());
    QString digest = qd::tessary::package_files::sha256OfFile(archive);
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_InstallSkillArchive(benchmark::State& state) {
    Fixture& f = fixture();
    const long long before = qd::test::peakResidentBytes();
    for (auto _ : state) {
        QTemporaryDir target;
        qd::tessary::SkillInstaller installer(target.path());
        const auto result = qd::test::runTask(installer.installFromZip(f.archive, f.digest), 600000);
        if (!result.success) {
            state.SkipWithError("install failed");
        }
    }
    const double size = double(QFileInfo(f.archive).size());
    state.counters["archive_MB"] = size / 1e6;
    state.counters["peak_growth_x_archive"] = double(qd::test::peakResidentBytes() - before) / size;
}
BENCHMARK(BM_InstallSkillArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnzipQuiet(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QTemporaryDir target;
        if (QProcess::execute(QStringLiteral("unzip"),
                              {QStringLiteral("-q"), f.archive, QStringLiteral("-d"), target.path()}) != 0) {
            state.SkipWithError("unzip failed");
        }
    }
}
BENCHMARK(BM_UnzipQuiet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ArchiveDigest(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::tessary::package_files::sha256OfFile(f.archive));
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.archive).size());
}
BENCHMARK(BM_ArchiveDigest)->Unit(benchmark::kMillisecond);

void BM_Sha256sum(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("sha256sum"), {f.archive});
        process.waitForFinished(-1);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.archive).size());
}
BENCHMARK(BM_Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- A manifest whose 300 packages are all installed ---------------------------------------

class NoToken : public qd::framework::TokenSource {
public:
    QCoro::Task<std::optional<QString>> authToken() override { co_return std::nullopt; }
    QCoro::Task<bool> saveAuthToken(QString) override { co_return true; }
};

class NoLog : public qd::framework::AppLogSink {
public:
    void appendLog(const QString&) override {}
};

class MemoryPreferences final : public qd::plat::Preferences {
public:
    QVariant value(const QString& key) const override { return values_.value(key); }
    bool contains(const QString& key) const override { return values_.contains(key); }
    QStringList keys() const override { return values_.keys(); }
    void setValue(const QString& key, const QVariant& value) override { values_.insert(key, value); }
    void remove(const QString& key) override { values_.remove(key); }
    void clear() override { values_.clear(); }
    bool isAvailable() const override { return true; }

private:
    QHash<QString, QVariant> values_;
};

struct InstalledManifest {
    QTemporaryDir system;
    std::shared_ptr<qd::tessary::HarnessSyncService> service;
    qd::models::HarnessManifest manifest;
    QStringList skillDirs;

    InstalledManifest() {
        const auto dio = std::make_shared<qd::framework::DioClient>(
            qd::framework::NetworkModule::provideDio(std::make_shared<NoToken>(), std::make_shared<NoLog>()));
        qd::tessary::HarnessSyncEnvironment environment;
        environment.merchant = [] { return QStringLiteral("m"); };
        environment.systemDir = [this] { return system.path(); };
        environment.productLine = [] { return qint64(1); };
        environment.versionCode = [] { return 51; };
        auto preferences = std::make_shared<MemoryPreferences>();
        service = std::make_shared<qd::tessary::HarnessSyncService>(
            std::make_shared<qd::models::HarnessApi>(dio), preferences, nullptr, environment);
        const QString skills = service->systemSkillsDir(9);
        Json items = Json::array();
        Json record = Json::object();
        const std::string sha(64, 'a');
        for (int i = 0; i < 300; ++i) {
            const QString id = QStringLiteral("skill-%1").arg(i);
            const QString dir = skills + u'/' + id;
            QDir().mkpath(dir);
            QFile file(dir + QStringLiteral("/SKILL.md"));
            file.open(QIODevice::WriteOnly);
            file.write("---\nname: x\ndescription: d\n---\n");
            skillDirs << dir;
            const std::string url = "https://cdn.example.com/" + id.toStdString() + ".zip";
            items.push_back(
                {{"skillId", id.toStdString()}, {"version", "1.0.0"}, {"packageUrl", url}, {"sha256", sha}});
            record[id.toStdString()] = {{"version", "1.0.0"},
                                        {"sha256", sha},
                                        {"packageUrl", url},
                                        {"installPath", dir.toStdString()}};
        }
        manifest = qd::models::HarnessManifest::fromJson(Json{{"manifestVersion", "v"}, {"skills", items}});
        const auto request = service->buildManifestRequest(std::nullopt, 9);
        preferences->setValue(service->installStateKey(request), QString::fromStdString(Json{
                                                                     {"plugins", Json::object()},
                                                                     {"skills", record},
                                                                     {"scenarios", Json::object()},
                                                                     {"kbs",
                                                                      Json::object()}}.dump()));
    }
};

InstalledManifest& installed() {
    static InstalledManifest m;
    return m;
}

// Each skip is logged as a warning; the lines are silenced here, as the bare loop writes none.
void BM_AllInstalledManifest(benchmark::State& state) {
    InstalledManifest& m = installed();
    QLoggingCategory::setFilterRules(QStringLiteral("quillondesk.*=false"));
    for (auto _ : state) {
        const auto summary = qd::test::runTask(m.service->syncSuppliedManifest(9, m.manifest));
        if (summary.skipped != 300) {
            state.SkipWithError("not all skipped");
        }
    }
    QLoggingCategory::setFilterRules(QString());
}
BENCHMARK(BM_AllInstalledManifest)->Unit(benchmark::kMillisecond);

void BM_BareVerifierChecks(benchmark::State& state) {
    InstalledManifest& m = installed();
    for (auto _ : state) {
        int intact = 0;
        for (const QString& dir : m.skillDirs) {
            intact += QFileInfo(dir).isDir() && QFileInfo(dir + QStringLiteral("/SKILL.md")).isFile() ? 1 : 0;
        }
        benchmark::DoNotOptimize(intact);
    }
}
BENCHMARK(BM_BareVerifierChecks)->Unit(benchmark::kMillisecond);

}  // namespace
