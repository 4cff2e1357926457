#include "tessary/core/praxis/praxis_source_validator.h"
#include "tessary/core/praxis/praxis_values.h"
#include "tessary/tests/praxis/praxis_test_support.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>

namespace qd::tessary::test {
namespace {

using Fixture = PraxisBundleFixture;

std::string diagnosticsOf(const Fixture& fixture) {
    return PraxisSourceValidator::validate(loadPraxisBundle(fixture)).toJson()["diagnostics"].dump();
}

TEST(PraxisSourceValidator, ValidBundleHasNoFindings) {
    const PraxisValidationReport report =
        PraxisSourceValidator::validate(loadPraxisBundle(validPraxisBundle()));
    EXPECT_FALSE(report.hasErrors());
    EXPECT_EQ(report.toJson().dump(), R"({"valid":true,"diagnostics":[]})");
}

TEST(PraxisSourceValidator, WarningAloneLeavesTheReportValid) {
    Fixture fixture = validPraxisBundle();
    fixture.row("release.csv", 0)["rule_compiler_version"] = "unavailable";
    const PraxisValidationReport report = PraxisSourceValidator::validate(loadPraxisBundle(fixture));
    EXPECT_FALSE(report.hasErrors());
    EXPECT_EQ(report.toJson().dump(),
              R"({"valid":true,"diagnostics":[{"severity":"warning","code":"RULE_ENGINE_UNAVAILABLE",)"
              R"("file":"release.csv","row":2,"column":"rule_compiler_version",)"
              R"("message":"The Praxis rule evaluator is not available"}]})");
}

TEST(PraxisSeverity, ExactLowerCaseNamesOnly) {
    EXPECT_EQ(PraxisSeverityWire::fromWireValue("critical"), PraxisSeverity::critical);
    EXPECT_EQ(PraxisSeverityWire::fromWireValue("info"), PraxisSeverity::info);
    EXPECT_EQ(PraxisSeverityWire::fromWireValue("High"), PraxisSeverity::unknown);
    EXPECT_EQ(PraxisSeverityWire::fromWireValue(" low"), PraxisSeverity::unknown);
    EXPECT_EQ(PraxisSeverityWire::fromWireValue(""), PraxisSeverity::unknown);
}

struct ValidatorCase {
    const char* name;
    std::function<void(Fixture&)> change;
    const char* diagnostics;
};

void PrintTo(const ValidatorCase& c, std::ostream* os) {
    *os << c.name;
}

class PraxisValidatorFindings : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P(PraxisValidatorFindings, ExactDiagnostics) {
    const ValidatorCase& c = GetParam();
    Fixture fixture = validPraxisBundle();
    c.change(fixture);
    EXPECT_EQ(diagnosticsOf(fixture), std::string(c.diagnostics));
}

const ValidatorCase
    kCases[] =
        {
            {"UpperCaseResourceIdAndItsReferences",
             [](Fixture& s) {
                 s.rowWhere("resources.csv", "resource_id", "res-lab")["resource_id"] = "Res-Lab";
                 s.row("bindings.csv", 0)["resource_id"] = "Res-Lab";
                 s.row("rules.csv", 0)["resource_ids_json"] = R"(["res-drug","Res-Lab"])";
             },
             R"([{"severity":"error","code":"PRAXIS_ID_001","file":"resources.csv","row":6,"column":"resource_id","entityId":"Res-Lab","message":"Invalid or duplicate resource ID: Res-Lab"},)"
             R"({"severity":"error","code":"PRAXIS_REF_005","file":"rules.csv","row":2,"column":"resource_ids_json","entityId":"rule-1","message":"Rule resource does not exist: Res-Lab"},)"
             R"({"severity":"error","code":"PRAXIS_REF_008","file":"bindings.csv","row":2,"column":"resource_id","entityId":"Res-Lab","message":"Binding resource does not exist"}])"},
            {"DuplicateResourceReportedOnceOnTheSecondRow",
             [](Fixture& s) { s.tables["resources.csv"].rows.append(s.row("resources.csv", 0)); },
             R"([{"severity":"error","code":"PRAXIS_ID_001","file":"resources.csv","row":12,"column":"resource_id","entityId":"res-atomic","message":"Invalid or duplicate resource ID: res-atomic"}])"},
            {"EmptyListCellIsInvalidJsonAndWrongType",
             [](Fixture& s) { s.row("resources.csv", 0)["aliases_json"] = ""; },
             R"([{"severity":"error","code":"PRAXIS_JSON_001","file":"resources.csv","row":2,"column":"aliases_json","entityId":"res-atomic","message":"Invalid JSON"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_002","file":"resources.csv","row":2,"column":"aliases_json","entityId":"res-atomic","message":"List JSON field has wrong type"}])"},
            {"ObjectCellOfWrongTypeSkipsThePayloadSchema",
             [](Fixture& s) {
                 s.row("resources.csv", 3)["scope_json"] = "[]";
                 s.row("resources.csv", 3)["payload_json"] = "{}";
             },
             R"([{"severity":"error","code":"PRAXIS_JSON_003","file":"resources.csv","row":5,"column":"payload_json","entityId":"res-drug","message":"Object JSON field has wrong type"}])"},
            {"DrugWithoutPropertiesInSchemaOrder",
             [](Fixture& s) { s.row("resources.csv", 3)["payload_json"] = "{}"; },
             R"([{"severity":"error","code":"PRAXIS_PAYLOAD_001","file":"resources.csv","row":5,"column":"payload_json","entityId":"res-drug","message":"drug requires genericName"},)"
             R"({"severity":"error","code":"PRAXIS_PAYLOAD_001","file":"resources.csv","row":5,"column":"payload_json","entityId":"res-drug","message":"drug requires doseUnit"}])"},
            {"BlankStringAndEmptyStringArrayPass",
             [](Fixture& s) {
                 s.row("resources.csv", 3)["payload_json"] = R"({"genericName":" ","doseUnit":"mg"})";
                 s.row("resources.csv", 8)["payload_json"] = R"({"ruleIds":[]})";
             },
             "[]"},
            {"StringArrayWithANumber",
             [](Fixture& s) {
                 s.row("resources.csv", 8)["payload_json"] = R"({"ruleIds":["rule-1",1]})";
                 s.row("resources.csv", 4)["payload_json"] = R"({"specimen":"","unit":["mmol"]})";
             },
             R"([{"severity":"error","code":"PRAXIS_PAYLOAD_001","file":"resources.csv","row":6,"column":"payload_json","entityId":"res-lab","message":"lab requires specimen"},)"
             R"({"severity":"error","code":"PRAXIS_PAYLOAD_001","file":"resources.csv","row":6,"column":"payload_json","entityId":"res-lab","message":"lab requires unit"},)"
             R"({"severity":"error","code":"PRAXIS_PAYLOAD_001","file":"resources.csv","row":10,"column":"payload_json","entityId":"res-rule","message":"rule requires ruleIds"}])"},
            {"ResourceEnumsAndVersion",
             [](Fixture& s) {
                 auto& row = s.row("resources.csv", 6);
                 row["resource_type"] = "Therapy";
                 row["resource_version"] = "0";
                 row["lifecycle_status"] = "live";
                 row["review_status"] = "";
             },
             R"([{"severity":"error","code":"PRAXIS_ENUM_001","file":"resources.csv","row":8,"column":"resource_type","entityId":"res-therapy","message":"Unknown resource type"},)"
             R"({"severity":"error","code":"PRAXIS_INT_001","file":"resources.csv","row":8,"column":"resource_version","entityId":"res-therapy","message":"resource_version must be a positive integer"},)"
             R"({"severity":"error","code":"PRAXIS_ENUM_002","file":"resources.csv","row":8,"column":"lifecycle_status","entityId":"res-therapy","message":"Unknown lifecycle status"},)"
             R"({"severity":"error","code":"PRAXIS_ENUM_003","file":"resources.csv","row":8,"column":"review_status","entityId":"res-therapy","message":"Unknown review status"}])"},
            {"UtcTimes",
             [](Fixture& s) {
                 s.row("resources.csv", 0)["updated_at"] = "1970-01-01T00:00:00Z";
                 s.row("resources.csv", 1)["updated_at"] = "1970-01-01T00:00:00+00:00";
                 s.row("resources.csv", 2)["updated_at"] = "1970-01-01";
                 s.row("resources.csv", 3)["updated_at"] = "1970-01-01T00:00:00z";
                 s.row("resources.csv", 4)["updated_at"] = "2026-02-30T00:00:00Z";
                 s.row("resources.csv", 5)["updated_at"] = "2026-01-01T23:59:59.123456Z";
             },
             R"([{"severity":"error","code":"PRAXIS_TIME_001","file":"resources.csv","row":3,"column":"updated_at","entityId":"res-bundle","message":"updated_at must be ISO 8601 UTC"},)"
             R"({"severity":"error","code":"PRAXIS_TIME_001","file":"resources.csv","row":4,"column":"updated_at","entityId":"res-solution","message":"updated_at must be ISO 8601 UTC"},)"
             R"({"severity":"error","code":"PRAXIS_TIME_001","file":"resources.csv","row":5,"column":"updated_at","entityId":"res-drug","message":"updated_at must be ISO 8601 UTC"},)"
             R"({"severity":"error","code":"PRAXIS_TIME_001","file":"resources.csv","row":6,"column":"updated_at","entityId":"res-lab","message":"updated_at must be ISO 8601 UTC"}])"},
            {"EvidenceDocumentNamedByItsResource",
             [](Fixture& s) {
                 auto& row = s.row("evidence_documents.csv", 0);
                 row["resource_id"] = "res-none";
                 row["evidence_type"] = "review";
                 row["resource_version"] = "x";
                 row["version"] = "-1";
                 row["authors_json"] = "{}";
             },
             R"([{"severity":"error","code":"PRAXIS_REF_004","file":"evidence_documents.csv","row":2,"column":"resource_id","entityId":"res-none","message":"Evidence resource does not exist"},)"
             R"({"severity":"error","code":"PRAXIS_ENUM_004","file":"evidence_documents.csv","row":2,"column":"evidence_type","entityId":"res-none","message":"Unknown evidence type"},)"
             R"({"severity":"error","code":"PRAXIS_INT_001","file":"evidence_documents.csv","row":2,"column":"resource_version","entityId":"res-none","message":"resource_version must be a positive integer"},)"
             R"({"severity":"error","code":"PRAXIS_INT_001","file":"evidence_documents.csv","row":2,"column":"version","entityId":"res-none","message":"version must be a positive integer"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_004","file":"evidence_documents.csv","row":2,"column":"authors_json","entityId":"res-none","message":"Evidence list JSON has wrong type"}])"},
            {"EvidenceKeywordsAndDuplicateId",
             [](Fixture& s) {
                 s.row("evidence_documents.csv", 0)["keywords_json"] = "[";
                 auto copy = s.row("evidence_documents.csv", 0);
                 copy["keywords_json"] = "";
                 s.tables["evidence_documents.csv"].rows.append(copy);
             },
             R"([{"severity":"error","code":"PRAXIS_JSON_001","file":"evidence_documents.csv","row":2,"column":"keywords_json","entityId":"res-drug","message":"Invalid JSON"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_004","file":"evidence_documents.csv","row":2,"column":"authors_json","entityId":"res-drug","message":"Evidence list JSON has wrong type"},)"
             R"({"severity":"error","code":"PRAXIS_ID_002","file":"evidence_documents.csv","row":3,"column":"evidence_id","entityId":"res-drug","message":"Invalid or duplicate evidence ID: ev-1"}])"},
            {"RelationFaults",
             [](Fixture& s) {
                 s.tables["relations.csv"].rows.append({{"relation_id", "rel-a"},
                                                        {"source_resource_id", "res-x"},
                                                        {"target_resource_id", "res-atomic"},
                                                        {"relation_type", "t"},
                                                        {"sort_order", "-1"},
                                                        {"is_required", "True"},
                                                        {"condition_json", "[1]"}});
                 s.tables["relations.csv"].rows.append({{"relation_id", "rel-c"},
                                                        {"source_resource_id", "res-atomic"},
                                                        {"target_resource_id", "res-atomic"},
                                                        {"relation_type", ""},
                                                        {"sort_order", "first"},
                                                        {"is_required", "false"},
                                                        {"condition_json", "{"}});
             },
             R"([{"severity":"error","code":"PRAXIS_ID_003","file":"relations.csv","row":4,"column":"relation_id","entityId":"rel-a","message":"Duplicate relation ID"},)"
             R"({"severity":"error","code":"PRAXIS_REF_003","file":"relations.csv","row":4,"column":"target_resource_id","entityId":"rel-a","message":"Relation resource does not exist"},)"
             R"({"severity":"error","code":"PRAXIS_INT_002","file":"relations.csv","row":4,"column":"sort_order","entityId":"rel-a","message":"sort_order must be non-negative"},)"
             R"({"severity":"error","code":"PRAXIS_BOOL_001","file":"relations.csv","row":4,"column":"is_required","entityId":"rel-a","message":"Boolean must be true or false"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_005","file":"relations.csv","row":4,"column":"condition_json","entityId":"rel-a","message":"Condition must be an object"},)"
             R"({"severity":"error","code":"PRAXIS_INT_002","file":"relations.csv","row":5,"column":"sort_order","entityId":"rel-c","message":"sort_order must be non-negative"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_001","file":"relations.csv","row":5,"column":"condition_json","entityId":"rel-c","message":"Invalid JSON"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_005","file":"relations.csv","row":5,"column":"condition_json","entityId":"rel-c","message":"Condition must be an object"}])"},
            {"RuleFaults",
             [](Fixture& s) {
                 s.tables["rules.csv"].rows.append({{"rule_id", "rule-1"},
                                                    {"rule_type", "interaction"},
                                                    {"severity", "High"},
                                                    {"expression", ""},
                                                    {"message", ""},
                                                    {"resource_ids_json", "{}"},
                                                    {"evidence_ids_json", "[]"},
                                                    {"rule_version", "1.0"}});
             },
             R"([{"severity":"error","code":"PRAXIS_ID_004","file":"rules.csv","row":3,"column":"rule_id","entityId":"rule-1","message":"Duplicate rule ID"},)"
             R"({"severity":"error","code":"PRAXIS_ENUM_005","file":"rules.csv","row":3,"column":"rule_type","entityId":"rule-1","message":"Unknown rule type or severity"},)"
             R"({"severity":"error","code":"PRAXIS_INT_001","file":"rules.csv","row":3,"column":"rule_version","entityId":"rule-1","message":"rule_version must be a positive integer"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_006","file":"rules.csv","row":3,"column":"resource_ids_json","entityId":"rule-1","message":"Rule references must be lists"}])"},
            {"RuleReferencesInTextForm",
             [](Fixture& s) {
                 s.row("rules.csv", 0)["rule_type"] = "dosing";
                 s.row("rules.csv", 0)["resource_ids_json"] = R"(["res-drug","nope",7])";
                 s.row("rules.csv", 0)["evidence_ids_json"] = R"(["ev-9"])";
             },
             R"([{"severity":"error","code":"PRAXIS_ENUM_005","file":"rules.csv","row":2,"column":"rule_type","entityId":"rule-1","message":"Unknown rule type or severity"},)"
             R"({"severity":"error","code":"PRAXIS_REF_005","file":"rules.csv","row":2,"column":"resource_ids_json","entityId":"rule-1","message":"Rule resource does not exist: nope"},)"
             R"({"severity":"error","code":"PRAXIS_REF_005","file":"rules.csv","row":2,"column":"resource_ids_json","entityId":"rule-1","message":"Rule resource does not exist: 7"},)"
             R"({"severity":"error","code":"PRAXIS_REF_006","file":"rules.csv","row":2,"column":"evidence_ids_json","entityId":"rule-1","message":"Rule evidence does not exist: ev-9"}])"},
            {"EmptyRuleListsPass",
             [](Fixture& s) {
                 s.row("rules.csv", 0)["resource_ids_json"] = "[]";
                 s.row("rules.csv", 0)["evidence_ids_json"] = " [ ] ";
             },
             "[]"},
            {"SectionFaultsNamedByTheirEvidence",
             [](Fixture& s) {
                 auto& dose = s.row("evidence_sections.csv", 0);
                 dose["version"] = "0";
                 dose["text_hash"] = "sha256:00";
                 dose["page_start"] = "5";
                 dose["page_end"] = "4";
                 dose["paragraph_start"] = "-1";
                 dose["paragraph_end"] = "3";
                 auto& intro = s.row("evidence_sections.csv", 1);
                 intro["evidence_id"] = "ev-9";
                 intro["page_start"] = "1";
                 intro["page_end"] = "";
             },
             R"([{"severity":"error","code":"PRAXIS_INT_001","file":"evidence_sections.csv","row":2,"column":"version","entityId":"ev-1","message":"version must be a positive integer"},)"
             R"({"severity":"error","code":"PRAXIS_HASH_001","file":"evidence_sections.csv","row":2,"column":"text_hash","entityId":"ev-1","message":"Section text hash mismatch"},)"
             R"({"severity":"error","code":"PRAXIS_RANGE_001","file":"evidence_sections.csv","row":2,"column":"page_start","entityId":"ev-1","message":"page_start/page_end is invalid"},)"
             R"({"severity":"error","code":"PRAXIS_RANGE_001","file":"evidence_sections.csv","row":2,"column":"paragraph_start","entityId":"ev-1","message":"paragraph_start/paragraph_end is invalid"},)"
             R"({"severity":"error","code":"PRAXIS_REF_007","file":"evidence_sections.csv","row":3,"column":"evidence_id","entityId":"ev-9","message":"Section evidence does not exist"},)"
             R"({"severity":"error","code":"PRAXIS_RANGE_001","file":"evidence_sections.csv","row":3,"column":"page_start","entityId":"ev-9","message":"page_start/page_end is invalid"}])"},
            {"DuplicateSectionVersionButNotSectionId",
             [](Fixture& s) {
                 auto again = s.row("evidence_sections.csv", 1);
                 s.tables["evidence_sections.csv"].rows.append(again);  // same section_id, key and version
                 again["section_key"] = "other";
                 s.tables["evidence_sections.csv"].rows.append(again);  // same section_id only
             },
             R"([{"severity":"error","code":"PRAXIS_ID_005","file":"evidence_sections.csv","row":4,"column":"section_key","entityId":"ev-1","message":"Duplicate evidence section version"}])"},
            {"BindingFaults",
             [](Fixture& s) {
                 auto& row = s.row("bindings.csv", 0);
                 row["binding_id"] = "Bind 1";
                 row["resource_id"] = "res-x";
                 row["resource_version"] = "";
                 row["target_key_json"] = "[]";
                 row["adapter_version"] = "";
             },
             R"([{"severity":"error","code":"PRAXIS_ID_006","file":"bindings.csv","row":2,"column":"binding_id","entityId":"res-x","message":"Invalid or duplicate binding ID"},)"
             R"({"severity":"error","code":"PRAXIS_REF_008","file":"bindings.csv","row":2,"column":"resource_id","entityId":"res-x","message":"Binding resource does not exist"},)"
             R"({"severity":"error","code":"PRAXIS_INT_001","file":"bindings.csv","row":2,"column":"resource_version","entityId":"res-x","message":"resource_version must be a positive integer"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_008","file":"bindings.csv","row":2,"column":"target_key_json","entityId":"res-x","message":"Binding target key must be an object"},)"
             R"({"severity":"error","code":"PRAXIS_BINDING_001","file":"bindings.csv","row":2,"column":"target_system","entityId":"res-x","message":"Binding target, adapter version and status are required"}])"},
            {"ReleaseFaultsNamedByTheRelease",
             [](Fixture& s) {
                 auto& row = s.row("release.csv", 0);
                 row["schema_version"] = "0";
                 row["dataset_version"] = "v3";
                 row["released_at"] = "2026-01-05";
                 row["scope_json"] = "";
                 row["rule_compiler_version"] = "unavailable";
             },
             R"([{"severity":"error","code":"PRAXIS_INT_001","file":"release.csv","row":2,"column":"schema_version","entityId":"rel-2026-01","message":"schema_version must be a positive integer"},)"
             R"({"severity":"error","code":"PRAXIS_INT_001","file":"release.csv","row":2,"column":"dataset_version","entityId":"rel-2026-01","message":"dataset_version must be a positive integer"},)"
             R"({"severity":"error","code":"PRAXIS_TIME_001","file":"release.csv","row":2,"column":"released_at","entityId":"rel-2026-01","message":"released_at must be ISO 8601 UTC"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_001","file":"release.csv","row":2,"column":"scope_json","entityId":"rel-2026-01","message":"Invalid JSON"},)"
             R"({"severity":"error","code":"PRAXIS_JSON_007","file":"release.csv","row":2,"column":"scope_json","entityId":"rel-2026-01","message":"Release scope must be an object"},)"
             R"({"severity":"warning","code":"RULE_ENGINE_UNAVAILABLE","file":"release.csv","row":2,"column":"rule_compiler_version","message":"The Praxis rule evaluator is not available"}])"},
};

INSTANTIATE_TEST_SUITE_P(Praxis, PraxisValidatorFindings, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PraxisContentHash, LineEndsAreNormalisedFirst) {
    const QString lf = praxisContentHash("a\nb\nc");
    EXPECT_EQ(praxisContentHash("a\r\nb\rc"), lf);
    EXPECT_EQ(lf, "sha256:" + QString::fromLatin1(
                                  QCryptographicHash::hash("a\nb\nc", QCryptographicHash::Sha256).toHex()));
}

}  // namespace
}  // namespace qd::tessary::test
