#include "models/agent_schema_convert.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "models/agent/agent_logging.h"
#include "models/agent/bench/bench_updates.h"
#include "models/agent/charts/visual_charts.h"
#include "models/agent/clinical/clinical_quality_scoring.h"
#include "models/agent/clinical/history_sections.h"
#include "models/agent/clinical/order_detection.h"
#include "models/agent/clinical/psy_sections.h"
#include "models/agent/common/deep_report.h"
#include "models/agent/common/outline_items.h"
#include "models/agent/common/record_extend.h"
#include "models/agent/common/summarize_content.h"
#include "models/agent/consult/consult_plan.h"
#include "models/agent/consult/consult_profile.h"
#include "models/agent/consult/consult_reason.h"
#include "models/agent/consult/consult_symptom.h"
#include "models/agent/consult/consult_target.h"
#include "models/agent/data/process_empty.h"
#include "models/agent/diagnosis/diagnosis_and_diff.h"
#include "models/agent/expert/expert_opinions.h"
#include "models/agent/history/his_drug.h"
#include "models/agent/history/his_exam.h"
#include "models/agent/history/his_process.h"
#include "models/agent/htp/htp_summaries.h"
#include "models/agent/htp/ocr_htp_info.h"
#include "models/agent/inquiry/exam_advice.h"
#include "models/agent/inquiry/inquiry_advice.h"
#include "models/agent/inquiry/inquiry_progress.h"
#include "models/agent/inquiry/inquiry_tips.h"
#include "models/agent/learn/case_five_identify_scoring_record.h"
#include "models/agent/learn/case_scoring_record.h"
#include "models/agent/learn/learn_inquiry_record.h"
#include "models/agent/learn/learn_inquiry_scoring.h"
#include "models/agent/learn/learn_inquiry_summary.h"
#include "models/agent/mdt/mdt_expert_speak.h"
#include "models/agent/mdt/mdt_expert_speaks.h"
#include "models/agent/mdt/mdt_report_detail.h"
#include "models/agent/onset/onset_process_details.h"
#include "models/agent/page/button_component.h"
#include "models/agent/page/datepicker_component.h"
#include "models/agent/page/input_component.h"
#include "models/agent/page/layout_component.h"
#include "models/agent/page/page_component.h"
#include "models/agent/page/page_layout.h"
#include "models/agent/page/profile_layout.h"
#include "models/agent/page/slider_component.h"
#include "models/agent/plan/plan_layout.h"
#include "models/agent/record/record_generate_fields.h"
#include "models/agent/record/record_generate_result.h"
#include "models/agent/record/record_generate_results.h"
#include "models/agent/record/record_processed_result.h"
#include "models/agent/report/data_insight.h"
#include "models/agent/report/user_clinical_info.h"
#include "models/agent/skill/skill_recalls.h"
#include "models/agent/symptom/symptom_details.h"
#include "models/agent/symptom/syndrome_details.h"
#include "models/agent/tms/tms_operations.h"
#include "models/agent/tms/tms_solutions.h"
#include "models/agent/treatment/drug_prescriptions.h"
#include "models/agent/treatment/physical_therapies.h"
#include "models/agent/treatment/psychotherapies.h"
#include "models/agent/treatment/treatment_plan.h"

#include <array>
#include <charconv>
#include <string>
#include <unordered_map>

namespace qd::models {

using namespace qd::framework;

namespace {

using Reader = AgentSchemaPtr (*)(const Json&, const JsonPath&);

template <class T>
AgentSchemaPtr readSchema(const Json& json, const JsonPath& path) {
    auto schema = std::make_shared<T>();
    T::schema().read(json, *schema, path);
    return schema;
}

struct SchemaKind {
    std::string_view name;
    Reader read;
};

constexpr std::array<SchemaKind, 74> kSchemaKinds{{
    {"SYMPTOMS", &readSchema<SymptomDetails>},
    {"SYNDROMES", &readSchema<SyndromeDetails>},
    {"SUMMARY", &readSchema<SummarizeContent>},
    {"REPORT", &readSchema<DeepReport>},
    {"DIAGNOSIS", &readSchema<DiagnosisAndDiff>},
    {"ONSET", &readSchema<OnsetProcessDetails>},
    {"FIELDS", &readSchema<RecordGenerateFields>},
    {"RECORD", &readSchema<RecordGenerateResult>},
    {"RECORDS", &readSchema<RecordGenerateResults>},
    {"PROCESSED", &readSchema<RecordProcessedResult>},
    {"SPEAK", &readSchema<MdtExpertSpeak>},
    {"SPEAKS", &readSchema<MdtExpertSpeaks>},
    {"DRUGS", &readSchema<DrugPrescriptions>},
    {"PSYCHOTHERAPIES", &readSchema<Psychotherapies>},
    {"PHYSICAL", &readSchema<PhysicalTherapies>},
    {"TREAT_PLAN", &readSchema<TreatmentPlan>},
    {"INQUIRY_TIPS", &readSchema<InquiryTips>},
    {"TMS_SOLUTIONS", &readSchema<TmsSolutions>},
    {"TMS_OPERATIONS", &readSchema<TmsOperations>},
    {"CONSULT_PROFILE", &readSchema<ConsultProfile>},
    {"CONSULT_REASON", &readSchema<ConsultReason>},
    {"CONSULT_TARGET", &readSchema<ConsultTarget>},
    {"CONSULT_SYMPTOM", &readSchema<ConsultSymptom>},
    {"CONSULT_PLAN", &readSchema<ConsultPlan>},
    {"LEARN_INQUIRY_SCORE", &readSchema<LearnInquiryScoring>},
    {"LEARN_INQUIRY_SUMMARY", &readSchema<LearnInquirySummary>},
    {"LEARN_INQUIRY_RECORD", &readSchema<LearnInquiryRecord>},
    {"LEARN_CASE_FIVE_IDENTIFY_RECORD", &readSchema<CaseFiveIdentifyScoringRecord>},
    {"LEARN_CASE_RECORD", &readSchema<CaseScoringRecord>},
    {"CLINICAL_QUALITY_SCORE", &readSchema<ClinicalQualityScoring>},
    {"ORDER_DETECTION", &readSchema<OrderDetection>},
    {"HTP_IMAGE_SUMMARY", &readSchema<ImageSummary>},
    {"HTP_PRELIMINARY_ANALYSIS_SUMMARY", &readSchema<PreliminaryAnalysisSummary>},
    {"HTP_SUMMARY", &readSchema<HtpSummary>},
    {"OCR_HTP_INFO", &readSchema<OcrHtpInfo>},
    {"VISUAL_CHARTS", &readSchema<VisualCharts>},
    {"DATA_INSIGHT", &readSchema<DataInsight>},
    {"USER_CLINICAL_INFO", &readSchema<UserClinicalInfo>},
    {"SKILL_RECALLS", &readSchema<SkillRecalls>},
    {"BENCH_UPDATES", &readSchema<BenchUpdates>},
    {"CHIEF_COMPLAINT", &readSchema<ChiefComplaint>},
    {"HIS_PRESENT", &readSchema<HisPresent>},
    {"HIS_PAST", &readSchema<HisPast>},
    {"HIS_PERSONAL", &readSchema<HisPersonal>},
    {"HIS_FAMILY", &readSchema<HisFamily>},
    {"HIS_ALLERGY", &readSchema<HisAllergy>},
    {"HIS_SURGERY", &readSchema<HisSurgery>},
    {"SELF_AWARENESS", &readSchema<SelfAwareness>},
    {"HIS_MARITAL", &readSchema<HisMarital>},
    {"HIS_MENSTRUAL", &readSchema<HisMenstrual>},
    {"GENERAL", &readSchema<PsyGeneral>},
    {"COGNITIVE", &readSchema<PsyCognitive>},
    {"EMOTIONAL", &readSchema<PsyEmotional>},
    {"BEHAVIORAL", &readSchema<PsyBehavioral>},
    {"OUTLINES", &readSchema<OutlineItems>},
    {"EXPERT_OPINION", &readSchema<ExpertOpinions>},
    {"INQUIRY_PROGRESS", &readSchema<InquiryProgress>},
    {"INQUIRY_ADVICE", &readSchema<InquiryAdvice>},
    {"EXAM_ADVICE", &readSchema<ExamAdvice>},
    {"HIS_PROCESS", &readSchema<HisProcess>},
    {"HIS_DRUG", &readSchema<HisDrug>},
    {"HIS_EXAM", &readSchema<HisExam>},
    {"HIS_BRIEF", &readSchema<HisBrief>},
    {"MDT_REPORT", &readSchema<MdtReportDetail>},
    {"EXTEND_RECORD", &readSchema<RecordExtend>},
    {"PAGE_LAYOUT", &readSchema<PageLayout>},
    {"PLAN_LAYOUT", &readSchema<PlanLayout>},
    {"PROFILE_LAYOUT", &readSchema<ProfileLayout>},
    {"PAGE", &readSchema<PageComponent>},
    {"LAYOUT", &readSchema<LayoutComponent>},
    {"BUTTON", &readSchema<ButtonComponent>},
    {"INPUT", &readSchema<InputComponent>},
    {"SLIDER", &readSchema<SliderComponent>},
    {"DATE_PICKER", &readSchema<DatepickerComponent>},
}};

// The names are distinct, so a hash lookup answers as testing them in order would.
const SchemaKind* findKind(std::string_view name) {
    static const std::unordered_map<std::string_view, const SchemaKind*> index = [] {
        std::unordered_map<std::string_view, const SchemaKind*> map;
        for (const SchemaKind& kind : kSchemaKinds) {
            map.emplace(kind.name, &kind);
        }
        return map;
    }();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

const AgentSchemaPtr& sharedEmpty() {
    static const AgentSchemaPtr empty = std::make_shared<const ProcessEmpty>();
    return empty;
}

const Json& emptyObject() {
    static const Json empty = Json::object();
    return empty;
}

const Json* member(const Json& object, const char* key) {
    const auto& members = *object.get_ptr<const Json::object_t*>();
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

const Json& parseResponseAt(const Json& json, const JsonPath& path) {
    const Json* data = json.is_object() ? member(json, "data") : nullptr;
    const JsonPath dataPath(path, "data");
    if (data == nullptr) {
        dataPath.failMissing();
    }
    if (!data->is_object()) {
        dataPath.failType("an object", *data);
    }
    const Json* response = member(*data, "response");
    if (response != nullptr && response->is_object()) {
        return *response;
    }
    if (response != nullptr && response->is_string()) {
        return *data;
    }
    return emptyObject();
}

AgentSchemaPtr convertAt(std::string_view schemaName, const Json& json, bool isSubSchema,
                         const JsonPath& path) {
    const SchemaKind* kind = findKind(schemaName);
    if (kind == nullptr) {
        // Every distinct unknown result is the same empty value; sharing it saves an allocation.
        return sharedEmpty();
    }
    if (path.depth() > framework::detail::kMaxRecordDepth) {
        framework::detail::failTooDeep(path);
    }
    return kind->read(isSubSchema ? json : parseResponseAt(json, path), path);
}

void warnUnreadable(std::string_view knownName, const JsonPath& at, const JsonError& error) {
    const QString where = at.toString();
    qCWarning(lcAgentSchema).noquote()
        << QStringLiteral("Agent result %1%2 could not be read at key '%3'; kept as it came")
               .arg(QLatin1String(knownName.data(), qsizetype(knownName.size())),
                    where.isEmpty() ? QString() : QStringLiteral(" at '%1'").arg(where), error.key());
}

// Whether `value` nests arrays and objects deeper than `limit`, found without recursion.
bool nestsDeeperThan(const Json& value, int limit) {
    std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [json, depth] = pending.back();
        pending.pop_back();
        if (!json->is_structured()) {
            continue;
        }
        if (depth >= limit) {
            return true;
        }
        for (const Json& child : *json) {
            pending.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

// One list element: the converted result, or the element as it came.
AgentSchemaItem convertElement(const Json& element, const JsonPath& at, bool triesSchemaKey) {
    if (!element.is_object()) {
        return element;
    }
    const Json* name = triesSchemaKey ? member(element, "schema") : nullptr;
    if (name == nullptr || name->is_null()) {
        name = member(element, "schemaName");
    }
    if (name == nullptr || name->is_null()) {
        return element;
    }
    if (!name->is_string()) {
        qCWarning(lcAgentSchema).noquote()
            << QStringLiteral("Agent result at '%1' names its schema with a %2; kept as it came")
                   .arg(at.toString(), QLatin1String(name->type_name()));
        return element;
    }
    const std::string& text = *name->get_ptr<const std::string*>();
    const SchemaKind* kind = findKind(text);
    if (kind == nullptr) {
        return sharedEmpty();
    }
    try {
        return convertAt(text, element, true, at);
    } catch (const JsonError& error) {
        warnUnreadable(kind->name, at, error);
        // Copying JSON recurses once per level: an element deeper than any parsed text could be
        // (built in memory) is dropped rather than kept.
        if (nestsDeeperThan(element, framework::kMaxJsonDepth)) {
            return sharedEmpty();
        }
        return element;
    }
}

AgentSchemaList convertElements(const Json& value, const JsonPath& path, bool triesSchemaKey) {
    AgentSchemaList list;
    if (!value.is_array()) {
        return list;
    }
    const auto& elements = *value.get_ptr<const Json::array_t*>();
    list.reserve(qsizetype(elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const JsonPath at(path, i);
        list.append(convertElement(elements[i], at, triesSchemaKey));
    }
    return list;
}

bool parseKey(const std::string& text, qint64& key) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return false;
        }
    }
    const auto [ptr, ec] = std::from_chars(begin, end, key);
    return begin != end && ec == std::errc() && ptr == end;
}

}  // namespace

AgentSchemaPtr convertToAgentSchema(std::string_view schemaName, const Json& json, bool isSubSchema) {
    return convertAt(schemaName, json, isSubSchema, JsonPath());
}

AgentSchemaPtr convertAgentResult(std::string_view schemaName, const Json& json) {
    try {
        return convertToAgentSchema(schemaName, json);
    } catch (const JsonError& error) {
        warnUnreadable(findKind(schemaName)->name, JsonPath(), error);
        return sharedEmpty();
    }
}

const Json& parseResponse(const Json& json) {
    return parseResponseAt(json, JsonPath());
}

AgentSchemaList convertToAgentSchemas(const Json& value) {
    return convertElements(value, JsonPath(), true);
}

AgentSchemaMap convertToAgentSchemaMap(const Json& value) {
    AgentSchemaMap map;
    if (!value.is_object()) {
        return map;
    }
    const JsonPath root;
    for (const auto& [text, lists] : *value.get_ptr<const Json::object_t*>()) {
        qint64 key = 0;
        if (!parseKey(text, key)) {
            root.fail(QStringLiteral("has a schema group key that is not a decimal integer"));
        }
        const JsonPath at(root, text);
        map.insert(key, convertElements(lists, at, true));
    }
    return map;
}

Json agentSchemaListToJson(const AgentSchemaList& list) {
    Json array = Json::array();
    array.get_ptr<Json::array_t*>()->reserve(std::size_t(list.size()));
    for (const AgentSchemaItem& item : list) {
        array.push_back(agentSchemaItemToJson(item));
    }
    return array;
}

const std::vector<std::string_view>& agentSchemaNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const SchemaKind& kind : kSchemaKinds) {
            list.push_back(kind.name);
        }
        return list;
    }();
    return names;
}

AgentSchemaList convertBenchSchemaElements(const Json& value, const JsonPath& path) {
    return convertElements(value, path, false);
}

}  // namespace qd::models
