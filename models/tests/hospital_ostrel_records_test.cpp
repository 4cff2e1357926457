#include "framework/core/errors.h"
#include "framework/models/common/display_colors.h"
#include "models/clinical/depts_ostrel.h"
#include "models/hospital/ostrel/ora_dept.h"
#include "models/hospital/ostrel/ora_out_patient_record.h"
#include "models/hospital/ostrel/ora_patient_admission.h"
#include "models/hospital/ostrel/ora_patient_diagnosis.h"
#include "models/hospital/ostrel/ora_patient_discharge.h"
#include "models/hospital/ostrel/ora_patient_exam.h"
#include "models/hospital/ostrel/ora_patient_order.h"
#include "models/hospital/ostrel/ora_patient_process.h"
#include "models/hospital/ostrel/ora_patient_test.h"
#include "models/hospital/ostrel/ora_patient_visit.h"
#include "testing/fixed_time_zone.h"
#include "testing/record_test_support.h"

#include <QDate>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::fromJson;
using framework::Json;
using framework::JsonError;
using framework::toJson;

Json profileJson() {
    return Json::parse(R"({"patIdNo": "P1", "patientName": "王五"})");
}

// Golden cases: what a reply reads to, written back. Every key of the record appears, in order.
struct Golden {
    const char* name;
    std::function<Json(const Json&)> roundTrip;
    const char* input;
    const char* written;
};

template <class R>
std::function<Json(const Json&)> via() {
    return [](const Json& in) { return toJson(fromJson<R>(in)); };
}

TEST(OraRecords, GoldenJson) {
    const Golden cases[] = {
        {"profile: fractions cut, bmi kept, absent keys null", via<OraPatientProfile>(),
         R"({"patIdNo": "P1", "patientName": "王五", "height": 170.6, "bmi": 22.4, "bedNo": "12A"})",
         R"({"inhospNo":null,"patIdNo":"P1","patientName":"王五","patientNo":null,"visitNo":null,
             "sexName":null,"occupation":null,"birthDate":null,"height":170,"weight":null,"bmi":22.4,
             "isInhosp":null,"inhospDept":null,"deptCode":null,"inhospWard":null,"wardNo":null,
             "bedNo":"12A","doctorName":null,"doctorIndexNo":null,"primaryDoctorName":null,
             "primaryDoctorIndex":null,"fellowDoctorName":null,"fellowDoctorIndex":null,
             "careLevel":null,"firstVisitTime":null,"lastVisitTime":null,"diagnosis":null,
             "chiefComplaint":null,"inquiryCount":null,"recordCount":null})"},
        {"profile: integral bmi stays integral", via<OraPatientProfile>(),
         R"({"patIdNo": "P1", "patientName": "王五", "bmi": 22, "inquiryCount": 3.9})", nullptr},
        {"visit with nested profile", via<OraPatientVisit>(),
         R"({"visitType": 1, "serialNo": "S7", "profile": {"patIdNo": "P1", "patientName": "王五"}})",
         nullptr},
        {"department", via<OraDept>(), R"({"id": 4.2, "name": "精神一科"})",
         R"({"id":4,"name":"精神一科","code":null})"},
        {"outpatient record keeps a text id", via<OraOutPatientRecord>(), R"({"id": "OP-9"})", nullptr},
        {"diagnosis keeps a text id", via<OraPatientDiagnosis>(), R"({"id": "D-1", "serialNo": 12.0})",
         nullptr},
        {"examination without id writes -1", via<OraPatientExam>(), R"({"examName": "CT"})",
         R"({"id":-1,"patIdNo":null,"patientNo":null,"inhospNo":null,"outhospNo":null,"serialNo":null,
             "examName":"CT","examReport":null,"examTime":null,"recordDoctor":null,"see":null})"},
        {"test never writes its report", via<OraPatientTest>(), R"({"id": 3, "serialNo": 12.0})",
         R"({"id":3,"patIdNo":null,"patientNo":null,"inhospNo":null,"outhospNo":null,"serialNo":12,
             "testId":null,"testName":null,"testType":null,"testStatus":null,"colTime":null,
             "recTime":null,"repTime":null,"recordDoctor":null})"},
        {"order", via<OraPatientOrder>(), R"({"id": 1, "orderType": "3"})", nullptr},
        {"admission", via<OraPatientAdmission>(), R"({"id": 1.5, "serialNo": 2})", nullptr},
        {"discharge", via<OraPatientDischarge>(), R"({"id": 1, "outshopStatus": "好转"})", nullptr},
        {"progress note", via<OraPatientProcess>(), R"({"id": 1, "recordContent": "平稳"})", nullptr},
    };
    const std::pair<const char*, std::size_t> sizes[] = {
        {"profile", 30}, {"visit", 19}, {"department", 3}, {"outpatient", 24}, {"diagnosis", 14},
        {"examination", 11}, {"test", 14}, {"order", 14}, {"admission", 20}, {"discharge", 19},
        {"progress", 26},
    };
    for (const Golden& c : cases) {
        const Json input = Json::parse(c.input);
        const Json written = c.roundTrip(input);
        if (c.written) {
            EXPECT_EQ(written.dump(), Json::parse(c.written).dump()) << c.name;
        }
        for (const auto& [key, value] : input.items()) {
            if (value.is_number_float() && value.get<double>() != double(qint64(value.get<double>())) &&
                key != "bmi") {
                EXPECT_EQ(written.at(key), qint64(value.get<double>())) << c.name << " " << key;
            } else if (value.is_object()) {
                EXPECT_EQ(written.at(key).at("patIdNo"), value.at("patIdNo")) << c.name;
            } else if (key != "serialNo" || !value.is_number_float()) {
                EXPECT_EQ(written.at(key).dump(), value.dump()) << c.name << " " << key;
            }
        }
        for (const auto& [prefix, size] : sizes) {
            if (std::string(c.name).starts_with(prefix)) {
                EXPECT_EQ(written.size(), size) << c.name;
            }
        }
        EXPECT_EQ(c.roundTrip(written), written) << c.name << ": reads back the same";
    }
}

TEST(OraRecords, WrongKindsAndMissingRequiredKeysFailTheRead) {
    const std::pair<std::function<void()>, QString> cases[] = {
        {[] { fromJson<OraPatientProfile>(Json::parse(R"({"patientName": "王五"})")); }, "patIdNo"},
        {[] { fromJson<OraPatientProfile>(Json::parse(R"({"patIdNo": null, "patientName": "王五"})")); },
         "patIdNo"},
        {[] {
             Json j = profileJson();
             j["bmi"] = "22";
             fromJson<OraPatientProfile>(j);
         },
         "bmi"},
        {[] { fromJson<OraPatientVisit>(Json::parse(R"({"profile": {"patientName": "王五"}})")); },
         "profile.patIdNo"},
        {[] { fromJson<OraPatientVisit>(Json::parse(R"({"profile": "P1"})")); }, "profile"},
        {[] { fromJson<OraPatientTest>(Json::parse(R"({"serialNo": "12"})")); }, "serialNo"},
        {[] { fromJson<OraPatientOrder>(Json::parse(R"({"orderType": 3})")); }, "orderType"},
        {[] { fromJson<OraPatientAdmission>(Json::parse(R"({"diagnosis": "x"})")); }, "id"},
        {[] { fromJson<OraPatientDischarge>(Json::parse(R"({"id": null})")); }, "id"},
        {[] { fromJson<OraPatientProcess>(Json::parse(R"({"id": "7"})")); }, "id"},
        {[] { fromJson<OraOutPatientRecord>(Json::parse(R"({"serialNo": 7})")); }, "serialNo"},
    };
    for (const auto& [read, key] : cases) {
        EXPECT_EQ(test::failedKey(read), key);
    }
    EXPECT_FALSE(fromJson<OraPatientVisit>(Json::parse(R"({"profile": null})")).profile);
}

TEST(OraRecords, ProfileAgeBedAndVisitTime) {
    auto profile = fromJson<OraPatientProfile>(profileJson());
    EXPECT_EQ(profile.age(), 0);
    EXPECT_FALSE(profile.ageValid());
    profile.birthDate = "";
    EXPECT_EQ(profile.age(), 0);
    const QDate today = QDate::currentDate();
    profile.birthDate = today.toString(Qt::ISODate);
    EXPECT_EQ(profile.age(), 0);
    EXPECT_FALSE(profile.ageValid());
    profile.birthDate = today.addYears(-30).toString(Qt::ISODate) + QStringLiteral("T00:00:00");
    EXPECT_EQ(profile.age(), 30) << "on the birthday the age is the full difference";
    profile.birthDate = today.addYears(-30).addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(profile.age(), 29);
    EXPECT_TRUE(profile.ageValid());
    profile.birthDate = "not a date";
    EXPECT_THROW(profile.age(), framework::Error);

    const std::pair<std::optional<QString>, bool> beds[] = {
        {"12A", true}, {"A1234", false}, {"10001", true}, {"", false}, {std::nullopt, false},
    };
    for (const auto& [bed, valid] : beds) {
        profile.bedNo = bed;
        EXPECT_EQ(profile.bedNoValid(), valid) << bed.value_or("null").toStdString();
    }

    test::FixedTimeZone zone;
    EXPECT_EQ(profile.visitTime(), "");
    profile.firstVisitTime = "2023-01-02 08:00:00";
    EXPECT_EQ(profile.visitTime(), "2023-01-02");
    profile.lastVisitTime = "2024-06-30 14:05:00";
    EXPECT_EQ(profile.visitTime(), "2024-06-30");
}

TEST(OraRecords, KindsAndTimes) {
    const auto visit = fromJson<OraPatientVisit>(Json::parse(R"({"inhospTime": null})"));
    EXPECT_EQ(visit.type(), "visit");
    EXPECT_EQ(visit.time(), "");
    const auto test = fromJson<OraPatientTest>(Json::parse(R"({"repTime": null, "colTime": "2024"})"));
    EXPECT_EQ(test.time(), "");
    EXPECT_EQ(test.testDetail, "");
    EXPECT_LT(test.time(), QStringLiteral("2024-01-01")) << "undated entries sort last, newest first";
    const auto exam = fromJson<OraPatientExam>(Json::parse(R"({"examTime": "2024-05-01"})"));
    EXPECT_EQ(exam.type(), "exam");
    EXPECT_EQ(exam.time(), "2024-05-01");
    EXPECT_EQ(OraPatientDiagnosis::type(), "diagnosis");
    EXPECT_EQ(OraPatientOrder::type(), "order");
    EXPECT_EQ(OraOutPatientRecord::type(), "outRecord");
    EXPECT_EQ(OraPatientProcess::type(), "process");
    EXPECT_EQ(fromJson<OraPatientProcess>(Json::parse(R"({"id": 1, "content": "x"})")).content, "");
}

TEST(OraRecords, OrderLabelsAndColours) {
    using framework::DisplayColors;
    const std::tuple<std::optional<QString>, QString, QColor> cases[] = {
        {"1", "药品", DisplayColors::blue()},   {"2", "治疗", DisplayColors::green()},
        {"3", "护理", DisplayColors::indigo()}, {"4", "检查", DisplayColors::orange()},
        {"5", "超声", DisplayColors::purple()}, {"6", "6", DisplayColors::black()},
        {std::nullopt, "其他", DisplayColors::black()},
    };
    for (const auto& [code, name, colour] : cases) {
        OraPatientOrder order;
        order.orderType = code;
        EXPECT_EQ(order.typeName(), name);
        EXPECT_EQ(order.typeColor(), colour) << name.toStdString();
    }
}

TEST(OraDocuments, AdmissionMarkdown) {
    test::FixedTimeZone zone;
    auto admission = fromJson<OraPatientAdmission>(
        Json::parse(R"({"id": 1, "chiefComplaint": "失眠两周", "recordTime": "2024-05-01 08:30:00"})"));
    EXPECT_EQ(admission.formatText(), "#### 主诉：\n失眠两周\n#### 记录时间：\n2024-05-01 08:30");
    admission.hisPast = "";
    admission.recordTime.reset();
    EXPECT_EQ(admission.formatText(), "#### 主诉：\n失眠两周\n#### 既往史：\n\n");
    EXPECT_EQ(fromJson<OraPatientAdmission>(Json::parse(R"({"id": 1})")).formatText(), "");
    admission.recordTime = "yesterday";
    EXPECT_THROW(admission.formatText(), framework::Error);
}

TEST(OraDocuments, DischargeProgressAndOutpatientMarkdown) {
    test::FixedTimeZone zone;
    const auto discharge = fromJson<OraPatientDischarge>(Json::parse(
        R"({"id": 1, "process": "不显示", "efficacy": "不显示", "outshopStatus": "好转", "outHospOrders": "随访",
            "recordTime": "2024-05-03T09:00:00"})"));
    EXPECT_EQ(discharge.formatText(), "#### 出院情况：\n好转\n#### 出院医嘱：\n随访\n#### 记录时间：\n2024-05-03 09:00\n");

    const auto note = fromJson<OraPatientProcess>(Json::parse(
        R"({"id": 2, "bedNo": "3", "recordContent": "平稳", "treatPlan": "继续", "chiefComplaint": "",
            "preDiagnosis": "抑郁", "recordTime": "2024-05-02 10:15:00"})"));
    EXPECT_EQ(note.formatContent(),
              "#### 主诉：\n\n#### 初步诊断：\n抑郁\n#### 病程记录：\n平稳\n#### 治疗计划：\n继续\n"
              "#### 记录时间：\n2024-05-02 10:15\n");
    EXPECT_EQ(note.title(), "抑郁");
    EXPECT_EQ(fromJson<OraPatientProcess>(Json::parse(R"({"id": 2, "chiefComplaint": ""})")).title(), "病程记录");

    const auto outpatient = fromJson<OraOutPatientRecord>(Json::parse(
        R"({"id": "OP", "hisInfectious": "无", "hisFamily": "无", "orders": "复诊", "recordTime": "2024-05-01T08:30:00"})"));
    EXPECT_EQ(outpatient.formatText(),
              "#### 传染病史：\n无\n#### 家族史：\n无\n#### 医嘱：\n复诊\n#### 记录时间：\n2024-05-01T08:30:00");
}

TEST(OraDocuments, CopyFromTakesTheDocumentTextsOnly) {
    auto entry = fromJson<OraPatientAdmission>(
        Json::parse(R"({"id": 1, "serialNo": 4, "recordTime": "2024-05-01 08:30:00", "diagnosis": "旧"})"));
    const auto full = fromJson<OraPatientAdmission>(
        Json::parse(R"({"id": 2, "serialNo": 9, "recordTime": "2023-01-01 00:00:00", "hisPast": "无"})"));
    entry.copyFrom(full);
    EXPECT_EQ(entry.id, 1);
    EXPECT_EQ(entry.serialNo, 4);
    EXPECT_EQ(entry.recordTime, "2024-05-01 08:30:00");
    EXPECT_EQ(entry.hisPast, "无");
    EXPECT_FALSE(entry.diagnosis) << "null is copied as null";

    auto outEntry = fromJson<OraOutPatientRecord>(Json::parse(R"({"id": 1, "serialNo": "1", "recordDoctor": "A"})"));
    outEntry.copyFrom(fromJson<OraOutPatientRecord>(Json::parse(R"({"id": 2, "serialNo": "2", "recordDoctor": "B"})")));
    EXPECT_EQ(outEntry.serialNo, "2");
    EXPECT_EQ(outEntry.recordDoctor, "B");
    EXPECT_EQ(outEntry.id, 1);

    auto dischargeEntry = fromJson<OraPatientDischarge>(Json::parse(R"({"id": 1, "serialNo": 1, "recordDoctor": "A"})"));
    dischargeEntry.copyFrom(fromJson<OraPatientDischarge>(
        Json::parse(R"({"id": 2, "serialNo": 2, "recordDoctor": "B", "process": "经过"})")));
    EXPECT_EQ(dischargeEntry.serialNo, 1);
    EXPECT_EQ(dischargeEntry.recordDoctor, "A");
    EXPECT_EQ(dischargeEntry.process, "经过");
}

TEST(WardTable, HoldsTheHospitalCodesInOrder) {
    const auto& wards = ostrelInDeptJson();
    ASSERT_EQ(wards.size(), 22);
    const std::tuple<int, QString, int> checks[] = {
        {0, "全部病区", -1}, {1, "临时账号", 0}, {2, "精神一科", 2}, {3, "精神二科", 1},
        {12, "儿少心理科", 18}, {15, "VIP病区", 19}, {21, "开放病区三", 37},
    };
    for (const auto& [index, name, code] : checks) {
        EXPECT_EQ(wards[index].value("dept").toString(), name);
        EXPECT_EQ(wards[index].value("deptCode").toInt(), code) << name.toStdString();
    }
    EXPECT_EQ(&ostrelInDeptJson(), &wards) << "built once";
}

}  // namespace
}  // namespace qd::models
