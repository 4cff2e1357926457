// Hospital patient details and push-schedule pages: the bare parse of the reply text beside the
// parse plus the record readers of the same text. The readers should run at no less than half the
// rate of the parse alone.

#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "models/hospital/ads_patient.h"
#include "research/models/task_schedule.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using qd::framework::Json;

constexpr int kDetails = 1000;
constexpr int kSchedules = 10000;

Json sampleDetail(int i) {
    const std::string empi = "EMPI-" + std::to_string(100000 + i);
    Json info{{"id", i},
              {"empi", empi},
              {"gender", "女"},
              {"age", 30 + i % 50},
              {"dept", "精神一科"},
              {"score", 87.5},
              {"stars", 4},
              {"visitCount", 3},
              {"diagnosis", "抑郁发作"},
              {"diagnosisCode", "F32.1"},
              {"recordCount", 10},
              {"admissionCount", 10},
              {"dischargeCount", 10},
              {"recordScore", 80.0},
              {"admissionScore", 90.5},
              {"dischargeScore", 70},
              {"inquiryCount", 2},
              {"earliestTime", 1600000000000LL},
              {"recentTime", 1700000000000LL},
              {"createTime", 1600000000000LL},
              {"updateTime", 1700000000000LL}};
    Json diagnoses = Json::array(), records = Json::array(), admissions = Json::array(),
         discharges = Json::array(), advices = Json::array();
    for (int k = 0; k < 10; ++k) {
        diagnoses.push_back({{"id", k},
                             {"empi", empi},
                             {"gender", "女"},
                             {"age", 41},
                             {"visitType", "住院"},
                             {"type", k % 2 ? "入院诊断" : "出院诊断"},
                             {"code", "F32.1"},
                             {"name", "抑郁发作"},
                             {"dept", "精神一科"},
                             {"serialNumber", "S" + std::to_string(k)},
                             {"datetime", 1700000000000LL + k}});
        records.push_back({{"id", k},
                           {"empi", empi},
                           {"age", 41},
                           {"dept", "精神一科"},
                           {"chiefComplaint", "失眠两周，情绪低落"},
                           {"hisPresent", "患者两周前无明显诱因出现入睡困难，早醒，伴情绪低落、兴趣减退。"},
                           {"hisPast", "否认高血压、糖尿病史"},
                           {"exaMental", "意识清，接触被动"},
                           {"orders", "复诊"},
                           {"recordTime", 1700000000000LL}});
        admissions.push_back(
            {{"id", k},
             {"empi", empi},
             {"age", 41.0},
             {"dept", "精神一科"},
             {"stars", 3},
             {"scoringTask", true},
             {"diagnosis", "抑郁发作"},
             {"chiefComplaint", "失眠两周，情绪低落"},
             {"hisPresent", "患者两周前无明显诱因出现入睡困难，早醒，伴情绪低落、兴趣减退。"},
             {"hisPast", "否认"},
             {"hisPersonal", "无烟酒嗜好"},
             {"hisFamily", "否认精神疾病家族史"},
             {"exaPhysical", "心肺腹未见异常"},
             {"general", "一般情况可"},
             {"cognitive", "定向完整"},
             {"emotional", "情绪低落"},
             {"actOfWill", "意志减退"},
             {"recordTime", 1700000000000LL},
             {"diagnoses", Json::array()}});
        discharges.push_back({{"id", k},
                              {"empi", empi},
                              {"age", 41},
                              {"dept", "精神一科"},
                              {"process", "入院后予药物治疗"},
                              {"efficacy", "好转"},
                              {"admiDiagnosis", "抑郁发作"},
                              {"discDiagnosis", "抑郁发作"},
                              {"admiStatus", "情绪低落"},
                              {"discStatus", "情绪平稳"},
                              {"discOrders", "按时服药"},
                              {"recordTime", 1700000000000LL}});
        advices.push_back({{"id", k},
                           {"empi", empi},
                           {"content", "舍曲林 50mg qd"},
                           {"type", 1},
                           {"startTime", 1700000000000LL},
                           {"endTime", 1700086400000LL},
                           {"recordTime", 1700000000000LL}});
    }
    return {{"info", info},
            {"diagnoses", diagnoses},
            {"records", records},
            {"admissions", admissions},
            {"discharges", discharges},
            {"advices", advices}};
}

Json sampleSchedule(int i) {
    Json schedule = Json::object();
    for (const char* key : {"id", "userId", "projectId", "groupId", "jsonId", "flowType", "nodeId"}) {
        schedule[key] = i;
    }
    schedule["ruleConfig"] =
        R"({"timeType":2,"executeType":2,"aliveTime":3600000,"total":2,"staticTimes":[28800000,72000000]})";
    for (const char* key :
         {"type", "productLine", "status", "timeType", "executeType", "activeStartTime", "activeEndTime",
          "intervalTime", "planStartDay", "planEndDay", "total", "startTime", "endTime", "pushEnable",
          "resetTime", "createTime", "updateTime", "resetIntervalTime", "resetIntervalUnit"}) {
        schedule[key] = 1700000000000LL + i;
    }
    if (i % 2 == 0) {
        schedule["userSubject"] = {{"id", i},
                                   {"userId", i},
                                   {"name", "张三"},
                                   {"gender", 1},
                                   {"age", 35},
                                   {"groupId", 2},
                                   {"status", 1},
                                   {"subjectNum", "S-01"},
                                   {"phoneNumber", "13812345678"},
                                   {"baseTime", 1700000000000LL},
                                   {"createTime", 1700000000000LL},
                                   {"updateTime", 1700000000000LL},
                                   {"groupName", "A组"},
                                   {"mainProgress", 3}};
    } else {
        schedule["userSubject"] = nullptr;
    }
    schedule["valid"] = true;
    return schedule;
}

const std::string& detailsText() {
    static const std::string text = [] {
        Json list = Json::array();
        for (int i = 0; i < kDetails; ++i) {
            list.push_back(sampleDetail(i));
        }
        return list.dump();
    }();
    return text;
}

const std::string& schedulePageText() {
    static const std::string text = [] {
        Json records = Json::array();
        for (int i = 0; i < kSchedules; ++i) {
            records.push_back(sampleSchedule(i));
        }
        return Json{{"records", records}, {"total", kSchedules}, {"size", kSchedules}, {"current", 1}}.dump();
    }();
    return text;
}

// The floor of both comparisons: the depth-capped parse of the same bytes alone.
void parseOnly(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Json json = qd::framework::parseJson(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["MB"] = double(text.size()) / 1e6;
}

void BM_PatientDetailsParseOnly(benchmark::State& state) {
    parseOnly(state, detailsText());
}
BENCHMARK(BM_PatientDetailsParseOnly)->Unit(benchmark::kMillisecond);

void BM_PatientDetailsIntoRecords(benchmark::State& state) {
    const std::string& text = detailsText();
    for (auto _ : state) {
        auto details =
            qd::framework::listFromJson<qd::models::AdsPatientDetail>(qd::framework::parseJson(text));
        benchmark::DoNotOptimize(details);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_PatientDetailsIntoRecords)->Unit(benchmark::kMillisecond);

void BM_SchedulePageParseOnly(benchmark::State& state) {
    parseOnly(state, schedulePageText());
}
BENCHMARK(BM_SchedulePageParseOnly)->Unit(benchmark::kMillisecond);

void BM_SchedulePageIntoRecords(benchmark::State& state) {
    const std::string& text = schedulePageText();
    for (auto _ : state) {
        const Json page = qd::framework::parseJson(text);
        auto schedules = qd::framework::listFromJson<qd::research::TaskSchedule>(page.at("records"));
        benchmark::DoNotOptimize(schedules);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SchedulePageIntoRecords)->Unit(benchmark::kMillisecond);

}  // namespace
