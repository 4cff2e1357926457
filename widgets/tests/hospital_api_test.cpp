#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"
#include "framework/models/paging/page_result.h"
#include "models/clinical/user_profile.h"
#include "models/hospital/ostrel/ora_dept.h"
#include "models/hospital/ostrel/ora_out_patient_record.h"
#include "models/hospital/ostrel/ora_patient_admission.h"
#include "models/hospital/ostrel/ora_patient_diagnosis.h"
#include "models/hospital/ostrel/ora_patient_discharge.h"
#include "models/hospital/ostrel/ora_patient_exam.h"
#include "models/hospital/ostrel/ora_patient_order.h"
#include "models/hospital/ostrel/ora_patient_process.h"
#include "models/hospital/ostrel/ora_patient_profile.h"
#include "models/hospital/ostrel/ora_patient_test.h"
#include "models/hospital/ostrel/ora_patient_visit.h"
#include "testing/config_snapshot.h"
#include "testing/fake_clock.h"
#include "testing/fixed_time_zone.h"
#include "testing/http_request.h"
#include "testing/rest_client_fakes.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "widgets/api/ema_api.h"
#include "widgets/api/hospital_api.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <functional>

namespace qd::widgets {
namespace {

using framework::Json;
using test::HttpRequest;
using test::RestReply;
using test::runTask;

const Json kPage = {{"page", {{"size", 10}, {"total", 1}, {"current", 1}}}, {"result", Json::array()}};

class HospitalClients : public ::testing::Test {
public:
    HospitalClients() {
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::isInternal = true;
    }

    HttpRequest lastRequest() const { return gateway.requests().value(gateway.requests().size() - 1); }

    test::FixedTimeZone zone{"Asia/Shanghai"};
    test::ConfigSnapshot config;
    test::RestGateway gateway;
    test::FakeClock clock;
    std::shared_ptr<test::RecordingAppLog> appLog = std::make_shared<test::RecordingAppLog>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::HttpClient::create(std::make_shared<test::FixedToken>(), appLog));
    HospitalApi hospital{dio, clock};
    EmaApi ema{dio};
};

// --- Method, path and body bytes -----------------------------------------------------------

struct WireCase {
    const char* name;
    const char* method;
    const char* target;  // behind the base path, as sent (percent-encoding kept)
    Json replyData;
    std::function<void(HospitalClients&)> call;
    Json body;  // null: no body
};

void PrintTo(const WireCase& c, std::ostream* out) {
    *out << c.name;
}

class HospitalWire : public HospitalClients, public ::testing::WithParamInterface<WireCase> {};

TEST_P(HospitalWire, SendsTheMethodPathAndBodyBytes) {
    const WireCase& c = GetParam();
    gateway.on(QStringLiteral("/workbench/*"), RestReply::envelope(200, c.replyData));
    c.call(*this);
    ASSERT_EQ(gateway.requests().size(), 1);
    const HttpRequest request = lastRequest();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.target.toStdString(), std::string("/api/v1") + c.target);
    if (c.body.is_null()) {
        EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
    } else {
        EXPECT_EQ(request.body.toStdString(), c.body.dump());
    }
}

Json patientBody(const Json& start, const Json& end) {
    return Json{{"patIdNo", "ID-1"}, {"patIndex", "IX-1"}, {"startTime", start}, {"endTime", end}};
}

template <auto Method, class T>
WireCase patientList(const char* name, const char* path, bool withTimes) {
    return WireCase{name, "POST", path, Json::array({framework::toJson(T{})}),
                    [withTimes](HospitalClients& t) {
                        const auto list = withTimes ? runTask((t.hospital.*Method)("ID-1", "IX-1", 100, 200))
                                                    : runTask((t.hospital.*Method)("ID-1", "IX-1", {}, {}));
                        EXPECT_EQ(list.size(), 1);
                    },
                    withTimes ? patientBody(100, 200) : patientBody(nullptr, nullptr)};
}

INSTANTIATE_TEST_SUITE_P(
    PatientLists, HospitalWire,
    ::testing::Values(
        patientList<&HospitalApi::queryOraPatientVisitsSimple, models::OraPatientVisit>("Visits", "/workbench/queryOraPatientVisitsSimple", true),
        patientList<&HospitalApi::queryOraPatientDiagnosesSimple, models::OraPatientDiagnosis>("DiagnosesWithoutTimes",
                                                                  "/workbench/queryOraPatientDiagnosesSimple", false),
        patientList<&HospitalApi::queryOraPatientOrdersSimple, models::OraPatientOrder>("Orders", "/workbench/queryOraPatientOrdersSimple", true),
        patientList<&HospitalApi::queryOraOutPatientRecordsSimple, models::OraOutPatientRecord>("OutPatientRecords",
                                                                   "/workbench/queryOraOutPatientRecordsSimple", true),
        patientList<&HospitalApi::queryOraPatientAdmissionsSimple, models::OraPatientAdmission>("Admissions",
                                                                   "/workbench/queryOraPatientAdmissionsSimple", false),
        patientList<&HospitalApi::queryOraPatientDischargesSimple, models::OraPatientDischarge>("Discharges",
                                                                   "/workbench/queryOraPatientDischargesSimple", true),
        patientList<&HospitalApi::queryOraPatientProcessesSimple, models::OraPatientProcess>("Processes",
                                                                  "/workbench/queryOraPatientProcessesSimple", true),
        patientList<&HospitalApi::queryOraPatientExamsSimple, models::OraPatientExam>("Exams", "/workbench/queryOraPatientExamsSimple", false),
        patientList<&HospitalApi::queryOraPatientTestsSimple, models::OraPatientTest>("Tests", "/workbench/queryOraPatientTestsSimple", true)),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SingleRecords, HospitalWire,
    ::testing::Values(
        WireCase{"TestDetail", "GET", "/workbench/queryOraPatientTestDetail/T-7", Json("<p>detail</p>"),
                 [](HospitalClients& t) { EXPECT_EQ(runTask(t.hospital.queryOraPatientTestDetail("T-7")), "<p>detail</p>"); },
                 Json()},
        WireCase{"TestDetailSlashIsOneSegment", "GET", "/workbench/queryOraPatientTestDetail/a%2Fb", Json(""),
                 [](HospitalClients& t) { runTask(t.hospital.queryOraPatientTestDetail("a/b")); }, Json()},
        WireCase{"Process", "GET", "/workbench/queryOraPatientProcess/5", framework::toJson(models::OraPatientProcess{}),
                 [](HospitalClients& t) { runTask(t.hospital.queryOraPatientProcess(5)); }, Json()},
        WireCase{"Discharge", "GET", "/workbench/queryOraPatientDischarge/6", framework::toJson(models::OraPatientDischarge{}),
                 [](HospitalClients& t) { runTask(t.hospital.queryOraPatientDischarge(6)); }, Json()},
        WireCase{"Admission", "GET", "/workbench/queryOraPatientAdmission/7", framework::toJson(models::OraPatientAdmission{}),
                 [](HospitalClients& t) { runTask(t.hospital.queryOraPatientAdmission(7)); }, Json()},
        WireCase{"OutPatientRecordTextId", "GET", "/workbench/queryOutPatientRecord/R%3F9%2F1", framework::toJson(models::OraOutPatientRecord{}),
                 [](HospitalClients& t) { runTask(t.hospital.queryOutPatientRecord("R?9/1")); }, Json()},
        WireCase{"Profile", "GET", "/workbench/queryOraPatientProfile/8", framework::toJson(models::OraPatientProfile{}),
                 [](HospitalClients& t) { runTask(t.hospital.queryOraPatientProfile(8)); }, Json()},
        WireCase{"Wards", "GET", "/workbench/queryDeptListByType/1",
                 Json::array({Json{{"id", 1}, {"name", "心内一病区"}, {"code", "W1"}}}),
                 [](HospitalClients& t) {
                     const auto depts = runTask(t.hospital.queryDeptListByType(1));
                     ASSERT_EQ(depts.size(), 1);
                     EXPECT_EQ(depts[0].code, "W1");
                 },
                 Json()},
        WireCase{"ProfileSimpleWithoutTimes", "POST", "/workbench/queryOraPatientProfileSimple", framework::toJson(models::OraPatientProfile{}),
                 [](HospitalClients& t) { runTask(t.hospital.queryOraPatientProfileSimple("ID-1", "IX-1")); },
                 Json{{"patIdNo", "ID-1"}, {"patIndex", "IX-1"}, {"visitNo", ""}, {"startTime", nullptr},
                      {"endTime", nullptr}}},
        WireCase{"SwitchCreateUserClinical", "POST", "/workbench/switchCreateUserClinical",
                 framework::toJson(models::UserProfile{}),
                 [](HospitalClients& t) { runTask(t.hospital.switchCreateUserProfile("ID-1", "IX-1")); },
                 Json{{"patIdNo", "ID-1"}, {"patIndex", "IX-1"}, {"visitNo", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Pages, HospitalWire,
    ::testing::Values(
        WireCase{"InpatientsWithKeyword", "POST", "/workbench/queryOraPatientPage", kPage,
                 [](HospitalClients& t) { runTask(t.hospital.queryOraPatientPage(2, 20, "W1", "1", "张")); },
                 Json{{"current", 2}, {"size", 20}, {"deptCode", "W1"}, {"isInhosp", "1"},
                      {"isSelectDiagnosis", true}, {"isSelectAiData", false}, {"keyword", "张"}}},
        WireCase{"InpatientsWithoutKeyword", "POST", "/workbench/queryOraPatientPage", kPage,
                 [](HospitalClients& t) { runTask(t.hospital.queryOraPatientPage(1, 10, "", "", "")); },
                 Json{{"current", 1}, {"size", 10}, {"deptCode", ""}, {"isInhosp", ""},
                      {"isSelectDiagnosis", true}, {"isSelectAiData", false}}},
        WireCase{"OutpatientsEmptyDeptCodeKept", "POST", "/workbench/queryOutPatientPage", kPage,
                 [](HospitalClients& t) { runTask(t.hospital.queryOutPatientPage(1, 10, "", "", 100, 200)); },
                 Json{{"current", 1}, {"size", 10}, {"visitType", 2}, {"deptCode", ""}, {"startTime", 100},
                      {"endTime", 200}}},
        WireCase{"OutpatientsWithKeyword", "POST", "/workbench/queryOutPatientPage", kPage,
                 [](HospitalClients& t) { runTask(t.hospital.queryOutPatientPage(3, 10, "C2", "李", 100, 200)); },
                 Json{{"current", 3}, {"size", 10}, {"visitType", 2}, {"deptCode", "C2"}, {"keyword", "李"},
                      {"startTime", 100}, {"endTime", 200}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Distribution, HospitalWire,
    ::testing::Values(
        WireCase{"SubjectTask", "POST", "/workbench/distributeSubjectTask", Json("ok"),
                 [](HospitalClients& t) {
                     EXPECT_EQ(runTask(t.ema.distributeSubjectTask(11, 22, 3, 44, 55, 66, 30 * 60000, "0W", 1, 2)),
                               "ok");
                 },
                 Json{{"subjectId", 11}, {"groupId", 44}, {"jsonId", 22}, {"flowType", 3}, {"parentId", 55},
                      {"nodeId", 66}, {"taskExecuteType", 2}, {"aliveTime", 1800000}, {"pushWithMsg", 1},
                      {"phase", "0W"}}},
        WireCase{"GroupTask", "POST", "/workbench/distributeUserGroupTask", Json("ok"),
                 [](HospitalClients& t) { runTask(t.ema.distributeUserGroupTask(22, 3, 44, 55, 66, 0, 0, 1)); },
                 Json{{"groupId", 44}, {"jsonId", 22}, {"flowType", 3}, {"parentId", 55}, {"nodeId", 66},
                      {"taskExecuteType", 1}, {"aliveTime", 0}, {"pushWithMsg", 0}, {"productLine", 1},
                      {"taskCanRepeat", 1}}},
        WireCase{"SingleTask", "POST", "/workbench/distributeSingleTask", Json("ok"),
                 [](HospitalClients& t) { runTask(t.ema.distributeUserSingleTask(9, 22, 3, 44, 1, 2001)); },
                 Json{{"userId", 2001}, {"twinId", 9}, {"groupId", 44}, {"jsonId", 22}, {"flowType", 3},
                      {"parentId", -1}, {"nodeId", -1}, {"taskExecuteType", 1}, {"aliveTime", 0},
                      {"pushWithMsg", 1}, {"productLine", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The outpatient page's default range --------------------------------------------------

qint64 shanghai(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone(8 * 3600)).toMSecsSinceEpoch();
}

struct RangeCase {
    const char* name;
    qint64 now;
    std::optional<qint64> start;
    std::optional<qint64> end;
    qint64 sentStart;
    qint64 sentEnd;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

class OutPatientRange : public HospitalClients, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OutPatientRange, SendsTheRangeInLocalTime) {
    const RangeCase& c = GetParam();
    clock.setNowMs(c.now);
    gateway.on(QStringLiteral("/workbench/queryOutPatientPage"), RestReply::envelope(200, kPage));
    runTask(hospital.queryOutPatientPage(1, 10, "", "", c.start, c.end));
    const Json body = Json::parse(lastRequest().body.toStdString());
    EXPECT_EQ(body["startTime"], c.sentStart);
    EXPECT_EQ(body["endTime"], c.sentEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutPatientRange,
    ::testing::Values(
        // 29 February a year back rolls to 1 March.
        RangeCase{"LeapDay", shanghai(2024, 2, 29, 10, 30), {}, {}, shanghai(2023, 3, 1),
                  shanghai(2024, 3, 1, 23, 59, 59)},
        // Tomorrow of 31 December is 1 January of the next year.
        RangeCase{"NewYearsEve", shanghai(2024, 12, 31, 23, 59, 58), {}, {}, shanghai(2023, 12, 31),
                  shanghai(2025, 1, 1, 23, 59, 59)},
        // Just after local midnight the UTC date is still the day before.
        RangeCase{"AfterLocalMidnight", shanghai(2024, 6, 1, 0, 30), {}, {}, shanghai(2023, 6, 1),
                  shanghai(2024, 6, 2, 23, 59, 59)},
        RangeCase{"EndOnlyIsIgnored", shanghai(2024, 6, 1, 12), {}, 5, shanghai(2023, 6, 1),
                  shanghai(2024, 6, 2, 23, 59, 59)},
        RangeCase{"StartOnlyEndsNow", shanghai(2024, 6, 1, 12) + 123, 1000, {}, 1000, shanghai(2024, 6, 1, 12) + 123},
        RangeCase{"BothUnchanged", shanghai(2024, 6, 1, 12), 1000, 2000, 1000, 2000}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Short-cuts and failures ----------------------------------------------------------------

TEST_F(HospitalClients, TestDetailOfNoIdSendsNothing) {
    for (const QString id : {QString(), QStringLiteral("-1")}) {
        EXPECT_EQ(runTask(hospital.queryOraPatientTestDetail(id)), QString());
    }
    EXPECT_TRUE(gateway.requests().isEmpty());
    EXPECT_TRUE(appLog->lines.isEmpty());
}

TEST_F(HospitalClients, NullDataIsRecordedAndRethrown) {
    gateway.on(QStringLiteral("/workbench/queryOraPatientVisitsSimple"), RestReply::envelope(200, Json(nullptr)));
    EXPECT_ANY_THROW(runTask(hospital.queryOraPatientVisitsSimple("ID-1", "IX-1")));
    EXPECT_FALSE(appLog->lines.isEmpty());
}

TEST_F(HospitalClients, AWrongShapeFailsWithoutLoggingTheRecord) {
    // A list holding a record and a bare text: the whole list fails, and neither the record's
    // patient name nor the stray text reaches the in-application log.
    const Json data = Json::array({Json{{"patientName", "王某某"}}, "王某某的诊断"});
    gateway.on(QStringLiteral("/workbench/queryOraPatientDiagnosesSimple"), RestReply::envelope(200, data));
    EXPECT_ANY_THROW(runTask(hospital.queryOraPatientDiagnosesSimple("ID-1", "IX-1")));
    gateway.on(QStringLiteral("/workbench/queryOraPatientTestDetail/T1"), RestReply::envelope(200, Json{{"x", "王某某"}}));
    EXPECT_ANY_THROW(runTask(hospital.queryOraPatientTestDetail("T1")));
    ASSERT_FALSE(appLog->lines.isEmpty());
    for (const QString& line : appLog->lines) {
        EXPECT_FALSE(line.contains(u"王某某")) << line.toStdString();
    }
}

TEST_F(HospitalClients, ADotSegmentIsRefusedBeforeSending) {
    EXPECT_ANY_THROW(runTask(hospital.queryOutPatientRecord("..")));
    EXPECT_TRUE(gateway.requests().isEmpty());
}

TEST_F(HospitalClients, ADistributionReplyThatIsNoTextFails) {
    gateway.on(QStringLiteral("/workbench/distributeSingleTask"), RestReply::envelope(200, Json{{"id", 1}}));
    EXPECT_ANY_THROW(runTask(ema.distributeUserSingleTask(9, 22, 3, 44, 0, 2001)));
    EXPECT_FALSE(appLog->lines.isEmpty());
}

}  // namespace
}  // namespace qd::widgets
