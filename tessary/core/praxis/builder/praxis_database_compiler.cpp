#include "tessary/core/praxis/builder/praxis_database_compiler.h"

#include "framework/core/canonical_json.h"
#include "framework/core/json_parse.h"
#include "framework/storage/sqlite_database.h"
#include "tessary/core/praxis/praxis_column_index.h"
#include "tessary/core/praxis/praxis_database.h"
#include "tessary/core/praxis/praxis_source_bundle.h"
#include "tessary/core/praxis/praxis_values.h"
#include "tessary/core/praxis/praxis_worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <memory>
#include <string_view>
#include <vector>

namespace qd::tessary {

using framework::Json;
using framework::SqliteDatabase;
using framework::SqlValue;

namespace {

// A JSON cell, read once for both its canonical text and its full-text form.
class JsonCell {
public:
    explicit JsonCell(const QString& cell) {
        const QByteArray utf8 = cell.toUtf8();
        framework::JsonParseFailure failure;
        value_ = framework::parseJson(QByteArrayView(utf8), &failure);
        if (value_.is_discarded()) {
            throw framework::JsonError(QStringLiteral("Cell is not JSON: ") + failure.describe());
        }
    }

    QString canonical() const {
        return QString::fromUtf8(framework::canonicalJson(value_, framework::KeyOrder::SortedUtf16));
    }

    // The elements' text forms joined by single spaces (a value that is no list: its own text).
    QString joinedText() const {
        if (!value_.is_array()) {
            return praxisJsonText(value_);
        }
        QString text;
        bool first = true;
        for (const Json& element : value_) {
            if (!first) {
                text += QLatin1Char(' ');
            }
            first = false;
            text += praxisJsonText(element);
        }
        return text;
    }

private:
    Json value_;
};

SqlValue nullWhenEmpty(const QString& text) {
    return text.isEmpty() ? SqlValue() : SqlValue(text);
}

SqlValue integer(const QString& text) {
    const auto value = parsePraxisInteger(text);
    return value ? SqlValue(*value) : SqlValue();
}

QString canonical(const QString& cell) {
    return JsonCell(cell).canonical();
}

// Row indexes in ascending order of `idColumn`, compared by UTF-16 code unit.
std::vector<qsizetype> sortedBy(const QList<PraxisSourceRow>& rows, const QString& idColumn) {
    std::vector<QString> ids;
    ids.reserve(std::size_t(rows.size()));
    for (const PraxisSourceRow& row : rows) {
        ids.push_back(row.value(idColumn));
    }
    std::vector<qsizetype> order(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        order[std::size_t(i)] = i;
    }
    // UTF-16 code-unit order, compared as plain char16_t ranges.
    const auto less = [&](qsizetype a, qsizetype b) {
        const QString& x = ids[std::size_t(a)];
        const QString& y = ids[std::size_t(b)];
        return std::u16string_view(reinterpret_cast<const char16_t*>(x.utf16()), std::size_t(x.size())) <
               std::u16string_view(reinterpret_cast<const char16_t*>(y.utf16()), std::size_t(y.size()));
    };
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

// A row's cells by column name; "" for a column the header lacks.
class Columns {
public:
    Columns(PraxisColumnIndex& index, const PraxisSourceRow& row) : index_(index), row_(row) {}
    QString operator[](const char* column) const { return index_(row_, column); }

private:
    PraxisColumnIndex& index_;
    const PraxisSourceRow& row_;
};

// One source row turned into the values of its statements: the table row and, for the tables
// with a full-text index, its full-text row. A failure while preparing is kept and raised when
// the row's turn to be inserted comes, so errors surface in the same order as one by one.
struct PreparedRow {
    std::vector<SqlValue> values;
    std::vector<SqlValue> fullText;
    std::exception_ptr failure;
};

// Inserts `rows` in the order given. Parsing and canonicalising the JSON cells costs about as
// much as SQLite's inserts, so chunks of rows are prepared on helper threads while this thread
// inserts the chunks before them; `prepare` must only read shared state.
template <class Prepare, class Insert>
void insertPrepared(const QList<PraxisSourceRow>& rows, const std::vector<qsizetype>& order, Prepare prepare,
                    Insert insert) {
    constexpr std::size_t kChunkRows = 2048;
    constexpr std::size_t kChunksAhead = 2;
    std::deque<std::future<std::vector<PreparedRow>>> pending;
    std::size_t next = 0;
    const auto launch = [&] {
        const std::size_t begin = next;
        const std::size_t end = std::min(order.size(), begin + kChunkRows);
        next = end;
        pending.push_back(std::async(std::launch::async, [&rows, &order, &prepare, begin, end] {
            std::vector<PreparedRow> prepared(end - begin);
            PraxisColumnIndex index;
            for (std::size_t i = begin; i < end; ++i) {
                PreparedRow& row = prepared[i - begin];
                try {
                    prepare(Columns(index, rows[order[i]]), row);
                } catch (...) {
                    row.failure = std::current_exception();
                }
            }
            return prepared;
        }));
    };
    while (pending.size() < kChunksAhead && next < order.size()) {
        launch();
    }
    while (!pending.empty()) {
        const std::vector<PreparedRow> chunk = pending.front().get();
        pending.pop_front();
        if (next < order.size()) {
            launch();
        }
        for (const PreparedRow& row : chunk) {
            if (row.failure) {
                std::rethrow_exception(row.failure);
            }
            insert(row);
        }
    }
}

void writeResources(SqliteDatabase& db, const PraxisSourceBundle& bundle, const QString& releaseId) {
    auto insert = db.prepare(R"sql(INSERT INTO praxis_resources (resource_id, resource_type, resource_subtype,
  name, aliases_json, tags_json, scope_json, payload_json, evidence_json, summary, indications,
  resource_version, lifecycle_status, review_status, updated_at, release_id)
  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16))sql");
    auto fts = db.prepare(R"sql(INSERT INTO praxis_resource_fts (resource_id, name, aliases, tags, summary,
  indications) VALUES (?1, ?2, ?3, ?4, ?5, ?6))sql");
    const auto prepare = [&releaseId](const Columns& c, PreparedRow& row) {
        const JsonCell aliases(c["aliases_json"]);
        const JsonCell tags(c["tags_json"]);
        const QString summary = c["summary"];
        const QString indications = c["indications"];
        row.values = {c["resource_id"],
                      c["resource_type"],
                      nullWhenEmpty(c["resource_subtype"]),
                      c["name"],
                      aliases.canonical(),
                      tags.canonical(),
                      canonical(c["scope_json"]),
                      canonical(c["payload_json"]),
                      canonical(c["evidence_json"]),
                      nullWhenEmpty(summary),
                      nullWhenEmpty(indications),
                      integer(c["resource_version"]),
                      c["lifecycle_status"],
                      c["review_status"],
                      c["updated_at"],
                      releaseId};
        row.fullText = {c["resource_id"], c["name"], aliases.joinedText(), tags.joinedText(), summary,
                        indications};
    };
    insertPrepared(bundle.resourceRows, sortedBy(bundle.resourceRows, QStringLiteral("resource_id")), prepare,
                   [&](const PreparedRow& row) {
                       insert.executeWith(row.values);
                       fts.executeWith(row.fullText);
                   });
}

void writeRelations(SqliteDatabase& db, const PraxisSourceBundle& bundle) {
    auto insert = db.prepare(R"sql(INSERT INTO praxis_resource_relations (relation_id, source_resource_id,
  target_resource_id, relation_type, sort_order, is_required, condition_json)
  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))sql");
    const auto prepare = [](const Columns& c, PreparedRow& row) {
        const QString condition = c["condition_json"];
        row.values = {c["relation_id"],
                      c["source_resource_id"],
                      c["target_resource_id"],
                      c["relation_type"],
                      integer(c["sort_order"]),
                      c["is_required"] == u"true" ? 1 : 0,
                      condition.isEmpty() ? SqlValue() : SqlValue(canonical(condition))};
    };
    insertPrepared(bundle.relationRows, sortedBy(bundle.relationRows, QStringLiteral("relation_id")), prepare,
                   [&](const PreparedRow& row) { insert.executeWith(row.values); });
}

void writeRules(SqliteDatabase& db, const PraxisSourceBundle& bundle) {
    auto insert =
        db.prepare(R"sql(INSERT INTO praxis_rules (rule_id, rule_type, severity, expression, message,
  resource_ids_json, evidence_json, rule_version) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))sql");
    const auto prepare = [](const Columns& c, PreparedRow& row) {
        row.values = {c["rule_id"],
                      c["rule_type"],
                      c["severity"],
                      c["expression"],
                      c["message"],
                      canonical(c["resource_ids_json"]),
                      canonical(c["evidence_ids_json"]),
                      integer(c["rule_version"])};
    };
    insertPrepared(bundle.ruleRows, sortedBy(bundle.ruleRows, QStringLiteral("rule_id")), prepare,
                   [&](const PreparedRow& row) { insert.executeWith(row.values); });
}

void writeEvidence(SqliteDatabase& db, const PraxisSourceBundle& bundle, const QString& releaseId) {
    QHash<QString, QList<qsizetype>> sectionsOf;
    for (qsizetype i = 0; i < bundle.evidenceSectionRows.size(); ++i) {
        sectionsOf[bundle.evidenceSectionRows[i].value(QStringLiteral("evidence_id"))].append(i);
    }
    auto insert =
        db.prepare(R"sql(INSERT INTO praxis_evidence_documents (evidence_id, resource_id, evidence_type,
  title, authors_json, organization, journal, doi, pmid, publication_year, edition, recommendation_grade,
  evidence_level, license_status, extraction_status, source_url, file_checksum, version, release_id)
  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19))sql");
    auto fts = db.prepare(R"sql(INSERT INTO praxis_evidence_fts (evidence_id, title, authors, organization,
  keywords, abstract, section_title, excerpt) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))sql");
    const QHash<QString, QList<qsizetype>>& sections = sectionsOf;
    const auto prepareDocument = [&](const Columns& c, PreparedRow& row) {
        const JsonCell authors(c["authors_json"]);
        const QString evidenceId = c["evidence_id"];
        row.values = {evidenceId,
                      c["resource_id"],
                      c["evidence_type"],
                      c["title"],
                      authors.canonical(),
                      nullWhenEmpty(c["organization"]),
                      nullWhenEmpty(c["journal"]),
                      nullWhenEmpty(c["doi"]),
                      nullWhenEmpty(c["pmid"]),
                      integer(c["publication_year"]),
                      nullWhenEmpty(c["edition"]),
                      nullWhenEmpty(c["recommendation_grade"]),
                      nullWhenEmpty(c["evidence_level"]),
                      c["license_status"],
                      c["extraction_status"],
                      nullWhenEmpty(c["source_url"]),
                      nullWhenEmpty(c["file_checksum"]),
                      integer(c["version"]),
                      releaseId};
        const QString keywordsCell = c["keywords_json"];
        QStringList headings;
        QStringList contents;
        for (const qsizetype s : sections.value(evidenceId)) {
            const PraxisSourceRow& section = bundle.evidenceSectionRows[s];
            headings.append(section.value(QStringLiteral("heading")));
            contents.append(section.value(QStringLiteral("content")));
        }
        row.fullText = {evidenceId,
                        c["title"],
                        authors.joinedText(),
                        c["organization"],
                        keywordsCell.isEmpty() ? QString() : JsonCell(keywordsCell).joinedText(),
                        c["abstract"],
                        headings.join(QLatin1Char(' ')),
                        contents.join(QLatin1Char(' '))};
    };
    insertPrepared(bundle.evidenceDocumentRows,
                   sortedBy(bundle.evidenceDocumentRows, QStringLiteral("evidence_id")), prepareDocument,
                   [&](const PreparedRow& row) {
                       insert.executeWith(row.values);
                       fts.executeWith(row.fullText);
                   });

    auto section =
        db.prepare(R"sql(INSERT INTO praxis_evidence_sections (section_id, evidence_id, section_key,
  heading, content, text_hash, page_start, page_end, paragraph_start, paragraph_end, evidence_level,
  recommendation_grade, version, release_id)
  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14))sql");
    const auto prepareSection = [&releaseId](const Columns& c, PreparedRow& row) {
        const QString content = c["content"];
        const QString hash = c["text_hash"];
        row.values = {c["section_id"],
                      c["evidence_id"],
                      c["section_key"],
                      nullWhenEmpty(c["heading"]),
                      content,
                      hash.isEmpty() ? praxisContentHash(content) : hash,
                      integer(c["page_start"]),
                      integer(c["page_end"]),
                      integer(c["paragraph_start"]),
                      integer(c["paragraph_end"]),
                      nullWhenEmpty(c["evidence_level"]),
                      nullWhenEmpty(c["recommendation_grade"]),
                      integer(c["version"]),
                      releaseId};
    };
    insertPrepared(bundle.evidenceSectionRows,
                   sortedBy(bundle.evidenceSectionRows, QStringLiteral("section_id")), prepareSection,
                   [&](const PreparedRow& row) { section.executeWith(row.values); });
}

void writeBindings(SqliteDatabase& db, const PraxisSourceBundle& bundle) {
    auto insert = db.prepare(R"sql(INSERT INTO praxis_bindings (binding_id, resource_id, resource_version,
  target_system, target_type, target_key_json, adapter_version, binding_status)
  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))sql");
    const auto prepare = [](const Columns& c, PreparedRow& row) {
        row.values = {c["binding_id"],
                      c["resource_id"],
                      integer(c["resource_version"]),
                      c["target_system"],
                      c["target_type"],
                      canonical(c["target_key_json"]),
                      c["adapter_version"],
                      c["binding_status"]};
    };
    insertPrepared(bundle.bindingRows, sortedBy(bundle.bindingRows, QStringLiteral("binding_id")), prepare,
                   [&](const PreparedRow& row) { insert.executeWith(row.values); });
}

void writeMeta(SqliteDatabase& db, const PraxisSourceRow& release, const QString& releaseId) {
    auto insert = db.prepare("INSERT OR REPLACE INTO praxis_meta (key, value) VALUES (?1, ?2)");
    insert.execute(QStringLiteral("activeReleaseId"), releaseId);
    insert.execute(QStringLiteral("snapshotState"), QStringLiteral("active"));
    insert.execute(QStringLiteral("datasetVersion"), release.value(QStringLiteral("dataset_version")));
    insert.execute(QStringLiteral("ruleCompilerVersion"),
                   release.value(QStringLiteral("rule_compiler_version")));
    insert.execute(QStringLiteral("sourceCommit"), release.value(QStringLiteral("source_commit")));
}

void removeDatabaseFiles(const QString& path) {
    QFile::remove(path);
    // A journal can remain only when the process died inside the transaction; it is ours as well.
    QFile::remove(path + QStringLiteral("-journal"));
}

// Creates the database at `databasePath` and fills it in one transaction. `checkSource(false)`
// between the tables may stop early; `checkSource(true)` decides before the commit. On any
// failure no file remains.
void writeDatabase(const PraxisSourceBundle& bundle, const QString& databasePath,
                   const std::function<void(bool)>& checkSource) {
    const QFileInfo target(databasePath);
    // A dangling link counts too: SQLite would create the file at the link's target.
    if (target.exists() || target.isSymLink()) {
        throw framework::IoError(QStringLiteral("Refusing to overwrite Praxis database"), databasePath);
    }
    if (!QDir().mkpath(target.absolutePath())) {
        throw framework::IoError(QStringLiteral("Cannot create the folder of the Praxis database"),
                                 target.absolutePath());
    }

    const QString releaseId = bundle.releaseRow().value(QStringLiteral("release_id"));
    try {
        auto db = std::make_shared<SqliteDatabase>(SqliteDatabase::open(databasePath));
        db->exec("PRAGMA page_size = 4096");
        db->exec("PRAGMA journal_mode = DELETE");
        db->exec("PRAGMA synchronous = FULL");
        PraxisDatabaseSchema::create(*db);
        db->transaction([&] {
            writeResources(*db, bundle, releaseId);
            checkSource(false);
            writeRelations(*db, bundle);
            writeRules(*db, bundle);
            checkSource(false);
            writeEvidence(*db, bundle, releaseId);
            writeBindings(*db, bundle);
            writeMeta(*db, bundle.releaseRow(), releaseId);
            checkSource(true);
        });
        db->exec("PRAGMA optimize");
        PraxisDatabase snapshot(db);
        snapshot.verifySnapshotNow(releaseId);
        // The last owner of the connection closes it here.
        snapshot.dispose();
        db.reset();
    } catch (...) {
        removeDatabaseFiles(databasePath);
        throw;
    }
}

}  // namespace

PraxisSourceValidationError::PraxisSourceValidationError(PraxisValidationReport report)
    : Error(QStringLiteral("Praxis source validation failed: ") +
            QString::fromStdString(report.toJson().dump())),
      report_(std::move(report)) {}

PraxisCompileResult PraxisDatabaseCompiler::compileNow(const PraxisSourceBundle& bundle,
                                                       const QString& databasePath,
                                                       const PraxisValidationReport* report) {
    // Without a report the bundle is validated on a helper thread while the rows are written: the
    // transaction commits only once the report has come back clean, and any failure meanwhile gives
    // way to the validation errors, so the outcome is that of validating first.
    std::future<PraxisValidationReport> validating;
    if (!report) {
        validating = std::async(std::launch::async, [&bundle] { return PraxisSourceValidator::validate(bundle); });
    }
    std::optional<PraxisValidationReport> ownReport;
    const auto failIfInvalid = [&](bool wait = true) {
        if (!report && !ownReport) {
            if (!wait && validating.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                return;
            }
            ownReport = validating.get();
        }
        const PraxisValidationReport& validation = report ? *report : *ownReport;
        if (validation.hasErrors()) {
            throw PraxisSourceValidationError(validation);
        }
    };
    try {
        if (report) {
            failIfInvalid();
        }
        writeDatabase(bundle, databasePath, failIfInvalid);
    } catch (...) {
        if (!report && validating.valid()) {
            failIfInvalid();
        }
        throw;
    }
    return {int(bundle.resourceRows.size()), int(bundle.relationRows.size()), int(bundle.ruleRows.size()),
            int(bundle.evidenceDocumentRows.size()), int(bundle.evidenceSectionRows.size())};
}

QCoro::Task<PraxisCompileResult> PraxisDatabaseCompiler::compile(PraxisSourceBundle bundle,
                                                                 QString databasePath) {
    return runInWorker<PraxisCompileResult>(
        [bundle = std::move(bundle), databasePath] { return compileNow(bundle, databasePath); });
}

}  // namespace qd::tessary
