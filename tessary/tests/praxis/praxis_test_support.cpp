#include "tessary/tests/praxis/praxis_test_support.h"

#include "tessary/core/praxis/praxis_values.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace qd::tessary::test {

namespace {

using Row = QMap<QString, QString>;

PraxisTable table(const QString& file, QList<Row> rows) {
    for (const PraxisCsvContract& contract : praxisSourceContracts()) {
        if (contract.fileName == file) {
            return {contract.headers(), std::move(rows)};
        }
    }
    throw std::logic_error("unknown bundle file");
}

Row resource(const QString& type, const QString& payload) {
    return {{"resource_id", "res-" + type},
            {"resource_type", type},
            {"resource_subtype", type == "drug" ? "oral" : ""},
            {"name", "Name " + type},
            {"aliases_json", R"(["alias )" + type + R"(","别名"])"},
            {"tags_json", R"(["tag"])"},
            {"scope_json", R"({"region": "cn", "age": {"min": 18}})"},
            {"payload_json", payload},
            {"evidence_json", "[]"},
            {"summary", type == "atomic" ? "" : "Summary of " + type},
            {"indications", "indication"},
            {"resource_version", "1"},
            {"lifecycle_status", "published"},
            {"review_status", "approved"},
            {"updated_at", "2026-01-02T03:04:05Z"}};
}

}  // namespace

QMap<QString, QString>& PraxisBundleFixture::rowWhere(const QString& file, const QString& column,
                                                   const QString& value) {
    for (Row& row : tables[file].rows) {
        if (row.value(column) == value) {
            return row;
        }
    }
    throw std::logic_error("no such row");
}

QByteArray quotedCsvCell(const QString& text) {
    QByteArray cell = text.toUtf8();
    cell.replace("\"", "\"\"");
    return '"' + cell + '"';
}

QByteArray PraxisBundleFixture::csv(const QString& file) const {
    const PraxisTable& t = tables[file];
    QByteArray out;
    const auto record = [&out](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            out += quotedCsvCell(cells[i]);
        }
        out += '\n';
    };
    record(t.header);
    for (const Row& row : t.rows) {
        QStringList cells;
        for (const QString& column : t.header) {
            cells.append(row.value(column));
        }
        record(cells);
    }
    return out;
}

void PraxisBundleFixture::writeTo(const QString& directory) const {
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QFile file(directory + "/" + it.key());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(csv(it.key())) < 0) {
            throw std::runtime_error("cannot write a bundle file");
        }
    }
}

PraxisBundleFixture validPraxisBundle() {
    PraxisBundleFixture fixture;
    fixture.tables["release.csv"] = table("release.csv", {{{"release_id", "rel-2026-01"},
                                                        {"schema_version", "1"},
                                                        {"dataset_version", "3"},
                                                        {"scope_json", R"({"region":"cn"})"},
                                                        {"min_client_version", "5.1.0"},
                                                        {"rule_compiler_version", "rc-1"},
                                                        {"source_commit", "abc123"},
                                                        {"released_at", "2026-01-05T00:00:00Z"},
                                                        {"base_release_id", ""}}});
    fixture.tables["resources.csv"] = table(
        "resources.csv",
        {resource("atomic", R"({"action":"measure"})"), resource("bundle", R"({"purpose":"care path"})"),
         resource("solution", R"({"goal":"control"})"),
         resource("drug", R"({"genericName":"metformin","doseUnit":"mg"})"),
         resource("lab", R"({"specimen":"blood","unit":"mmol/L"})"), resource("exam", R"({"modality":"ct"})"),
         resource("therapy", R"({"method":"cbt"})"), resource("nursing", R"({"measure":"turning"})"),
         resource("rule", R"({"ruleIds":["rule-1"]})"), resource("evidence", R"({"evidenceIds":["ev-1"]})")});
    fixture.tables["relations.csv"] =
        table("relations.csv", {{{"relation_id", "rel-b"},
                                 {"source_resource_id", "res-solution"},
                                 {"target_resource_id", "res-bundle"},
                                 {"relation_type", "contains"},
                                 {"sort_order", "1"},
                                 {"is_required", "false"},
                                 {"condition_json", ""}},
                                {{"relation_id", "rel-a"},
                                 {"source_resource_id", "res-bundle"},
                                 {"target_resource_id", "res-atomic"},
                                 {"relation_type", "contains"},
                                 {"sort_order", "0"},
                                 {"is_required", "true"},
                                 {"condition_json", R"({"b": 1, "a": [2, {"d": 0, "c": 1}]})"}}});
    fixture.tables["rules.csv"] = table("rules.csv", {{{"rule_id", "rule-1"},
                                                    {"rule_type", "interaction"},
                                                    {"severity", "high"},
                                                    {"expression", "drug && lab"},
                                                    {"message", "Check, then \"act\""},
                                                    {"resource_ids_json", R"(["res-drug","res-lab"])"},
                                                    {"evidence_ids_json", R"(["ev-1"])"},
                                                    {"rule_version", "2"}}});
    fixture.tables["evidence_documents.csv"] =
        table("evidence_documents.csv", {{{"evidence_id", "ev-1"},
                                          {"resource_id", "res-drug"},
                                          {"resource_version", "1"},
                                          {"evidence_type", "guideline"},
                                          {"title", "Diabetes guideline"},
                                          {"authors_json", R"(["Li", "Wang"])"},
                                          {"organization", "CDS"},
                                          {"journal", ""},
                                          {"doi", "10.1/x"},
                                          {"pmid", ""},
                                          {"publication_year", "n/a"},
                                          {"edition", "2024"},
                                          {"recommendation_grade", "A"},
                                          {"evidence_level", "1a"},
                                          {"license_status", "open"},
                                          {"extraction_status", "done"},
                                          {"source_url", ""},
                                          {"file_checksum", ""},
                                          {"keywords_json", R"(["glucose", 7])"},
                                          {"abstract", "Abstract text"},
                                          {"version", "1"}}});
    fixture.tables["evidence_sections.csv"] =
        table("evidence_sections.csv", {{{"section_id", "sec-2"},
                                         {"evidence_id", "ev-1"},
                                         {"section_key", "dose"},
                                         {"heading", "Dose"},
                                         {"content", "Start low,\r\ngo slow"},
                                         {"text_hash", praxisContentHash("Start low,\ngo slow")},
                                         {"page_start", "3"},
                                         {"page_end", "4"},
                                         {"paragraph_start", ""},
                                         {"paragraph_end", ""},
                                         {"evidence_level", ""},
                                         {"recommendation_grade", "B"},
                                         {"version", "1"}},
                                        {{"section_id", "sec-1"},
                                         {"evidence_id", "ev-1"},
                                         {"section_key", "intro"},
                                         {"heading", ""},
                                         {"content", "Intro \"quoted\""},
                                         {"text_hash", ""},
                                         {"page_start", "0"},
                                         {"page_end", "0"},
                                         {"paragraph_start", "1"},
                                         {"paragraph_end", "2"},
                                         {"evidence_level", "2b"},
                                         {"recommendation_grade", ""},
                                         {"version", "1"}}});
    fixture.tables["bindings.csv"] = table("bindings.csv", {{{"binding_id", "bind-1"},
                                                          {"resource_id", "res-lab"},
                                                          {"resource_version", "1"},
                                                          {"target_system", "his"},
                                                          {"target_type", "lab-code"},
                                                          {"target_key_json", R"({"code":"GLU","b":true})"},
                                                          {"adapter_version", "v1"},
                                                          {"binding_status", "active"}}});
    return fixture;
}

PraxisSourceBundle loadPraxisBundle(const PraxisBundleFixture& fixture) {
    QTemporaryDir directory;
    if (!directory.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    fixture.writeTo(directory.path());
    return PraxisSourceBundle::loadNow(directory.path());
}

}  // namespace qd::tessary::test
