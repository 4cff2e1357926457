#include "models/agent_schema_convert.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "models/agent/bench/bench_updates.h"
#include "models/agent/common/summarize_content.h"
#include "models/agent/data/process_empty.h"
#include "models/agent/history/his_exam.h"
#include "models/agent/page/page_layout.h"
#include "models/agent/report/data_insight.h"
#include "models/agent/symptom/symptom_details.h"
#include "testing/log_capture.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qd::models {
namespace {

using framework::Json;

// Each schema name with the class it selects and the smallest result that class reads.
struct Dispatch {
    const char* name;
    const char* className;
    const char* minimal;
};

const Dispatch kDispatch[] = {
    {"SYMPTOMS", "SymptomDetails", "{}"},
    {"SYNDROMES", "SyndromeDetails", "{}"},
    {"SUMMARY", "SummarizeContent", "{}"},
    {"REPORT", "DeepReport", R"({"content": ""})"},
    {"DIAGNOSIS", "DiagnosisAndDiff", "{}"},
    {"ONSET", "OnsetProcessDetails", "{}"},
    {"FIELDS", "RecordGenerateFields", "{}"},
    {"RECORD", "RecordGenerateResult", R"({"title": "", "content": ""})"},
    {"RECORDS", "RecordGenerateResults", "{}"},
    {"PROCESSED", "RecordProcessedResult", R"({"needProcess": true, "content": ""})"},
    {"SPEAK", "MdtExpertSpeak", R"({"expertName": ""})"},
    {"SPEAKS", "MdtExpertSpeaks", "{}"},
    {"DRUGS", "DrugPrescriptions", "{}"},
    {"PSYCHOTHERAPIES", "Psychotherapies", "{}"},
    {"PHYSICAL", "PhysicalTherapies", "{}"},
    {"TREAT_PLAN", "TreatmentPlan", "{}"},
    {"INQUIRY_TIPS", "InquiryTips", R"({"info": ""})"},
    {"TMS_SOLUTIONS", "TmsSolutions", "{}"},
    {"TMS_OPERATIONS", "TmsOperations", "{}"},
    {"CONSULT_PROFILE", "ConsultProfile", "{}"},
    {"CONSULT_REASON", "ConsultReason", "{}"},
    {"CONSULT_TARGET", "ConsultTarget", "{}"},
    {"CONSULT_SYMPTOM", "ConsultSymptom", "{}"},
    {"CONSULT_PLAN", "ConsultPlan", "{}"},
    {"LEARN_INQUIRY_SCORE", "LearnInquiryScoring",
     R"({"score": 1, "totalScore": 2, "info": "", "title": "", "prop": ""})"},
    {"LEARN_INQUIRY_SUMMARY", "LearnInquirySummary", R"({"content": ""})"},
    {"LEARN_INQUIRY_RECORD", "LearnInquiryRecord", R"({"recordList": [], "diagnosisList": []})"},
    {"LEARN_CASE_FIVE_IDENTIFY_RECORD", "CaseFiveIdentifyScoringRecord",
     R"({"score": 1, "tipRecords": [], "recommendRecords": []})"},
    {"LEARN_CASE_RECORD", "CaseScoringRecord", R"({"summary": "", "directoryList": []})"},
    {"CLINICAL_QUALITY_SCORE", "ClinicalQualityScoring",
     R"({"currentScore": 1, "criteriaScore": 2, "info": "", "title": "", "prop": ""})"},
    {"ORDER_DETECTION", "OrderDetection", R"({"order": "", "detection": "", "level": 1})"},
    {"HTP_IMAGE_SUMMARY", "ImageSummary", R"({"content": ""})"},
    {"HTP_PRELIMINARY_ANALYSIS_SUMMARY", "PreliminaryAnalysisSummary", R"({"content": ""})"},
    {"HTP_SUMMARY", "HtpSummary", R"({"content": ""})"},
    {"OCR_HTP_INFO", "OcrHtpInfo",
     R"({"htpUserName": "", "htpUserAge": "", "htpUserGender": "", "htpUserPhone": "", "htpUserNumber": "",
         "htpUserNumber2": "", "htpUserJob": "", "htpUserEdu": "", "htpUserICU": "", "htpUserChiefComplaint": ""})"},
    {"VISUAL_CHARTS", "VisualCharts", "{}"},
    {"DATA_INSIGHT", "DataInsight", R"({"content": ""})"},
    {"USER_CLINICAL_INFO", "UserClinicalInfo",
     R"({"clinicalId": 1, "name": "", "clinicalNum": "", "gender": 1, "age": 1})"},
    {"SKILL_RECALLS", "SkillRecalls", "{}"},
    {"BENCH_UPDATES", "BenchUpdates", "{}"},
    {"CHIEF_COMPLAINT", "ChiefComplaint", R"({"content": "", "schemaName": ""})"},
    {"HIS_PRESENT", "HisPresent", R"({"content": "", "schemaName": ""})"},
    {"HIS_PAST", "HisPast", R"({"content": "", "schemaName": ""})"},
    {"HIS_PERSONAL", "HisPersonal", R"({"content": "", "schemaName": ""})"},
    {"HIS_FAMILY", "HisFamily", R"({"content": "", "schemaName": ""})"},
    {"HIS_ALLERGY", "HisAllergy", R"({"content": "", "schemaName": ""})"},
    {"HIS_SURGERY", "HisSurgery", R"({"content": "", "schemaName": ""})"},
    {"SELF_AWARENESS", "SelfAwareness", R"({"content": "", "schemaName": ""})"},
    {"HIS_MARITAL", "HisMarital", R"({"content": "", "schemaName": ""})"},
    {"HIS_MENSTRUAL", "HisMenstrual", R"({"content": "", "schemaName": ""})"},
    {"GENERAL", "PsyGeneral", R"({"content": "", "schemaName": ""})"},
    {"COGNITIVE", "PsyCognitive", R"({"content": "", "schemaName": ""})"},
    {"EMOTIONAL", "PsyEmotional", R"({"content": "", "schemaName": ""})"},
    {"BEHAVIORAL", "PsyBehavioral", R"({"content": "", "schemaName": ""})"},
    {"OUTLINES", "OutlineItems", R"({"title": "", "roleName": ""})"},
    {"EXPERT_OPINION", "ExpertOpinions", R"({"expertsAndOpinions": []})"},
    {"INQUIRY_PROGRESS", "InquiryProgress", R"({"progress": 0})"},
    {"INQUIRY_ADVICE", "InquiryAdvice", R"({"direction": ""})"},
    {"EXAM_ADVICE", "ExamAdvice", R"({"direction": ""})"},
    {"HIS_PROCESS", "HisProcess", "{}"},
    {"HIS_DRUG", "HisDrug", "{}"},
    {"HIS_EXAM", "HisExam", "{}"},
    {"HIS_BRIEF", "HisBrief", R"({"content": "", "schemaName": ""})"},
    {"MDT_REPORT", "MdtReportDetail", "{}"},
    {"EXTEND_RECORD", "RecordExtend", R"({"propName": "", "title": "", "content": "", "schemaName": ""})"},
    {"PAGE_LAYOUT", "PageLayout", "{}"},
    {"PLAN_LAYOUT", "PlanLayout", "{}"},
    {"PROFILE_LAYOUT", "ProfileLayout", "{}"},
    {"PAGE", "PageComponent", "{}"},
    {"LAYOUT", "LayoutComponent", "{}"},
    {"BUTTON", "ButtonComponent", "{}"},
    {"INPUT", "InputComponent", "{}"},
    {"SLIDER", "SliderComponent", "{}"},
    {"DATE_PICKER", "DatepickerComponent", "{}"},
};

TEST(AgentSchemaConvert, EveryNameSelectsItsClass) {
    ASSERT_EQ(std::size(kDispatch), agentSchemaNames().size());
    std::set<std::string> classes;
    for (std::size_t i = 0; i < std::size(kDispatch); ++i) {
        const Dispatch& d = kDispatch[i];
        EXPECT_EQ(agentSchemaNames()[i], d.name) << "order of the table";
        const Json minimal = Json::parse(d.minimal);
        // Top level: the result sits in data.response.
        const AgentSchemaPtr top = convertToAgentSchema(d.name, Json{{"data", {{"response", minimal}}}});
        EXPECT_STREQ(top->className(), d.className) << d.name;
        const AgentSchemaPtr sub = convertToAgentSchema(d.name, minimal, true);
        EXPECT_STREQ(sub->className(), d.className) << d.name;
        EXPECT_EQ(top->toJson(), sub->toJson()) << d.name;
        classes.insert(d.className);
    }
    EXPECT_EQ(classes.size(), std::size(kDispatch)) << "one class per name";

    for (const char* unknown : {"symptoms", "", " SYMPTOMS", "SYMPTOMS ", "UNKNOWN"}) {
        const AgentSchemaPtr s = convertToAgentSchema(unknown, Json::parse("[1, 2]"));
        EXPECT_STREQ(s->className(), "ProcessEmpty") << unknown;
        EXPECT_EQ(s->toJson(), Json::object());
    }
}

TEST(AgentSchemaConvert, ParseResponse) {
    const struct {
        const char* name;
        const char* json;
        const char* result;
    } cases[] = {
        {"response object", R"({"data": {"response": {"a": 1}, "b": 2}})", R"({"a": 1})"},
        {"response text", R"({"data": {"response": "text", "content": "C"}})",
         R"({"response": "text", "content": "C"})"},
        {"response number", R"({"data": {"response": 5}})", "{}"},
        {"response list", R"({"data": {"response": [1]}})", "{}"},
        {"response null", R"({"data": {"response": null, "x": 1}})", "{}"},
        {"no response", R"({"data": {"x": 1}})", "{}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseResponse(Json::parse(c.json)), Json::parse(c.result)) << c.name;
    }
    for (const char* bad : {"{}", R"({"data": null})", R"({"data": [1]})", R"({"data": "x"})"}) {
        EXPECT_EQ(test::failedKey([&] { parseResponse(Json::parse(bad)); }), QStringLiteral("data")) << bad;
    }
    EXPECT_THROW(convertToAgentSchema("SYMPTOMS", Json::object()), framework::JsonError);
    EXPECT_EQ(convertToAgentSchema("symptoms", Json::object())->className(), std::string("ProcessEmpty"));
}

TEST(AgentSchemaConvert, TopLevelAndSubSchemaRead) {
    const Json layout = Json::parse(R"({"data": {"response": {"title": "T", "sections": []}}})");
    auto top = std::dynamic_pointer_cast<const PageLayout>(convertToAgentSchema("PAGE_LAYOUT", layout));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->title, QStringLiteral("T"));
    auto sub = std::dynamic_pointer_cast<const PageLayout>(convertToAgentSchema("PAGE_LAYOUT", layout, true));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->title, std::nullopt);

    auto summary = std::dynamic_pointer_cast<const SummarizeContent>(
        convertToAgentSchema("SUMMARY", Json::parse(R"({"data": {"response": "text", "content": "C"}})")));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->content, QStringLiteral("C"));
    auto exam = std::dynamic_pointer_cast<const HisExam>(
        convertToAgentSchema("HIS_EXAM", Json::parse(R"({"data": {"response": 5}})")));
    ASSERT_TRUE(exam);
    EXPECT_TRUE(exam->items.isEmpty());
}

TEST(AgentSchemaConvert, SchemaListsKeepOrderAndRawValues) {
    const AgentSchemaList list = convertToAgentSchemas(Json::parse(
        R"([{"schema": "SUMMARY", "content": "A"}, {"schemaName": "DATA_INSIGHT", "content": "B"}, {"x": 1}, "plain", 3,
            {"schema": null, "schemaName": "SUMMARY", "content": "S"}, {"schema": "symptoms"}])"));
    ASSERT_EQ(list.size(), 7);
    ASSERT_TRUE(agentSchemaAs<SummarizeContent>(list[0]));
    EXPECT_EQ(agentSchemaAs<SummarizeContent>(list[0])->content, QStringLiteral("A"));
    ASSERT_TRUE(agentSchemaAs<DataInsight>(list[1]));
    EXPECT_EQ(agentSchemaAs<DataInsight>(list[1])->content, QStringLiteral("B"));
    EXPECT_EQ(std::get<Json>(list[2]), Json::parse(R"({"x": 1})"));
    EXPECT_EQ(std::get<Json>(list[3]), Json("plain"));
    EXPECT_EQ(std::get<Json>(list[4]), Json(3));
    EXPECT_EQ(agentSchemaAs<SummarizeContent>(list[5])->content, QStringLiteral("S"));
    EXPECT_TRUE(agentSchemaAs<ProcessEmpty>(list[6]));
    EXPECT_EQ(agentSchemaListToJson(list)[3], Json("plain"));

    EXPECT_TRUE(convertToAgentSchemas(Json()).isEmpty());
    EXPECT_TRUE(convertToAgentSchemas(Json::parse(R"({"a": 1})")).isEmpty());
}

TEST(AgentSchemaConvert, SchemaMapKeepsKeyOrder) {
    const AgentSchemaMap map = convertToAgentSchemaMap(Json::parse(
        R"({"2": [{"schema": "SUMMARY", "content": "A"}], "10": [], "-3": null, "+2": [{"schema": "DATA_INSIGHT", "content": "B"}]})"));
    EXPECT_EQ(map.keys(), (QList<qint64>{2, 10, -3}));
    ASSERT_NE(map.find(2), nullptr);
    ASSERT_EQ(map.find(2)->size(), 1);
    EXPECT_TRUE(agentSchemaAs<DataInsight>(map.find(2)->front())) << "a later equal key replaces in place";
    EXPECT_TRUE(map.find(10)->isEmpty());
    EXPECT_TRUE(map.find(-3)->isEmpty());
    for (const char* empty : {"{}", "null", "[1]", "\"2\""}) {
        EXPECT_TRUE(convertToAgentSchemaMap(Json::parse(empty)).isEmpty()) << empty;
    }
    for (const char* bad : {R"({"x": []})", R"({"": []})", R"({"1.5": []})", R"({"2 ": []})",
                            R"({"99999999999999999999": []})"}) {
        EXPECT_THROW(convertToAgentSchemaMap(Json::parse(bad)), framework::JsonError) << bad;
    }
}

// One unreadable element costs only itself: it stays in the list as it came, the others are read,
// and the warning names the schema and the key path but no value.
TEST(AgentSchemaConvert, UnreadableElementsStayRawAndAreLogged) {
    const Json elements = Json::parse(R"([
        {"schema": "SYMPTOMS", "details": [{"name": "头痛"}]},
        {"schema": "SYMPTOMS", "details": [{"name": "失眠"}, {"name": 42, "severity": "患者隐私"}]},
        {"schema": 7, "content": "患者隐私"},
        {"schemaName": "HIS_PAST", "content": "C", "advices": "患者隐私"},
        {"schema": "SUMMARY", "content": "ok"}
    ])");
    test::LogCapture log("quillondesk.models.agent");
    const AgentSchemaMap map = convertToAgentSchemaMap(Json{{"4", elements}});
    const AgentSchemaList& list = *map.find(4);
    ASSERT_EQ(list.size(), 5);
    ASSERT_TRUE(agentSchemaAs<SymptomDetails>(list[0]));
    EXPECT_EQ(agentSchemaAs<SymptomDetails>(list[0])->details[0].name, QStringLiteral("头痛"));
    EXPECT_EQ(std::get<Json>(list[1]), elements[1]);
    EXPECT_EQ(std::get<Json>(list[2]), elements[2]);
    EXPECT_EQ(std::get<Json>(list[3]), elements[3]);
    EXPECT_TRUE(agentSchemaAs<SummarizeContent>(list[4]));

    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("SYMPTOMS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4[1].details[1].name"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("HIS_PAST"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4[3].advices"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4[2]"))) << text.toStdString();
    for (const char* value : {"患者隐私", "失眠", "头痛", "42"}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(value))) << value << " leaked: " << text.toStdString();
    }
}

TEST(AgentSchemaConvert, ResultBoundaryFallsBackToEmpty) {
    test::LogCapture log("quillondesk.models.agent");
    const AgentSchemaPtr bad = convertAgentResult(
        "HIS_EXAM", Json::parse(R"({"data": {"response": {"items": [{"name": ["秘密"]}]}}})"));
    EXPECT_STREQ(bad->className(), "ProcessEmpty");
    EXPECT_TRUE(log.text().contains(QStringLiteral("HIS_EXAM"))) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("items[0].name"))) << log.text().toStdString();
    EXPECT_FALSE(log.text().contains(QStringLiteral("秘密")));
    EXPECT_STREQ(convertAgentResult("HIS_EXAM", Json::object())->className(), "ProcessEmpty");
    EXPECT_STREQ(convertAgentResult("HIS_EXAM", Json::parse(R"({"data": {"response": {}}})"))->className(),
                 "HisExam");
}

TEST(AgentSchemaConvert, BenchUpdatesConvertOnlySchemaNameElements) {
    const BenchUpdates updates = BenchUpdates::fromJson(Json::parse(
        R"({"schemas": [{"schemaName": "DATA_INSIGHT", "content": "C"}, {"schema": "DATA_INSIGHT", "content": "C"}, 7,
            {"schemaName": "DATA_INSIGHT"}, {"schemaName": null, "content": "x"}]})"));
    ASSERT_EQ(updates.schemas.size(), 5);
    EXPECT_TRUE(agentSchemaAs<DataInsight>(updates.schemas[0]));
    EXPECT_EQ(std::get<Json>(updates.schemas[1]),
              Json::parse(R"({"schema": "DATA_INSIGHT", "content": "C"})"));
    EXPECT_EQ(std::get<Json>(updates.schemas[2]), Json(7));
    EXPECT_EQ(std::get<Json>(updates.schemas[3]), Json::parse(R"({"schemaName": "DATA_INSIGHT"})"))
        << "unreadable: raw";
    EXPECT_TRUE(std::holds_alternative<Json>(updates.schemas[4]));
    EXPECT_EQ(updates.toJson()["schemas"][0], Json::parse(R"({"content": "C"})"));

    const BenchUpdates none = BenchUpdates::fromJson(Json::parse(R"({"schemas": {"a": 1}})"));
    EXPECT_TRUE(none.schemas.isEmpty());
    EXPECT_EQ(none.toJson(), Json::parse(R"({"schemas": []})"));
}

// Hostile nesting: bench updates inside bench updates, far past any real result.
TEST(AgentSchemaConvert, DeepBenchUpdatesAreCappedNotFollowed) {
    Json nested = Json::parse(R"({"schemaName": "DATA_INSIGHT", "content": "C"})");
    for (int i = 0; i < 100000; ++i) {
        Json outer = Json::object();
        outer["schemaName"] = "BENCH_UPDATES";
        outer["schemas"] = Json::array();
        outer["schemas"].push_back(std::move(nested));
        nested = std::move(outer);
    }
    test::LogCapture log("quillondesk.models.agent");
    Json elements = Json::array();
    elements.push_back(std::move(nested));  // an initializer list would copy, recursing per level
    const AgentSchemaList list = convertToAgentSchemas(elements);
    ASSERT_EQ(list.size(), 1);
    // The levels within the cap are read; the element at the cap is too deep to read and too deep
    // to keep as it came.
    const AgentSchemaItem* item = &list[0];
    int levels = 0;
    while (const BenchUpdates* bench = agentSchemaAs<BenchUpdates>(*item)) {
        ASSERT_EQ(bench->schemas.size(), 1);
        item = &bench->schemas[0];
        ++levels;
    }
    EXPECT_TRUE(agentSchemaAs<ProcessEmpty>(*item));
    EXPECT_GT(levels, 100);
    EXPECT_LT(levels, 512);
    EXPECT_TRUE(log.text().contains(QStringLiteral("BENCH_UPDATES")));
}

}  // namespace
}  // namespace qd::models
