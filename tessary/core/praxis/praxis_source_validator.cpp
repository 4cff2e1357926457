#include "tessary/core/praxis/praxis_source_validator.h"

#include "framework/core/canonical_json.h"
#include "framework/core/json_parse.h"
#include "models/praxis/praxis_resource.h"
#include "tessary/core/praxis/praxis_column_index.h"
#include "tessary/core/praxis/praxis_source_bundle.h"
#include "tessary/core/praxis/praxis_values.h"

#include <QDate>
#include <QSet>
#include <QTime>

#include <array>
#include <utility>

namespace qd::tessary {

using framework::Json;

namespace {

const QString kResources = QStringLiteral("resources.csv");

bool isIdentifier(const QString& text) {
    if (text.isEmpty() || text.size() > 128) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool lowerOrDigit = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!lowerOrDigit && (i == 0 || (c != u'.' && c != u'_' && c != u':' && c != u'-'))) {
            return false;
        }
    }
    return true;
}

bool isPositiveInteger(const QString& text) {
    const auto value = parsePraxisInteger(text);
    return value && *value >= 1;
}

int digits(const QString& text, qsizetype at, int count, bool& ok) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = at + i < text.size() ? text[at + i].unicode() : u'x';
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM[:SS[.fraction]]Z" (a space for the T accepted), a real date and time.
bool isUtcTime(const QString& text) {
    if (!text.endsWith(QLatin1Char('Z')) || text.size() < 17) {
        return false;
    }
    bool ok = true;
    const int year = digits(text, 0, 4, ok);
    const int month = digits(text, 5, 2, ok);
    const int day = digits(text, 8, 2, ok);
    const int hour = digits(text, 11, 2, ok);
    const int minute = digits(text, 14, 2, ok);
    if (!ok || text[4] != u'-' || text[7] != u'-' || (text[10] != u'T' && text[10] != u' ') ||
        text[13] != u':') {
        return false;
    }
    int second = 0;
    const qsizetype end = text.size() - 1;  // the Z
    qsizetype at = 16;
    if (at < end) {
        if (text[at] != u':') {
            return false;
        }
        second = digits(text, at + 1, 2, ok);
        at += 3;
        if (at < end) {
            if (text[at] != u'.' || at + 1 == end) {
                return false;
            }
            for (qsizetype i = at + 1; i < end; ++i) {
                if (text[i] < u'0' || text[i] > u'9') {
                    return false;
                }
            }
            at = end;
        }
    }
    return ok && at == end && QDate::isValid(year, month, day) && QTime::isValid(hour, minute, second);
}

Json parseCell(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return framework::parseJson(QByteArrayView(utf8));
}

class Walk {
public:
    explicit Walk(const PraxisSourceBundle& bundle) : bundle_(bundle) {}

    QList<PraxisDiagnostic> run() {
        for (const PraxisSourceRow& row : bundle_.resourceRows) {
            resource(row);
        }
        for (const PraxisSourceRow& row : bundle_.evidenceDocumentRows) {
            evidenceDocument(row);
        }
        for (const PraxisSourceRow& row : bundle_.relationRows) {
            relation(row);
        }
        for (const PraxisSourceRow& row : bundle_.ruleRows) {
            rule(row);
        }
        for (const PraxisSourceRow& row : bundle_.evidenceSectionRows) {
            section(row);
        }
        for (const PraxisSourceRow& row : bundle_.bindingRows) {
            binding(row);
        }
        release(bundle_.releaseRow());
        return std::move(out_);
    }

private:
    QString entityId(const PraxisSourceRow& row) {
        static const char* const columns[] = {"resource_id", "relation_id", "rule_id",
                                              "evidence_id", "section_id",  "release_id"};
        for (const char* column : columns) {
            QString value = cell_(row, column);
            if (!value.isEmpty()) {
                return value;
            }
        }
        return QString();
    }

    void error(const PraxisSourceRow& row, const char* code, const QString& column, const QString& message) {
        out_.append({PraxisDiagnosticSeverity::error, QString::fromLatin1(code), row.file(), row.rowNumber(),
                     column, entityId(row), message});
    }

    // PRAXIS_JSON_001 for a cell that is no JSON (the empty one included); the value is then none.
    Json json(const PraxisSourceRow& row, const char* column) {
        Json value = parseCell(cell_(row, column));
        if (value.is_discarded()) {
            error(row, "PRAXIS_JSON_001", QString::fromLatin1(column), QStringLiteral("Invalid JSON"));
        }
        return value;
    }

    void positive(const PraxisSourceRow& row, const char* column) {
        if (!isPositiveInteger(cell_(row, column))) {
            const QString name = QString::fromLatin1(column);
            error(row, "PRAXIS_INT_001", name, name + QStringLiteral(" must be a positive integer"));
        }
    }

    void range(const PraxisSourceRow& row, const char* startName, const char* endName) {
        const QString startColumn = QString::fromLatin1(startName);
        const QString endColumn = QString::fromLatin1(endName);
        const QString startText = cell_(row, startName);
        const QString endText = cell_(row, endName);
        if (startText.isEmpty() && endText.isEmpty()) {
            return;
        }
        const auto start = parsePraxisInteger(startText);
        const auto end = parsePraxisInteger(endText);
        if (!start || !end || *start < 0 || *end < *start) {
            error(row, "PRAXIS_RANGE_001", startColumn,
                  startColumn + QLatin1Char('/') + endColumn + QStringLiteral(" is invalid"));
        }
    }

    static bool payloadPropertyHolds(const Json& payload, const char* property, bool stringArray) {
        const auto found = payload.find(property);
        if (found == payload.end()) {
            return false;
        }
        if (!stringArray) {
            return found->is_string() && !found->get_ref<const std::string&>().empty();
        }
        if (!found->is_array()) {
            return false;
        }
        for (const Json& element : *found) {
            if (!element.is_string()) {
                return false;
            }
        }
        return true;
    }

    void payload(const PraxisSourceRow& row, const QString& typeText, const Json& payload) {
        struct Property {
            const char* name;
            bool stringArray;
        };
        struct Schema {
            models::PraxisResourceType type;
            std::array<Property, 2> properties;
        };
        using T = models::PraxisResourceType;
        static const Schema schemas[] = {
            {T::atomic, {{{"action", false}, {nullptr, false}}}},
            {T::bundle, {{{"purpose", false}, {nullptr, false}}}},
            {T::solution, {{{"goal", false}, {nullptr, false}}}},
            {T::drug, {{{"genericName", false}, {"doseUnit", false}}}},
            {T::lab, {{{"specimen", false}, {"unit", false}}}},
            {T::exam, {{{"modality", false}, {nullptr, false}}}},
            {T::therapy, {{{"method", false}, {nullptr, false}}}},
            {T::nursing, {{{"measure", false}, {nullptr, false}}}},
            {T::rule, {{{"ruleIds", true}, {nullptr, false}}}},
            {T::evidence, {{{"evidenceIds", true}, {nullptr, false}}}},
        };
        const T type = models::PraxisWire::typeFromWireValue(typeText);
        for (const Schema& schema : schemas) {
            if (schema.type != type) {
                continue;
            }
            for (const Property& property : schema.properties) {
                if (property.name && !payloadPropertyHolds(payload, property.name, property.stringArray)) {
                    error(row, "PRAXIS_PAYLOAD_001", QStringLiteral("payload_json"),
                          models::PraxisWire::wireValue(type) + QStringLiteral(" requires ") +
                              QString::fromLatin1(property.name));
                }
            }
        }
    }

    void resource(const PraxisSourceRow& row) {
        const QString id = cell_(row, "resource_id");
        if (isIdentifier(id) && !resourceIds_.contains(id)) {
            resourceIds_.insert(id);
        } else {
            error(row, "PRAXIS_ID_001", QStringLiteral("resource_id"),
                  QStringLiteral("Invalid or duplicate resource ID: ") + id);
        }
        const QString type = cell_(row, "resource_type");
        if (models::PraxisWire::typeFromWireValue(type) == models::PraxisResourceType::unknown) {
            error(row, "PRAXIS_ENUM_001", QStringLiteral("resource_type"),
                  QStringLiteral("Unknown resource type"));
        }
        positive(row, "resource_version");
        if (!isUtcTime(cell_(row, "updated_at"))) {
            error(row, "PRAXIS_TIME_001", QStringLiteral("updated_at"),
                  QStringLiteral("updated_at must be ISO 8601 UTC"));
        }
        const Json aliases = json(row, "aliases_json");
        const Json tags = json(row, "tags_json");
        const Json scope = json(row, "scope_json");
        const Json payloadValue = json(row, "payload_json");
        const Json evidence = json(row, "evidence_json");
        if (!aliases.is_array() || !tags.is_array() || !evidence.is_array()) {
            error(row, "PRAXIS_JSON_002", QStringLiteral("aliases_json"),
                  QStringLiteral("List JSON field has wrong type"));
        }
        if (!scope.is_object() || !payloadValue.is_object()) {
            error(row, "PRAXIS_JSON_003", QStringLiteral("payload_json"),
                  QStringLiteral("Object JSON field has wrong type"));
        } else {
            payload(row, type, payloadValue);
        }
        const QString lifecycle = cell_(row, "lifecycle_status");
        if (lifecycle != u"draft" && lifecycle != u"published" && lifecycle != u"archived") {
            error(row, "PRAXIS_ENUM_002", QStringLiteral("lifecycle_status"),
                  QStringLiteral("Unknown lifecycle status"));
        }
        const QString review = cell_(row, "review_status");
        if (review != u"pending" && review != u"approved" && review != u"rejected") {
            error(row, "PRAXIS_ENUM_003", QStringLiteral("review_status"),
                  QStringLiteral("Unknown review status"));
        }
    }

    void evidenceDocument(const PraxisSourceRow& row) {
        const QString id = cell_(row, "evidence_id");
        if (isIdentifier(id) && !evidenceIds_.contains(id)) {
            evidenceIds_.insert(id);
        } else {
            error(row, "PRAXIS_ID_002", QStringLiteral("evidence_id"),
                  QStringLiteral("Invalid or duplicate evidence ID: ") + id);
        }
        if (!resourceIds_.contains(cell_(row, "resource_id"))) {
            error(row, "PRAXIS_REF_004", QStringLiteral("resource_id"),
                  QStringLiteral("Evidence resource does not exist"));
        }
        const QString type = cell_(row, "evidence_type");
        if (type != u"literature" && type != u"guideline" && type != u"consensus") {
            error(row, "PRAXIS_ENUM_004", QStringLiteral("evidence_type"),
                  QStringLiteral("Unknown evidence type"));
        }
        positive(row, "resource_version");
        positive(row, "version");
        const Json authors = json(row, "authors_json");
        bool listsHold = authors.is_array();
        if (listsHold && !cell_(row, "keywords_json").isEmpty()) {
            listsHold = json(row, "keywords_json").is_array();
        }
        if (!listsHold) {
            error(row, "PRAXIS_JSON_004", QStringLiteral("authors_json"),
                  QStringLiteral("Evidence list JSON has wrong type"));
        }
    }

    void relation(const PraxisSourceRow& row) {
        const QString id = cell_(row, "relation_id");
        if (relationIds_.contains(id)) {
            error(row, "PRAXIS_ID_003", QStringLiteral("relation_id"),
                  QStringLiteral("Duplicate relation ID"));
        } else {
            relationIds_.insert(id);
        }
        if (!resourceIds_.contains(cell_(row, "source_resource_id")) ||
            !resourceIds_.contains(cell_(row, "target_resource_id"))) {
            error(row, "PRAXIS_REF_003", QStringLiteral("target_resource_id"),
                  QStringLiteral("Relation resource does not exist"));
        }
        const auto sortOrder = parsePraxisInteger(cell_(row, "sort_order"));
        if (!sortOrder || *sortOrder < 0) {
            error(row, "PRAXIS_INT_002", QStringLiteral("sort_order"),
                  QStringLiteral("sort_order must be non-negative"));
        }
        const QString required = cell_(row, "is_required");
        if (required != u"true" && required != u"false") {
            error(row, "PRAXIS_BOOL_001", QStringLiteral("is_required"),
                  QStringLiteral("Boolean must be true or false"));
        }
        if (!cell_(row, "condition_json").isEmpty() && !json(row, "condition_json").is_object()) {
            error(row, "PRAXIS_JSON_005", QStringLiteral("condition_json"),
                  QStringLiteral("Condition must be an object"));
        }
    }

    void rule(const PraxisSourceRow& row) {
        const QString id = cell_(row, "rule_id");
        if (ruleIds_.contains(id)) {
            error(row, "PRAXIS_ID_004", QStringLiteral("rule_id"), QStringLiteral("Duplicate rule ID"));
        } else {
            ruleIds_.insert(id);
        }
        const QString type = cell_(row, "rule_type");
        const bool knownType = type == u"interaction" || type == u"contraindication" ||
                               type == u"monitoring" || type == u"eligibility";
        if (!knownType ||
            PraxisSeverityWire::fromWireValue(cell_(row, "severity")) == PraxisSeverity::unknown) {
            error(row, "PRAXIS_ENUM_005", QStringLiteral("rule_type"),
                  QStringLiteral("Unknown rule type or severity"));
        }
        positive(row, "rule_version");
        const Json resources = json(row, "resource_ids_json");
        const Json evidence = json(row, "evidence_ids_json");
        if (!resources.is_array() || !evidence.is_array()) {
            error(row, "PRAXIS_JSON_006", QStringLiteral("resource_ids_json"),
                  QStringLiteral("Rule references must be lists"));
            return;
        }
        for (const Json& element : resources) {
            const QString text = praxisJsonText(element);
            if (!resourceIds_.contains(text)) {
                error(row, "PRAXIS_REF_005", QStringLiteral("resource_ids_json"),
                      QStringLiteral("Rule resource does not exist: ") + text);
            }
        }
        for (const Json& element : evidence) {
            const QString text = praxisJsonText(element);
            if (!evidenceIds_.contains(text)) {
                error(row, "PRAXIS_REF_006", QStringLiteral("evidence_ids_json"),
                      QStringLiteral("Rule evidence does not exist: ") + text);
            }
        }
    }

    void section(const PraxisSourceRow& row) {
        const QString evidenceId = cell_(row, "evidence_id");
        if (!evidenceIds_.contains(evidenceId)) {
            error(row, "PRAXIS_REF_007", QStringLiteral("evidence_id"),
                  QStringLiteral("Section evidence does not exist"));
        }
        positive(row, "version");
        const QString key = evidenceId + QLatin1Char('|') + cell_(row, "section_key") + QLatin1Char('|') +
                            cell_(row, "version");
        if (sectionKeys_.contains(key)) {
            error(row, "PRAXIS_ID_005", QStringLiteral("section_key"),
                  QStringLiteral("Duplicate evidence section version"));
        } else {
            sectionKeys_.insert(key);
        }
        const QString hash = cell_(row, "text_hash");
        if (!hash.isEmpty() && hash != praxisContentHash(cell_(row, "content"))) {
            error(row, "PRAXIS_HASH_001", QStringLiteral("text_hash"),
                  QStringLiteral("Section text hash mismatch"));
        }
        range(row, "page_start", "page_end");
        range(row, "paragraph_start", "paragraph_end");
    }

    void binding(const PraxisSourceRow& row) {
        const QString id = cell_(row, "binding_id");
        if (isIdentifier(id) && !bindingIds_.contains(id)) {
            bindingIds_.insert(id);
        } else {
            error(row, "PRAXIS_ID_006", QStringLiteral("binding_id"),
                  QStringLiteral("Invalid or duplicate binding ID"));
        }
        if (!resourceIds_.contains(cell_(row, "resource_id"))) {
            error(row, "PRAXIS_REF_008", QStringLiteral("resource_id"),
                  QStringLiteral("Binding resource does not exist"));
        }
        positive(row, "resource_version");
        if (!json(row, "target_key_json").is_object()) {
            error(row, "PRAXIS_JSON_008", QStringLiteral("target_key_json"),
                  QStringLiteral("Binding target key must be an object"));
        }
        if (cell_(row, "target_system").isEmpty() || cell_(row, "target_type").isEmpty() ||
            cell_(row, "adapter_version").isEmpty() || cell_(row, "binding_status").isEmpty()) {
            error(row, "PRAXIS_BINDING_001", QStringLiteral("target_system"),
                  QStringLiteral("Binding target, adapter version and status are required"));
        }
    }

    void release(const PraxisSourceRow& row) {
        positive(row, "schema_version");
        positive(row, "dataset_version");
        if (!isUtcTime(cell_(row, "released_at"))) {
            error(row, "PRAXIS_TIME_001", QStringLiteral("released_at"),
                  QStringLiteral("released_at must be ISO 8601 UTC"));
        }
        if (!json(row, "scope_json").is_object()) {
            error(row, "PRAXIS_JSON_007", QStringLiteral("scope_json"),
                  QStringLiteral("Release scope must be an object"));
        }
        if (cell_(row, "rule_compiler_version") == u"unavailable") {
            out_.append({PraxisDiagnosticSeverity::warning, QStringLiteral("RULE_ENGINE_UNAVAILABLE"),
                         row.file(), row.rowNumber(), QStringLiteral("rule_compiler_version"), std::nullopt,
                         QStringLiteral("The Praxis rule evaluator is not available")});
        }
    }

    const PraxisSourceBundle& bundle_;
    PraxisColumnIndex cell_;
    QList<PraxisDiagnostic> out_;
    QSet<QString> resourceIds_;
    QSet<QString> evidenceIds_;
    QSet<QString> relationIds_;
    QSet<QString> ruleIds_;
    QSet<QString> sectionKeys_;
    QSet<QString> bindingIds_;
};

}  // namespace

PraxisSeverity PraxisSeverityWire::fromWireValue(const QString& text) {
    static const std::pair<const char16_t*, PraxisSeverity> names[] = {
        {u"critical", PraxisSeverity::critical}, {u"high", PraxisSeverity::high},
        {u"moderate", PraxisSeverity::moderate}, {u"low", PraxisSeverity::low},
        {u"info", PraxisSeverity::info},
    };
    for (const auto& [name, severity] : names) {
        if (text == QStringView(name)) {
            return severity;
        }
    }
    return PraxisSeverity::unknown;
}

Json PraxisDiagnostic::toJson() const {
    Json json = Json::object();
    json["severity"] = severity == PraxisDiagnosticSeverity::error ? "error" : "warning";
    json["code"] = code.toStdString();
    json["file"] = file.toStdString();
    if (row) {
        json["row"] = *row;
    }
    if (column) {
        json["column"] = column->toStdString();
    }
    if (entityId) {
        json["entityId"] = entityId->toStdString();
    }
    json["message"] = message.toStdString();
    return json;
}

bool PraxisValidationReport::hasErrors() const {
    for (const PraxisDiagnostic& diagnostic : diagnostics_) {
        if (diagnostic.severity == PraxisDiagnosticSeverity::error) {
            return true;
        }
    }
    return false;
}

Json PraxisValidationReport::toJson() const {
    Json list = Json::array();
    for (const PraxisDiagnostic& diagnostic : diagnostics_) {
        list.push_back(diagnostic.toJson());
    }
    Json json = Json::object();
    json["valid"] = !hasErrors();
    json["diagnostics"] = std::move(list);
    return json;
}

PraxisValidationReport PraxisSourceValidator::validate(const PraxisSourceBundle& bundle) {
    return PraxisValidationReport(Walk(bundle).run());
}

}  // namespace qd::tessary
