// The praxis knowledge-base build: compiling and verifying a large bundle against the sqlite3
// shell importing the same CSV files into the same schema in one transaction, and writing
// canonical JSON cells against a plain compact dump of the same values.

#include "framework/core/canonical_json.h"
#include "framework/core/json_parse.h"
#include "framework/storage/sqlite_database.h"
#include "tessary/core/praxis/builder/praxis_database_compiler.h"
#include "tessary/core/praxis/praxis_database.h"
#include "tessary/core/praxis/praxis_source_bundle.h"
#include "tessary/core/praxis/praxis_source_validator.h"
#include "tessary/core/praxis/praxis_values.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qd::framework::Json;
using qd::tessary::PraxisDatabaseCompiler;
using qd::tessary::PraxisSourceBundle;

constexpr int kResources = 50000;
constexpr int kRelations = 100000;
constexpr int kSections = 100000;
constexpr int kDocuments = 10000;

const char* const kTypes[] = {"atomic", "bundle",  "solution", "drug", "lab",
                              "exam",   "therapy", "nursing",  "rule", "evidence"};
const char* const kPayloads[] = {
    R"({"action":"measure blood pressure","steps":["sit","wait 5 min"]})",
    R"({"purpose":"admission bundle","items":3})",
    R"({"goal":"HbA1c below 7%","horizon":{"weeks":12}})",
    R"({"genericName":"metformin","doseUnit":"mg","routes":["oral"],"maxDaily":2000})",
    R"({"specimen":"venous blood","unit":"mmol/L","range":{"low":3.9,"high":6.1}})",
    R"({"modality":"ct","region":"chest"})",
    R"({"method":"cbt","sessions":8})",
    R"({"measure":"turning every 2 h"})",
    R"({"ruleIds":[]})",
    R"({"evidenceIds":[]})",
};

QByteArray cell(const std::string& text) {
    QByteArray out = QByteArray::fromStdString(text);
    out.replace("\"", "\"\"");
    return '"' + out + '"';
}

void writeCsv(const QString& path, const std::vector<std::string>& header,
              const std::function<std::vector<std::string>(int)>& row, int count) {
    QByteArray out;
    const auto record = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            out += cell(cells[i]);
        }
        out += '\n';
    };
    record(header);
    for (int i = 0; i < count; ++i) {
        record(row(i));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        throw std::runtime_error("cannot write the benchmark bundle");
    }
}

std::string id(const char* prefix, int i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s-%06d", prefix, i);
    return buffer;
}

// The bundle, written once; rows in a scrambled order so that sorting has work to do.
struct LargeBundle {
    QTemporaryDir dir;
    PraxisSourceBundle bundle;

    LargeBundle() {
        const QString root = dir.path();
        const auto scrambled = [](int i, int n) { return int((std::int64_t(i) * 7919) % n); };
        writeCsv(
            root + "/release.csv",
            {"release_id", "schema_version", "dataset_version", "scope_json", "min_client_version",
             "rule_compiler_version", "source_commit", "released_at"},
            [](int) {
                return std::vector<std::string>{"rel-bench", "1",    "1",   R"({"region":"cn"})",
                                                "1.0.0",     "rc-1", "abc", "2026-01-01T00:00:00Z"};
            },
            1);
        writeCsv(
            root + "/resources.csv",
            {"resource_id", "resource_type", "resource_subtype", "name", "aliases_json", "tags_json",
             "scope_json", "payload_json", "evidence_json", "summary", "indications", "resource_version",
             "lifecycle_status", "review_status", "updated_at"},
            [&](int i) {
                const int n = scrambled(i, kResources);
                return std::vector<std::string>{id("res", n),
                                                kTypes[n % 10],
                                                n % 3 ? "" : "sub",
                                                "资源 resource " + std::to_string(n),
                                                R"(["别名 )" + std::to_string(n) + R"(", "alias"])",
                                                R"(["cardio", "adult"])",
                                                R"({"region": "cn", "ages": {"min": 18, "max": 90}})",
                                                kPayloads[n % 10],
                                                "[]",
                                                "Summary text for resource " + std::to_string(n),
                                                n % 2 ? "" : "hypertension",
                                                "1",
                                                "published",
                                                "approved",
                                                "2026-01-01T00:00:00Z"};
            },
            kResources);
        writeCsv(
            root + "/relations.csv",
            {"relation_id", "source_resource_id", "target_resource_id", "relation_type", "sort_order",
             "is_required", "condition_json"},
            [&](int i) {
                const int n = scrambled(i, kRelations);
                return std::vector<std::string>{id("rel", n),
                                                id("res", n % kResources),
                                                id("res", (n * 31 + 7) % kResources),
                                                "contains",
                                                std::to_string(n % 5),
                                                n % 2 ? "true" : "false",
                                                n % 4 ? "" : R"({"when": "adult", "age": {"min": 18}})"};
            },
            kRelations);
        writeCsv(
            root + "/rules.csv",
            {"rule_id", "rule_type", "severity", "expression", "message", "resource_ids_json",
             "evidence_ids_json", "rule_version"},
            [&](int i) {
                return std::vector<std::string>{id("rule", i), "interaction",
                                                "high",        "a && b",
                                                "check",       "[\"" + id("res", i) + "\"]",
                                                "[]",          "1"};
            },
            1000);
        writeCsv(
            root + "/evidence_documents.csv",
            {"evidence_id",
             "resource_id",
             "resource_version",
             "evidence_type",
             "title",
             "authors_json",
             "organization",
             "journal",
             "doi",
             "pmid",
             "publication_year",
             "edition",
             "recommendation_grade",
             "evidence_level",
             "license_status",
             "extraction_status",
             "source_url",
             "file_checksum",
             "keywords_json",
             "abstract",
             "version"},
            [&](int i) {
                const int n = scrambled(i, kDocuments);
                return std::vector<std::string>{id("ev", n),
                                                id("res", n),
                                                "1",
                                                "guideline",
                                                "Guideline " + std::to_string(n),
                                                R"(["Li", "Wang"])",
                                                "CDS",
                                                "",
                                                "",
                                                "",
                                                "2024",
                                                "",
                                                "A",
                                                "1a",
                                                "open",
                                                "done",
                                                "",
                                                "",
                                                R"(["glucose"])",
                                                "Abstract of the guideline",
                                                "1"};
            },
            kDocuments);
        writeCsv(
            root + "/evidence_sections.csv",
            {"section_id", "evidence_id", "section_key", "heading", "content", "text_hash", "page_start",
             "page_end", "paragraph_start", "paragraph_end", "evidence_level", "recommendation_grade",
             "version"},
            [&](int i) {
                const int n = scrambled(i, kSections);
                return std::vector<std::string>{
                    id("sec", n),
                    id("ev", n % kDocuments),
                    "key-" + std::to_string(n / kDocuments),
                    "Heading " + std::to_string(n),
                    "Section content " + std::to_string(n) + ": start low, go slow; review in 4 weeks.",
                    "",
                    "1",
                    "2",
                    "",
                    "",
                    "",
                    "",
                    "1"};
            },
            kSections);
        writeCsv(
            root + "/bindings.csv",
            {"binding_id", "resource_id", "resource_version", "target_system", "target_type",
             "target_key_json", "adapter_version", "binding_status"},
            [&](int i) {
                return std::vector<std::string>{
                    id("bind", i), id("res", i),
                    "1",           "his",
                    "code",        R"({"code": ")" + std::to_string(i) + R"(", "sys": "loinc"})",
                    "v1",          "active"};
            },
            10000);
        bundle = PraxisSourceBundle::loadNow(root);
    }

    QString file(const char* name) const { return dir.filePath(name); }
};

LargeBundle& largeBundle() {
    static LargeBundle bundle;
    return bundle;
}

void BM_PraxisCompileAndVerify(benchmark::State& state) {
    LargeBundle& large = largeBundle();
    QTemporaryDir out;
    int round = 0;
    for (auto _ : state) {
        const QString path = out.filePath(QString("praxis-%1.db").arg(round++));
        const auto result = PraxisDatabaseCompiler::compileNow(large.bundle, path);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kResources + kRelations + kSections));
}
BENCHMARK(BM_PraxisCompileAndVerify)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the sqlite3 shell imports the CSV files into staging tables and copies them into
// the same schema (full-text rows included), in one transaction with the same pragmas, foreign-key
// enforcement included (the shell leaves it off by default; the schema declares the keys).
void BM_SqliteShellImport(benchmark::State& state) {
    LargeBundle& large = largeBundle();
    QTemporaryDir out;
    const QByteArray script =
        QByteArray(
            "PRAGMA journal_mode = DELETE;\nPRAGMA synchronous = FULL;\nPRAGMA foreign_keys = ON;\nBEGIN "
            "IMMEDIATE;\n") +
        ".import --csv '" + large.file("resources.csv").toUtf8() + "' s_resources\n" + ".import --csv '" +
        large.file("relations.csv").toUtf8() + "' s_relations\n" + ".import --csv '" +
        large.file("rules.csv").toUtf8() + "' s_rules\n" + ".import --csv '" +
        large.file("evidence_documents.csv").toUtf8() + "' s_documents\n" + ".import --csv '" +
        large.file("evidence_sections.csv").toUtf8() + "' s_sections\n" + ".import --csv '" +
        large.file("bindings.csv").toUtf8() + "' s_bindings\n" + R"sql(
INSERT INTO praxis_resources SELECT resource_id, resource_type, nullif(resource_subtype, ''), name,
  aliases_json, tags_json, scope_json, payload_json, evidence_json, nullif(summary, ''),
  nullif(indications, ''), CAST(resource_version AS INTEGER), lifecycle_status, review_status, updated_at,
  'rel-bench' FROM s_resources ORDER BY resource_id;
INSERT INTO praxis_resource_fts SELECT resource_id, name, aliases_json, tags_json, summary, indications
  FROM s_resources ORDER BY resource_id;
INSERT INTO praxis_resource_relations SELECT relation_id, source_resource_id, target_resource_id,
  relation_type, CAST(sort_order AS INTEGER), is_required = 'true', nullif(condition_json, '')
  FROM s_relations ORDER BY relation_id;
INSERT INTO praxis_rules SELECT rule_id, rule_type, severity, expression, message, resource_ids_json,
  evidence_ids_json, CAST(rule_version AS INTEGER) FROM s_rules ORDER BY rule_id;
INSERT INTO praxis_evidence_documents SELECT evidence_id, resource_id, evidence_type, title, authors_json,
  nullif(organization, ''), nullif(journal, ''), nullif(doi, ''), nullif(pmid, ''),
  CAST(publication_year AS INTEGER), nullif(edition, ''), nullif(recommendation_grade, ''),
  nullif(evidence_level, ''), license_status, extraction_status, nullif(source_url, ''),
  nullif(file_checksum, ''), CAST(version AS INTEGER), 'rel-bench' FROM s_documents ORDER BY evidence_id;
INSERT INTO praxis_evidence_fts SELECT d.evidence_id, d.title, d.authors_json, d.organization, d.keywords_json,
  d.abstract, group_concat(s.heading, ' '), group_concat(s.content, ' ')
  FROM s_documents d LEFT JOIN s_sections s ON s.evidence_id = d.evidence_id
  GROUP BY d.evidence_id ORDER BY d.evidence_id;
INSERT INTO praxis_evidence_sections SELECT section_id, evidence_id, section_key, nullif(heading, ''), content,
  text_hash, CAST(page_start AS INTEGER), CAST(page_end AS INTEGER), CAST(paragraph_start AS INTEGER),
  CAST(paragraph_end AS INTEGER), nullif(evidence_level, ''), nullif(recommendation_grade, ''),
  CAST(version AS INTEGER), 'rel-bench' FROM s_sections ORDER BY section_id;
INSERT INTO praxis_bindings SELECT binding_id, resource_id, CAST(resource_version AS INTEGER), target_system,
  target_type, target_key_json, adapter_version, binding_status FROM s_bindings ORDER BY binding_id;
DROP TABLE s_resources; DROP TABLE s_relations; DROP TABLE s_rules; DROP TABLE s_documents;
DROP TABLE s_sections; DROP TABLE s_bindings;
COMMIT;
)sql";
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = out.filePath(QString("shell-%1.db").arg(round++));
        {
            auto db = qd::framework::SqliteDatabase::open(path);
            db.exec("PRAGMA page_size = 4096");
            qd::tessary::PraxisDatabaseSchema::create(db);
        }
        state.ResumeTiming();
        QProcess shell;
        shell.start("sqlite3", {"-bail", path});
        shell.write(script);
        shell.closeWriteChannel();
        if (!shell.waitForFinished(600000) || shell.exitCode() != 0) {
            state.SkipWithError(shell.readAllStandardError().constData());
            break;
        }
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kResources + kRelations + kSections));
}
void BM_PraxisValidate(benchmark::State& state) {
    LargeBundle& large = largeBundle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::tessary::PraxisSourceValidator::validate(large.bundle));
    }
}
BENCHMARK(BM_PraxisValidate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK(BM_SqliteShellImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The JSON cells of the large bundle, parsed once.
const std::vector<Json>& jsonCells() {
    static const std::vector<Json> cells = [] {
        std::vector<Json> out;
        const auto& bundle = largeBundle().bundle;
        for (const auto& row : bundle.resourceRows) {
            for (const char* column : {"aliases_json", "tags_json", "scope_json", "payload_json"}) {
                out.push_back(qd::framework::parseJson(row.value(column).toStdString()));
            }
        }
        return out;
    }();
    return cells;
}

void BM_CanonicalJsonCells(benchmark::State& state) {
    const auto& cells = jsonCells();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const Json& value : cells) {
            const QByteArray text = qd::framework::canonicalJson(value, qd::framework::KeyOrder::SortedUtf16);
            bytes += text.size();
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(cells.size()));
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CanonicalJsonCells)->Unit(benchmark::kMillisecond);

void BM_CompactDumpCells(benchmark::State& state) {
    const auto& cells = jsonCells();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const Json& value : cells) {
            const std::string text = value.dump();
            bytes += std::int64_t(text.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(cells.size()));
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CompactDumpCells)->Unit(benchmark::kMillisecond);

}  // namespace
