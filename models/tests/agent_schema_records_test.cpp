#include "framework/core/errors.h"
#include "models/agent/clinical/history_sections.h"
#include "models/agent/diagnosis/diagnosis_and_diff.h"
#include "models/agent/mdt/mdt_report_detail.h"
#include "models/agent/onset/onset_process_details.h"
#include "models/agent/plan/plan_layout.h"
#include "models/agent/symptom/symptom_details.h"
#include "models/agent/tms/tms_operations.h"
#include "models/agent/tms/tms_solutions.h"
#include "models/agent/treatment/drug_prescriptions.h"
#include "models/agent/treatment/physical_therapies.h"
#include "models/agent/treatment/psychotherapies.h"
#include "models/agent/treatment/treatment_plan.h"
#include "models/agent_schema_convert.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>

namespace qd::models {
namespace {

using framework::Json;

struct Golden {
    const char* schema;
    const char* input;
    const char* written;
};

// Reads `input` as the named result (as a list element would be) and checks what it writes, key
// order included; the written form reads back to itself.
void expectGolden(const Golden& g) {
    SCOPED_TRACE(std::string(g.schema) + " " + g.input);
    const AgentSchemaPtr schema = convertToAgentSchema(g.schema, Json::parse(g.input), true);
    const Json written = schema->toJson();
    const Json expected = Json::parse(g.written);
    EXPECT_EQ(written, expected) << written.dump();
    EXPECT_EQ(test::keysOf(written), test::keysOf(expected));
    EXPECT_EQ(convertToAgentSchema(g.schema, written, true)->toJson(), expected);
}

// The key a failed read names.
QString failedKey(const char* schema, const char* input) {
    return test::failedKey([&] { convertToAgentSchema(schema, Json::parse(input), true); });
}

TEST(AgentSchemaRecords, ClinicalHistoryGolden) {
    const Golden cases[] = {
        {"HIS_PAST", R"({"content": "C", "schemaName": "HIS_PAST"})",
         R"({"content": "C", "schemaName": "HIS_PAST", "advices": null})"},
        {"CHIEF_COMPLAINT", R"({"schemaName": "X", "content": "C", "advices": null})",
         R"({"content": "C", "schemaName": "X", "advices": []})"},
        {"HIS_MENSTRUAL", R"({"content": "", "schemaName": "S", "advices": ["a", "b"], "extra": 1})",
         R"({"content": "", "schemaName": "S", "advices": ["a", "b"]})"},
        {"EXTEND_RECORD", R"({"propName": "p", "title": "T", "content": "C", "schemaName": "S"})",
         R"({"propName": "p", "title": "T", "content": "C", "schemaName": "S", "advices": null})"},
        {"HIS_EXAM", R"({"items": null})", R"({"items": []})"},
        {"HIS_DRUG", R"({"items": [{"frequency": "qd", "name": "D"}]})",
         R"({"items": [{"name": "D", "datetime": null, "amount": null, "frequency": "qd"}]})"},
        {"HIS_PROCESS", R"({"items": [{"datetime": "t", "content": "c"}]})",
         R"({"items": [{"datetime": "t", "content": "c", "location": null}]})"},
        {"USER_CLINICAL_INFO",
         R"({"clinicalId": 9007199254740993, "name": "N", "clinicalNum": "7", "gender": 1, "age": 35.9})",
         R"({"clinicalId": 9007199254740993, "name": "N", "clinicalNum": "7", "gender": 1, "age": 35})"},
        {"ONSET", R"({"details": [{"description": "d", "recordDate": "r"}]})",
         R"({"details": [{"description": "d", "duration": null, "severity": null, "location": null,
             "associatedSymptoms": null, "aggravatingFactors": null, "relievingFactors": null,
             "previousEpisodes": null, "familyHistory": null, "socialHistory": null, "medicationHistory": null,
             "allergies": null, "riskFactors": null, "lifestyleFactors": null, "diagnosticTests": null,
             "treatmentHistory": null, "followUpPlan": null, "additionalNotes": null, "onsetDate": null,
             "recordDate": "r"}]})"},
    };
    for (const Golden& g : cases) {
        expectGolden(g);
    }
}

TEST(AgentSchemaRecords, DiagnosisInquiryReportGolden) {
    const Golden cases[] = {
        {"DIAGNOSIS", R"({"differentialDiagnoses": [{"name": "B", "icd10Code": "F32"}]})",
         R"({"diagnoses": [], "differentialDiagnoses": [{"name": "B", "description": null, "code": null, "icd10Code": "F32"}]})"},
        {"SYNDROMES", R"({"details": [{"name": "S"}]})",
         R"({"details": [{"name": "S", "description": null, "symptomList": []}]})"},
        {"SYMPTOMS", R"({"details": [{"name": "S", "duration": "2w"}]})",
         R"({"details": [{"name": "S", "severity": null, "onset": null, "duration": "2w"}]})"},
        {"EXAM_ADVICE", R"({"direction": "D"})", R"({"direction": "D", "advices": []})"},
        {"INQUIRY_PROGRESS", R"({"progress": 66.6, "itemStatuses": [{"item": "i", "finished": true}]})",
         R"({"progress": 66, "itemStatuses": [{"item": "i", "finished": true}]})"},
        {"INQUIRY_TIPS", R"({"info": "I", "tips": [{"direction": "D", "advices": ["a"]}]})",
         R"({"info": "I", "tips": [{"direction": "D", "advices": ["a"]}]})"},
        {"SUMMARY", R"({})", R"({"content": null})"},
        {"REPORT", R"({"content": "C"})", R"({"content": "C", "references": []})"},
        {"EXPERT_OPINION", R"({"expertsAndOpinions": [{"expertName": "E"}]})",
         R"({"expertsAndOpinions": [{"expertName": "E", "opinions": []}]})"},
        {"OUTLINES", R"({"title": "T", "roleName": "R", "items": [{"title": "t", "content": "c"}]})",
         R"({"title": "T", "roleName": "R", "items": [{"title": "t", "content": "c"}]})"},
    };
    for (const Golden& g : cases) {
        expectGolden(g);
    }
}

TEST(AgentSchemaRecords, TreatmentGolden) {
    const Golden cases[] = {
        {"DRUGS", R"({"prescriptions": [{"name": "D"}]})",
         R"({"prescriptions": [{"name": "D", "dosage": null, "frequency": null, "duration": null, "route": null,
             "instructions": null, "sideEffects": [], "notes": null, "references": []}]})"},
        {"TMS_OPERATIONS", R"({"operations": null})", R"({"operations": []})"},
        {"TMS_SOLUTIONS", R"({"solutions": [{"treatmentGoal": "G", "energy": "120%", "references": ["r"]}]})",
         R"({"solutions": [{"treatmentGoal": "G", "target": null, "energy": "120%", "frequency": null,
             "pulseDuration": null, "pulseInterval": null, "pulsesPerTreatment": null, "contraindications": null,
             "references": ["r"], "schemeDescription": null, "courseDescription": null, "scopeDescription": null,
             "operatingInstructions": null, "treatmentPlan": null, "courseSettings": null, "treatmentTime": null}]})"},
        {"PHYSICAL", R"({"therapies": [{"name": "P", "params": "x"}]})",
         R"({"therapies": [{"name": "P", "params": "x", "frequency": null, "duration": null, "instructions": null,
             "description": null, "notes": null, "references": []}]})"},
        {"PSYCHOTHERAPIES", R"({"psychotherapies": [{"name": "CBT"}]})",
         R"({"psychotherapies": [{"name": "CBT", "description": null, "duration": null, "frequency": null,
             "notes": null, "references": []}]})"},
        {"TREAT_PLAN", R"({"phases": [{"phase": "1"}]})",
         R"({"phases": [{"phase": "1", "description": null, "duration": null, "notes": null, "references": []}]})"},
    };
    for (const Golden& g : cases) {
        expectGolden(g);
    }
}

TEST(AgentSchemaRecords, PsychologyDrawingConsultationGolden) {
    const Golden cases[] = {
        {"GENERAL", R"({"content": "C", "schemaName": "GENERAL"})",
         R"({"content": "C", "schemaName": "GENERAL", "advices": null})"},
        {"SELF_AWARENESS", R"({"content": "C", "schemaName": "S", "advices": ["a"]})",
         R"({"content": "C", "schemaName": "S", "advices": ["a"]})"},
        {"OCR_HTP_INFO",
         R"({"htpUserChiefComplaint": "k", "htpUserName": "a", "htpUserAge": "b", "htpUserGender": "c", "htpUserPhone": "d",
             "htpUserNumber": "e", "htpUserNumber2": "f", "htpUserJob": "g", "htpUserEdu": "h", "htpUserICU": "i"})",
         R"({"htpUserName": "a", "htpUserAge": "b", "htpUserGender": "c", "htpUserPhone": "d", "htpUserNumber": "e",
             "htpUserNumber2": "f", "htpUserJob": "g", "htpUserEdu": "h", "htpUserICU": "i", "htpUserChiefComplaint": "k"})"},
        {"HTP_SUMMARY", R"({"content": "C"})", R"({"content": "C"})"},
        {"HTP_IMAGE_SUMMARY", R"({"content": "C"})", R"({"content": "C"})"},
        {"ORDER_DETECTION", R"({"order": "O", "detection": "D", "level": 2.9})",
         R"({"order": "O", "detection": "D", "level": 2})"},
        {"CONSULT_PROFILE", R"({"age": "30"})",
         R"({"name": null, "gender": null, "age": "30", "occupation": null, "education": null, "maritalStatus": null,
             "culturalBackground": null, "medication": null, "treatmentHistory": null})"},
        {"CONSULT_REASON", R"({})",
         R"({"riskFactors": null, "triggers": null, "perpetuatingFactors": null, "protectiveFactors": null, "presentingIssues": null})"},
        {"CONSULT_TARGET", R"({"wellnessScore": 7.5})",
         R"({"reason": null, "currentIssues": [], "specificGoals": [], "wellnessScore": 7})"},
        {"CONSULT_SYMPTOM", R"({"symptoms": ["s"]})",
         R"({"mentalStatusExam": null, "symptoms": ["s"], "timeAndSeverity": null, "functionalImpact": null, "diagnosis": []})"},
        {"CONSULT_PLAN", R"({})",
         R"({"crisisIntervention": null, "presentingIssues": null, "clinicalJudgment": null, "treatmentGoals": null})"},
    };
    for (const Golden& g : cases) {
        expectGolden(g);
    }
}

TEST(AgentSchemaRecords, ScoringLearningGolden) {
    const Golden cases[] = {
        {"CLINICAL_QUALITY_SCORE",
         R"({"prop": "p", "title": "T", "info": "I", "criteriaScore": 10, "currentScore": 7.8})",
         R"({"currentScore": 7, "criteriaScore": 10, "info": "I", "title": "T", "prop": "p"})"},
        {"LEARN_INQUIRY_SCORE",
         R"({"score": 87.5, "totalScore": 100, "info": "I", "title": "T", "prop": "p"})",
         R"({"score": 87, "totalScore": 100, "info": "I", "title": "T", "prop": "p"})"},
        {"LEARN_INQUIRY_SUMMARY", R"({"content": "C"})", R"({"content": "C"})"},
        {"LEARN_INQUIRY_RECORD", R"({"diagnosisList": [], "recordList": [{"title": "t", "content": "c"}]})",
         R"({"recordList": [{"title": "t", "content": "c"}], "diagnosisList": []})"},
        {"LEARN_CASE_RECORD", R"({"summary": "S", "directoryList": [{"title": "g", "tipRecords": []}]})",
         R"({"summary": "S", "directoryList": [{"title": "g", "tipRecords": []}]})"},
        {"LEARN_CASE_FIVE_IDENTIFY_RECORD", R"({"recommendRecords": [], "tipRecords": [], "score": 3})",
         R"({"score": 3, "tipRecords": [], "recommendRecords": []})"},
    };
    for (const Golden& g : cases) {
        expectGolden(g);
    }
}

TEST(AgentSchemaRecords, SkillRecordInsightMdtPlanGolden) {
    const Golden cases[] = {
        {"SKILL_RECALLS", R"({"skills": [{"id": 3.0, "name": "N", "datetime": "2024-01-01"}]})",
         R"({"skills": [{"id": 3, "name": "N", "category": null, "summary": null, "recommendation": null, "datetime": "2024-01-01"}]})"},
        {"PROCESSED", R"({"content": "C", "needProcess": false})",
         R"({"needProcess": false, "content": "C"})"},
        {"RECORD", R"({"title": "T", "content": "C"})",
         R"({"title": "T", "content": "C", "references": []})"},
        {"RECORDS", R"({"results": [{"title": "T", "content": "C", "references": ["r"]}]})",
         R"({"results": [{"title": "T", "content": "C", "references": ["r"]}]})"},
        {"FIELDS", R"({})", R"({"fields": []})"},
        {"DATA_INSIGHT", R"({"content": "C"})", R"({"content": "C"})"},
        {"VISUAL_CHARTS",
         R"({"charts": [{"title": "T", "type": "line", "option": {"xAxis": {"type": "category", "data": ["a"]},
             "yAxis": {"type": "value"}, "series": [{"data": [1, 2.5], "type": "line"}]}}]})",
         R"({"charts": [{"title": "T", "type": "line", "explain": null, "option": {"xAxis": {"type": "category",
             "data": ["a"], "dataIds": []}, "yAxis": {"type": "value"}, "series": [{"data": [1.0, 2.5],
             "type": "line", "title": "", "color": 1, "stack": false, "rods": []}]}}]})"},
        {"SPEAK", R"({"expertName": "E"})",
         R"({"expertName": "E", "corePoints": [], "suggestions": [], "tags": []})"},
        {"SPEAKS", R"({"speaks": [{"expertName": "E", "tags": ["t"]}]})",
         R"({"speaks": [{"expertName": "E", "corePoints": [], "suggestions": [], "tags": ["t"]}]})"},
        {"MDT_REPORT", R"({"summary": {"riskMonitor": "R"}})",
         R"({"baseInfo": null, "briefHistory": null, "drugRecord": null, "examRecord": null, "mentalExam": null,
             "neurologyExam": null, "expertReportList": [], "summary": {"diagnosis": null, "diagnosisDiff": null,
             "suggestions": null, "checkAdvice": null, "riskMonitor": "R"}})"},
        {"PLAN_LAYOUT", R"({})",
         R"({"planId": null, "title": null, "subtitle": null, "summary": null, "startDate": null, "endDate": null,
             "totalWeeks": null, "weeks": null, "stats": null})"},
        {"PLAN_LAYOUT",
         R"({"weeks": [{"items": [{"estimatedMinutes": 12.7, "tags": ["x"], "contentReady": true}]}], "stats": {}})",
         R"({"planId": null, "title": null, "subtitle": null, "summary": null, "startDate": null, "endDate": null,
             "totalWeeks": null, "weeks": [{"weekIndex": null, "weekLabel": null, "startDate": null, "endDate": null,
             "weekTheme": null, "items": [{"itemId": null, "itemType": null, "title": null, "description": null,
             "recommendReason": null, "estimatedMinutes": 12, "difficulty": null, "tags": ["x"], "scheduledDate": null,
             "sourceType": null, "resourceId": null, "contentReady": true}]}],
             "stats": {"totalAssessments": null, "totalInterventions": null, "fromLibraryCount": null,
             "aiGeneratedCount": null, "totalMinutes": null}})"},
    };
    for (const Golden& g : cases) {
        expectGolden(g);
    }
}

TEST(AgentSchemaRecords, StrictReadsNameTheKey) {
    const struct {
        const char* schema;
        const char* input;
        const char* key;
    } cases[] = {
        {"HIS_PAST", R"({"content": "C"})", "schemaName"},
        {"HIS_EXAM", R"({"items": ["x"]})", "items[0]"},
        {"HIS_PAST", R"({"content": "C", "schemaName": "S", "advices": [3]})", "advices[0]"},
        {"USER_CLINICAL_INFO",
         R"({"name": "N", "clinicalNum": "1", "gender": 1, "age": "35", "clinicalId": 1})", "age"},
        {"USER_CLINICAL_INFO", R"({"name": "N", "clinicalNum": "1", "gender": 1, "age": 35})", "clinicalId"},
        {"ONSET", R"({"details": [{"duration": "d"}]})", "details[0].description"},
        {"DIAGNOSIS", R"({"diagnoses": [{"description": "d"}]})", "diagnoses[0].name"},
        {"EXPERT_OPINION", R"({})", "expertsAndOpinions"},
        {"INQUIRY_PROGRESS", R"({"progress": 1, "itemStatuses": [{"item": "i", "finished": "true"}]})",
         "itemStatuses[0].finished"},
        {"INQUIRY_TIPS", R"({"info": "I", "tips": [{"advices": []}]})", "tips[0].direction"},
        {"TMS_SOLUTIONS", R"({"solutions": [{"treatmentGoal": "G", "energy": 120}]})", "solutions[0].energy"},
        {"TMS_SOLUTIONS", R"({"solutions": [{"energy": "1"}]})", "solutions[0].treatmentGoal"},
        {"OCR_HTP_INFO",
         R"({"htpUserName": "a", "htpUserAge": "b", "htpUserGender": "c", "htpUserPhone": null, "htpUserNumber": "e",
             "htpUserNumber2": "f", "htpUserJob": "g", "htpUserEdu": "h", "htpUserICU": "i", "htpUserChiefComplaint": "k"})",
         "htpUserPhone"},
        {"HTP_SUMMARY", R"({})", "content"},
        {"ORDER_DETECTION", R"({"order": "O", "detection": "D"})", "level"},
        {"CONSULT_PROFILE", R"({"age": 30})", "age"},
        {"CONSULT_TARGET", R"({"wellnessScore": "7"})", "wellnessScore"},
        {"LEARN_CASE_RECORD", R"({"summary": "S", "directoryList": null})", "directoryList"},
        {"LEARN_CASE_RECORD", R"({"summary": "S", "directoryList": [{"title": "g"}]})",
         "directoryList[0].tipRecords"},
        {"LEARN_INQUIRY_RECORD", R"({"recordList": [{"title": "t", "content": []}], "diagnosisList": []})",
         "recordList[0].content"},
        {"CLINICAL_QUALITY_SCORE",
         R"({"currentScore": 1, "criteriaScore": "10", "info": "", "title": "", "prop": ""})",
         "criteriaScore"},
        {"SKILL_RECALLS", R"({"skills": [{"id": "3", "name": "N"}]})", "skills[0].id"},
        {"PROCESSED", R"({"content": "x"})", "needProcess"},
        {"VISUAL_CHARTS", R"({"charts": [{"title": "T", "type": "bar"}]})", "charts[0].option"},
        {"VISUAL_CHARTS", R"({"charts": [{"title": "T", "type": "bar", "option": "x"}]})",
         "charts[0].option"},
        {"VISUAL_CHARTS",
         R"({"charts": [{"title": "T", "type": "bar", "option": {"xAxis": {"type": "c", "data": ["a"]}, "yAxis": {"type": "v"},
             "series": [{"data": ["1"], "type": "bar"}]}}]})",
         "charts[0].option.series[0].data[0]"},
        {"SPEAK", R"({"expertName": "E", "tags": ["a", 2]})", "tags[1]"},
        {"MDT_REPORT", R"({"expertReportList": [{"diagnosis": "D"}]})", "expertReportList[0].expertName"},
        {"MDT_REPORT", R"({"summary": "text"})", "summary"},
        {"PLAN_LAYOUT", R"({"weeks": [{"items": [{"estimatedMinutes": "12"}]}]})",
         "weeks[0].items[0].estimatedMinutes"},
        {"PLAN_LAYOUT", R"({"weeks": [{"items": [{"tags": [1]}]}]})", "weeks[0].items[0].tags[0]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failedKey(c.schema, c.input), QString::fromUtf8(c.key)) << c.schema << " " << c.input;
    }
}

TEST(AgentSchemaRecords, CardWidths) {
    const auto withItems = [](const char* schema, const char* key, int count, const char* item) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back(Json::parse(item));
        }
        return convertToAgentSchema(schema, Json{{key, list}}, true);
    };
    const struct {
        const char* schema;
        const char* key;
        const char* item;
        int count;
        double width;
    } cases[] = {
        {"ONSET", "details", R"({"description": "d"})", 0, 890},
        {"ONSET", "details", R"({"description": "d"})", 2, 890},
        {"ONSET", "details", R"({"description": "d"})", 3, 445},
        {"ONSET", "details", R"({"description": "d"})", 4, 400},
        {"SYMPTOMS", "details", R"({"name": "s"})", 1, 850},
        {"SYMPTOMS", "details", R"({"name": "s"})", 3, 425},
        {"SYMPTOMS", "details", R"({"name": "s"})", 4, 850.0 / 3},
        {"SYMPTOMS", "details", R"({"name": "s"})", 7, 150},
        {"TMS_OPERATIONS", "operations", R"({"name": "o"})", 1, -1},
        {"TMS_OPERATIONS", "operations", R"({"name": "o"})", 2, 890},
        {"TMS_OPERATIONS", "operations", R"({"name": "o"})", 7, 150},
        {"TMS_SOLUTIONS", "solutions", R"({"treatmentGoal": "g"})", 0, -1},
        {"TMS_SOLUTIONS", "solutions", R"({"treatmentGoal": "g"})", 2, 1000},
        {"TMS_SOLUTIONS", "solutions", R"({"treatmentGoal": "g"})", 3, 500},
        {"TMS_SOLUTIONS", "solutions", R"({"treatmentGoal": "g"})", 8, 150},
        {"DRUGS", "prescriptions", R"({"name": "d"})", 2, 890},
        {"DRUGS", "prescriptions", R"({"name": "d"})", 4, 300},
        {"PHYSICAL", "therapies", R"({"name": "p"})", 4, 400},
        {"PSYCHOTHERAPIES", "psychotherapies", R"({"name": "p"})", 3, 445},
        {"TREAT_PLAN", "phases", R"({"phase": "p"})", 4, 400},
        {"TREAT_PLAN", "phases", R"({"phase": "p"})", 1, 890},
    };
    for (const auto& c : cases) {
        const AgentSchemaPtr s = withItems(c.schema, c.key, c.count, c.item);
        double width = 0;
        if (auto* x = dynamic_cast<const OnsetProcessDetails*>(s.get()))
            width = x->calculateWidth(1000);
        if (auto* x = dynamic_cast<const SymptomDetails*>(s.get()))
            width = x->calculateWidth(1000);
        if (auto* x = dynamic_cast<const TmsOperations*>(s.get()))
            width = x->calculateWidth(1000);
        if (auto* x = dynamic_cast<const TmsSolutions*>(s.get()))
            width = x->calculateWidth(1000);
        if (auto* x = dynamic_cast<const DrugPrescriptions*>(s.get()))
            width = x->calculateWidth(1000);
        if (auto* x = dynamic_cast<const TreatmentPlan*>(s.get()))
            width = x->calculateWidth(1000);
        if (auto* x = dynamic_cast<const PhysicalTherapies*>(s.get()))
            width = x->calculateWidth(1000);
        if (auto* x = dynamic_cast<const Psychotherapies*>(s.get()))
            width = x->calculateWidth(1000);
        EXPECT_DOUBLE_EQ(width, c.width) << c.schema << " x" << c.count;
    }
    TmsSolutions one;
    one.solutions.append(TmsSolution{});
    EXPECT_TRUE(one.onlyOne());
    EXPECT_FALSE(TmsSolutions().onlyOne());
    DrugPrescriptions many;
    many.prescriptions = {DrugPrescription{}, DrugPrescription{}, DrugPrescription{}};
    EXPECT_TRUE(std::isnan(many.calculateWidth(std::nan(""))));
}

TEST(AgentSchemaRecords, ContentTexts) {
    const DiagnosisAndDiff one =
        DiagnosisAndDiff::fromJson(Json::parse(R"({"diagnoses": [{"name": "Depression", "code": "X"}]})"));
    EXPECT_EQ(one.content(), QStringLiteral("诊断建议:\nDepression: \n"));
    const DiagnosisAndDiff diff = DiagnosisAndDiff::fromJson(Json::parse(
        R"({"diagnoses": [{"name": "A", "description": "a"}], "differentialDiagnoses": [{"name": "B"}]})"));
    EXPECT_EQ(diff.content(), QStringLiteral("诊断建议:\nA: a\n鉴别诊断:\nB: \n"));
    EXPECT_TRUE(DiagnosisAndDiff::fromJson(Json::parse(R"({"differentialDiagnoses": [{"name": "B"}]})"))
                    .isNotEmpty());
    EXPECT_EQ(DiagnosisAndDiff::fromJson(Json::object()).content(), QString());

    const struct {
        const char* input;
        const char* content;
    } mdt[] = {
        {R"({})", ""},
        {R"({"summary": {}})", "\nMDT综合摘要报告：\n"},
        {R"({"baseInfo": ""})", "\n"},
        {R"({"baseInfo": "A", "expertReportList": [{"expertName": "E", "diagnosis": "D"}], "summary": {"riskMonitor": "R"}})",
         "A\n专家: E\n诊断: D\nMDT综合摘要报告：\n风险监测: R"},
        {R"({"drugRecord": "d", "expertReportList": [{"expertName": "E"}, {"expertName": "F", "treatmentSuggestion": "t"}]})",
         "d\n专家: E\n专家: F\n治疗建议: t"},
        {R"({"summary": {"diagnosis": "D", "diagnosisDiff": "", "suggestions": "S", "checkAdvice": "C", "riskMonitor": "R"}})",
         "\nMDT综合摘要报告：\n诊断: D\n鉴别诊断: \n治疗建议: S\n检查建议: C\n风险监测: R"},
    };
    for (const auto& c : mdt) {
        EXPECT_EQ(MdtReportDetail::fromJson(Json::parse(c.input)).content(), QString::fromUtf8(c.content))
            << c.input;
    }
    const MdtReportDetail report = MdtReportDetail::fromJson(Json::parse(
        R"({"expertReportList": [{"expertName": "E", "diagnosisBasis": "b", "diagnosisDiff": "x"}]})"));
    EXPECT_EQ(report.expertReportContent(), QStringLiteral("专家: E\n诊断依据: b\n鉴别诊断: x"));
}

TEST(AgentSchemaRecords, PlanGetters) {
    const struct {
        std::optional<int> minutes;
        const char* label;
    } labels[] = {{std::nullopt, "0 分钟"}, {45, "45 分钟"}, {59, "59 分钟"},         {60, "1 小时"},
                  {61, "1 小时 1 分钟"},    {120, "2 小时"}, {135, "2 小时 15 分钟"}, {600, "10 小时"}};
    for (const auto& c : labels) {
        PlanStats stats;
        stats.totalMinutes = c.minutes;
        EXPECT_EQ(stats.totalHoursLabel(), QString::fromUtf8(c.label));
    }

    const struct {
        const char* text;
        std::optional<QDateTime> expected;
    } dates[] = {
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"20240305", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05 09:30", QDateTime(QDate(2024, 3, 5), QTime(9, 30))},
        {"2024-03-05T09:30:15.250", QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15, 250))},
        {"2024-03-05T09:30:00Z", QDateTime(QDate(2024, 3, 5), QTime(9, 30), QTimeZone::utc())},
        {"2024-03-05T09:30:00+08:00", QDateTime(QDate(2024, 3, 5), QTime(1, 30), QTimeZone::utc())},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
        {"2024-02-30", std::nullopt},
    };
    for (const auto& c : dates) {
        PlanItem item;
        item.scheduledDate = QString::fromUtf8(c.text);
        EXPECT_EQ(item.scheduledDateTime(), c.expected) << c.text;
    }
    EXPECT_EQ(PlanItem().scheduledDateTime(), std::nullopt);

    const PlanLayout empty = PlanLayout::fromJson(Json::parse(R"({"stats": {"totalMinutes": 5}})"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.planWeeks().isEmpty());
    const PlanLayout plan = PlanLayout::fromJson(Json::parse(
        R"({"startDate": "2024-03-05", "weeks": [{"items": [{"itemType": "ASSESSMENT"}, {"itemType": "assessment"},
            {"itemType": "INTERVENTION"}]}, {}]})"));
    EXPECT_TRUE(plan.isNotEmpty());
    EXPECT_EQ(plan.startDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    const QList<PlanItem> items = plan.planWeeks()[0].planItems();
    EXPECT_TRUE(items[0].isAssessment());
    EXPECT_FALSE(items[1].isAssessment() || items[1].isIntervention());
    EXPECT_TRUE(items[2].isIntervention());
    EXPECT_TRUE(plan.planWeeks()[1].planItems().isEmpty());
}

}  // namespace
}  // namespace qd::models
