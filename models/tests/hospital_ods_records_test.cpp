#include "framework/core/errors.h"
#include "framework/models/common/display_colors.h"
#include "framework/models/navigation/record_prop_info.h"
#include "models/hospital/ads_patient.h"
#include "testing/fixed_time_zone.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::fromJson;
using framework::Json;
using framework::toJson;

Json admissionJson(const char* extra = "") {
    return Json::parse(std::string(R"({"id": 1, "empi": "E1", "age": 41.9)") + extra + "}");
}

TEST(OdsRecords, GoldenJson) {
    const std::tuple<const char*, Json, const char*> cases[] = {
        {"order", toJson(fromJson<OdsPatientAdvice>(Json::parse(R"({"id": 2.7, "empi": "E", "type": 3})"))),
         R"({"id":2,"empi":"E","content":null,"type":3,"startTime":null,"endTime":null,"recordTime":null})"},
        {"diagnosis",
         toJson(fromJson<OdsPatientDiagnosis>(Json::parse(R"({"id": 1, "empi": "E", "age": 3, "datetime": 0})"))),
         R"({"id":1,"empi":"E","gender":null,"age":3,"visitType":null,"type":null,"code":null,"name":null,
             "dept":null,"serialNumber":null,"datetime":0})"},
        {"discharge", toJson(fromJson<OdsPatientDischarge>(Json::parse(R"({"id": 1, "empi": "E", "age": 3})"))),
         R"({"id":1,"empi":"E","age":3,"dept":null,"serialNumber":null,"process":null,"efficacy":null,
             "admiDiagnosis":null,"discDiagnosis":null,"admiStatus":null,"discStatus":null,"discOrders":null,
             "recordTime":null})"},
        {"admission without lists keeps them null",
         toJson(fromJson<OdsPatientAdmission>(admissionJson(R"(, "scoringTask": true, "expanded": true)"))),
         R"({"id":1,"empi":"E1","gender":null,"age":41,"dept":null,"stars":null,"presentTotal":null,
             "serialNumber":null,"scoringTask":true,"dialogTask":null,"diagnosis":null,"chiefComplaint":null,
             "hisPresent":null,"hisPast":null,"hisPersonal":null,"hisMarriage":null,"hisMenstrual":null,
             "hisFamily":null,"exaPhysical":null,"exaAuxiliary":null,"general":null,"cognitive":null,
             "emotional":null,"actOfWill":null,"recordTime":null,"diagnoses":null,"taskBoards":null})"},
        {"patient row", toJson(fromJson<AdsPatientInfo>(Json::parse(R"({"id": 1, "empi": "E", "score": 87, "stars": 4.0})"))),
         R"({"id":1,"empi":"E","gender":null,"age":null,"dept":null,"score":87.0,"stars":4,"visitCount":null,
             "diagnosis":null,"diagnosisCode":null,"diagnosisDetail":null,"recordCount":null,"admissionCount":null,
             "dischargeCount":null,"recordScore":null,"admissionScore":null,"dischargeScore":null,
             "inquiryCount":null,"automaticScore":null,"manualScore":null,"earliestTime":null,"recentTime":null,
             "createTime":null,"updateTime":null})"},
    };
    for (const auto& [name, written, golden] : cases) {
        EXPECT_EQ(written.dump(), Json::parse(golden).dump()) << name;
    }
    const Json outpatient = toJson(fromJson<OdsPatientRecord>(Json::parse(R"({"id": 1, "empi": "E", "age": 3})")));
    EXPECT_EQ(outpatient.size(), 22u);
    EXPECT_EQ(test::keysOf(outpatient).back(), "recordTime");
}

TEST(OdsRecords, AdmissionListsAndTaskBoards) {
    EXPECT_TRUE(OdsPatientAdmission().diagnoses && OdsPatientAdmission().diagnoses->isEmpty())
        << "built in code, the lists are empty";
    const auto read = fromJson<OdsPatientAdmission>(admissionJson(
        R"(, "diagnoses": [{"id": 5, "empi": "E1", "age": 41, "type": "入院诊断"}],
             "taskBoards": [{"id": 1, "groupId": 2, "name": "评分", "empi": "E1", "code": "c", "serialNumber": "s",
                             "tableId": 3, "tableType": 1, "type": 1, "status": 0, "sort": 1,
                             "createTime": 1, "updateTime": 2}])"));
    ASSERT_TRUE(read.diagnoses);
    EXPECT_EQ(read.diagnoses->at(0).id, 5);
    ASSERT_TRUE(read.taskBoards);
    EXPECT_FALSE(read.taskBoards->at(0).description);
    EXPECT_EQ(read.age, 41);
    const Json written = toJson(read);
    EXPECT_EQ(written.at("taskBoards").at(0).size(), 14u);
    EXPECT_EQ(written.at("diagnoses").at(0).at("type"), "入院诊断");
}

TEST(OdsRecords, WrongKindsFailTheRead) {
    const std::pair<std::function<void()>, QString> cases[] = {
        {[] { fromJson<OdsPatientAdmission>(Json::parse(R"({"id": "1", "empi": "E", "age": 1})")); }, "id"},
        {[] { fromJson<OdsPatientAdmission>(Json::parse(R"({"id": 1, "empi": "E", "age": "1"})")); }, "age"},
        {[] { fromJson<OdsPatientAdmission>(Json::parse(R"({"id": 1, "age": 1})")); }, "empi"},
        {[] { fromJson<OdsPatientAdmission>(admissionJson(R"(, "diagnoses": {})")); }, "diagnoses"},
        {[] { fromJson<OdsPatientAdmission>(admissionJson(R"(, "taskBoards": [1])")); }, "taskBoards[0]"},
        {[] { fromJson<TaskBoard>(Json::parse(R"({"id": 1, "groupId": 2, "name": "n", "code": "c",
                "serialNumber": "s", "tableId": 3, "tableType": 1, "type": 1, "status": 0, "sort": 1,
                "createTime": 1, "updateTime": 2})")); },
         "empi"},
        {[] { fromJson<AdsPatientInfo>(Json::parse(R"({"id": 1})")); }, "empi"},
        {[] {
             fromJson<AdsPatientDetail>(Json::parse(
                 R"({"info": {"id": 1, "empi": "E"}, "diagnoses": [], "records": [], "admissions": [], "discharges": []})"));
         },
         "advices"},
        {[] {
             fromJson<AdsPatientDetail>(Json::parse(
                 R"({"info": {"id": 1, "empi": "E"}, "diagnoses": [], "records": [], "admissions": [{"id": 1}],
                     "discharges": [], "advices": []})"));
         },
         "admissions[0]"},
    };
    for (const auto& [read, key] : cases) {
        EXPECT_TRUE(test::failedKey(read).startsWith(key)) << key.toStdString() << " got "
                                                            << test::failedKey(read).toStdString();
    }
    const auto detail = fromJson<AdsPatientDetail>(Json::parse(
        R"({"info": {"id": 1, "empi": "E"}, "diagnoses": [], "records": [], "admissions": [], "discharges": [], "advices": []})"));
    EXPECT_TRUE(detail.admissions.isEmpty() && detail.advices.isEmpty());
    EXPECT_EQ(test::keysOf(toJson(detail)),
              (std::vector<std::string>{"info", "diagnoses", "records", "admissions", "discharges", "advices"}));
}

TEST(OdsRecords, AdmissionMarkdownAndProps) {
    test::FixedTimeZone zone;
    OdsPatientAdmission admission;
    EXPECT_EQ(admission.formatText(), "");
    admission.recordTime = 1700000000000;
    EXPECT_EQ(admission.formatText(), "#### 记录时间：2023-11-15 06:13");
    admission.recordTime = 0;
    EXPECT_EQ(admission.formatText(), "#### 记录时间：/");
    admission.recordTime.reset();
    admission.dept = "精神科";
    admission.chiefComplaint = "";
    admission.actOfWill = "减退";
    EXPECT_EQ(admission.formatText(), "#### 科室：精神科\n#### 主诉：\n#### 意志行为：减退\n");
    admission.exaPhysical = "正常";
    const auto props = admission.props();
    ASSERT_EQ(props.size(), 3);
    EXPECT_EQ(props[0].prop, "chiefComplaint");
    EXPECT_EQ(props[0].content, "");
    EXPECT_EQ(props[1].prop, "behavioral");
    EXPECT_EQ(props[2].prop, "exaPhysical") << "the examinations come after the mental state";
    EXPECT_EQ(admission.recordTimeStr(), "/");

    OdsPatientDischarge discharge;
    discharge.process = "不显示";
    discharge.discStatus = "好转";
    discharge.recordTime = 1700000000000;
    EXPECT_EQ(discharge.formatText(), "#### 出院情况：好转\n#### 记录时间：2023-11-15 06:13\n");

    OdsPatientAdvice advice;
    advice.startTime = 1700000000000;
    EXPECT_EQ(advice.startTimeStr(), "2023-11-15 06:13");
    EXPECT_EQ(advice.endTimeStr(), "/");
}

TEST(OdsRecords, DiagnosisDateAndColour) {
    test::FixedTimeZone zone;
    using framework::DisplayColors;
    const std::pair<std::optional<QString>, QColor> colours[] = {
        {"出院诊断", DisplayColors::green()},
        {"主要入院诊断(西医)", DisplayColors::purple()},
        {"出院诊断/入院诊断", DisplayColors::purple()},
        {"门诊诊断", DisplayColors::grey()},
        {std::nullopt, DisplayColors::grey()},
    };
    for (const auto& [type, colour] : colours) {
        OdsPatientDiagnosis diagnosis;
        diagnosis.type = type;
        EXPECT_EQ(diagnosis.nameColor(), colour) << type.value_or("null").toStdString();
    }
    OdsPatientDiagnosis diagnosis;
    EXPECT_EQ(diagnosis.datetimeStr(), "");
    diagnosis.datetime = 0;
    EXPECT_EQ(diagnosis.datetimeStr(), "1970-01-01");
}

TEST(AdsPatientInfo, CardTimeShowsTheLatestVisit) {
    test::FixedTimeZone zone;
    auto row = fromJson<AdsPatientInfo>(
        Json::parse(R"({"id": 1, "empi": "E", "recentTime": 1700000000000, "earliestTime": 1600000000000})"));
    EXPECT_EQ(row.earliestTimeStr(), "2023-11-15 06:13");
    row.recentTime.reset();
    EXPECT_EQ(row.earliestTimeStr(), "1970-01-01 08:00");
    EXPECT_FALSE(row.score);
}

}  // namespace
}  // namespace qd::models
