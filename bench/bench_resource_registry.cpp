#include "framework/core/yaml_text.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/registry/resource_registry.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

using namespace qd::tessary;

void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
    }
}

QByteArray body(int i) {
    QByteArray text = "# Instructions " + QByteArray::number(i) + "\n\n";
    for (int line = 0; line < 30; ++line) {
        text += "- Step " + QByteArray::number(line) + ": read the files with read_file, then cite them.\n";
    }
    return text;
}

struct Counts {
    int skills;
    int scenarios;
    int plugins;
};

// One namespace's packages: skills, scenarios and plug-ins (each with an agent, a command and a skill).
void writeNamespace(const QString& base, const QString& tag, Counts counts) {
    for (int i = 0; i < counts.skills; ++i) {
        writeFile(QStringLiteral("%1/skills/s%2/SKILL.md").arg(base).arg(i),
                  "---\nname: " + tag.toUtf8() + "-skill-" + QByteArray::number(i) +
                      "\ndescription: Skill number " + QByteArray::number(i) +
                      "\ntools: [read_file, grep]\ntags:\n  - t" + QByteArray::number(i % 7) +
                      "\nrequires: [kb.guide" + QByteArray::number(i % 5) + "]\n---\n" + body(i));
    }
    for (int i = 0; i < counts.scenarios; ++i) {
        writeFile(
            QStringLiteral("%1/scenarios/c%2/SCENARIO.md").arg(base).arg(i),
            "---\nscenarioId: " + tag.toUtf8() + "-scenario-" + QByteArray::number(i) +
                "\nversion: 1.0.\nscenarioType: 8\nagentId: general\nskillIds: [a, b]\ntools: [read_file]\n"
                "temperature: 0.3\ncapabilities:\n  delivery:\n    renderer: scenario-card\n---\n" +
                body(i));
    }
    for (int i = 0; i < counts.plugins; ++i) {
        const QString dir = QStringLiteral("%1/plugins/p%2").arg(base).arg(i);
        writeFile(dir + QStringLiteral("/plugin.json"),
                  R"({"name": ")" + tag.toUtf8() + "-plugin-" + QByteArray::number(i) +
                      R"(", "version": "1.0.0", "description": "Plug-in"})");
        writeFile(dir + QStringLiteral("/agents/helper.md"),
                  "---\nname: " + tag.toUtf8() + "-helper-" + QByteArray::number(i) +
                      "\ntools: [read_file, grep]\nmodel: sonnet\n---\n" + body(i));
        writeFile(dir + QStringLiteral("/commands/run.md"), "---\ndescription: Run\n---\nRun it.");
        writeFile(dir + QStringLiteral("/skills/extra.md"),
                  "---\nname: extra\ndescription: Extra\n---\n" + body(i));
    }
}

// 1000 skills, 200 scenarios and 50 plug-ins: three languages, the account and five workspaces.
struct DataTree {
    QTemporaryDir dir;
    QString root;

    DataTree() {
        root = dir.path() + QStringLiteral("/.tessary/external");
        for (const char* language : {"zh", "en", "res"}) {
            writeNamespace(root + QStringLiteral("/system/m/") + QLatin1String(language),
                           QLatin1String(language), {200, 40, 10});
        }
        writeNamespace(root + QStringLiteral("/accounts/u1"), QStringLiteral("acct"), {100, 20, 10});
        for (int w = 0; w < 5; ++w) {
            writeNamespace(root + QStringLiteral("/accounts/u1/kivos/w%1").arg(w),
                           QStringLiteral("w%1").arg(w), {60, 12, 2});
        }
    }
};

DataTree& tree() {
    static DataTree instance;
    return instance;
}

QCoro::Task<> preload(ResourceRegistry* registry, bool* finished, QEventLoop* waiting) {
    co_await registry->preloadAll(QStringLiteral("m"), QStringLiteral("u1"));
    *finished = true;
    waiting->quit();
}

void BM_RegistryPreloadAll(benchmark::State& state) {
    DataTree& data = tree();
    QLoggingCategory::setFilterRules(
        QStringLiteral("quillondesk.tessary.info=false\nquillondesk.tessary.warning=false"));
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", data.dir.path().toUtf8());
    UnifiedPathService paths([] { return false; });
    qsizetype skills = 0;
    for (auto _ : state) {
        ResourceRegistry registry(paths);
        bool finished = false;
        QEventLoop loop;
        auto task = preload(&registry, &finished, &loop);
        if (!finished) {
            loop.exec();
        }
        skills = registry.summary().skillCount;
        benchmark::DoNotOptimize(registry.nodeCount());
    }
    qputenv("HOME", savedHome);
    QLoggingCategory::setFilterRules(QString());
    // Every skill file plus one skill component per system plug-in.
    if (skills != 1000 + 30) {
        state.SkipWithError("not every skill loaded");
    }
    state.counters["skills"] = double(skills);
}
BENCHMARK(BM_RegistryPreloadAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same Markdown files read one after another and their front matter parsed by
// the same YAML reader; plugin.json files read and parsed as JSON. Nothing else.
void BM_RegistryFilesBareParse(benchmark::State& state) {
    const QString root = tree().root;
    for (auto _ : state) {
        int decoded = 0;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QString text = QString::fromUtf8(file.readAll());
            if (it.fileName().endsWith(QLatin1String(".json"))) {
                benchmark::DoNotOptimize(qd::framework::Json::parse(text.toStdString()));
            } else {
                const qsizetype close = text.indexOf(QLatin1String("\n---"), 3);
                benchmark::DoNotOptimize(qd::framework::parseYaml(text.mid(4, close - 4)));
            }
            ++decoded;
        }
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_RegistryFilesBareParse)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
