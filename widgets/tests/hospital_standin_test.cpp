#include "framework/core/errors.h"
#include "framework/data/network/dio_exception.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_task_with_undone_cnt.h"
#include "models/api/session_api.h"
#include "models/api/user_api.h"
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
#include "models/research/user_quiz_data_details.h"
#include "widgets/api/ema_api.h"
#include "widgets/api/hospital_api.h"
#include "widgets/tests/standin_fixture.h"

#include <QDateTime>

namespace qd::widgets {
namespace {

using framework::Json;
using test::runTask;

constexpr qint64 kDayMs = 86'400'000;

class HospitalStandIn : public test::StandInClients {
public:
    HospitalStandIn() { signIn(kResearcher); }

    HospitalApi hospital{dio, framework::Clock::system()};
    EmaApi ema{dio};
};

TEST_F(HospitalStandIn, ServesEveryRecordKindOverTheYearWithTimeBounds) {
    const auto patients = runTask(hospital.queryOraPatientPage(1, 10, "", "", ""));
    ASSERT_EQ(patients.total(), 6);
    const QString id = patients.result->first().patIdNo;
    const QString index = patients.result->first().patientNo.value_or(QString());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 yearBack = now - 366 * kDayMs;
    // Each kind has a record ten months back and one a month back: the whole year finds both, the
    // last two months only the recent one.
    EXPECT_EQ(runTask(hospital.queryOraPatientDiagnosesSimple(id, index)).size(), 2);
    EXPECT_EQ(runTask(hospital.queryOraPatientOrdersSimple(id, index, yearBack, now)).size(), 2);
    EXPECT_EQ(runTask(hospital.queryOraOutPatientRecordsSimple(id, index, now - 60 * kDayMs, now)).size(), 1);
    EXPECT_EQ(runTask(hospital.queryOraPatientAdmissionsSimple(id, index, {}, now - 60 * kDayMs)).size(), 1);
    EXPECT_EQ(runTask(hospital.queryOraPatientDischargesSimple(id, index)).size(), 2);
    const auto processes = runTask(hospital.queryOraPatientProcessesSimple(id, index));
    ASSERT_EQ(processes.size(), 2);
    EXPECT_EQ(runTask(hospital.queryOraPatientProcess(processes[0].id)).recordContent, processes[0].recordContent);
    const auto admissions = runTask(hospital.queryOraPatientAdmissionsSimple(id, index));
    EXPECT_EQ(runTask(hospital.queryOraPatientAdmission(admissions[1].id)).id, admissions[1].id);
    const auto discharges = runTask(hospital.queryOraPatientDischargesSimple(id, index));
    EXPECT_EQ(runTask(hospital.queryOraPatientDischarge(discharges[0].id)).efficacy, QStringLiteral("好转"));
    EXPECT_EQ(runTask(hospital.queryOraPatientExamsSimple(id, index)).size(), 2);
    const auto tests = runTask(hospital.queryOraPatientTestsSimple(id, index));
    ASSERT_EQ(tests.size(), 2);
    EXPECT_TRUE(runTask(hospital.queryOraPatientTestDetail(*tests[0].testId)).contains(u"TSH"));
    const auto records = runTask(hospital.queryOraOutPatientRecordsSimple(id, index));
    EXPECT_EQ(runTask(hospital.queryOutPatientRecord(*records[0].serialNo)).serialNo, records[0].serialNo);
    EXPECT_EQ(runTask(hospital.queryOraPatientVisitsSimple(id, index)).size(), 2);
    EXPECT_EQ(runTask(hospital.queryOraPatientProfileSimple(id, index)).patIdNo, id);
    // The other patient's records are not this one's.
    EXPECT_TRUE(runTask(hospital.queryOraPatientTestsSimple(id, QStringLiteral("P999999"))).isEmpty());
}

TEST_F(HospitalStandIn, PagesFilterByDepartmentKeywordAndTime) {
    EXPECT_EQ(runTask(hospital.queryDeptListByType(1)).size(), 2);
    const auto clinics = runTask(hospital.queryDeptListByType(2));
    ASSERT_EQ(clinics.size(), 2);
    EXPECT_EQ(runTask(hospital.queryOraPatientPage(1, 10, "W1", "", "")).total(), 3);
    EXPECT_EQ(runTask(hospital.queryOraPatientPage(1, 10, "", "1", "")).total(), 4);
    EXPECT_EQ(runTask(hospital.queryOraPatientPage(1, 10, "", "", QStringLiteral("周"))).total(), 1);
    const auto secondPage = runTask(hospital.queryOraPatientPage(2, 4, "", "", ""));
    EXPECT_EQ(secondPage.result->size(), 2);
    // The six clinic visits fall in the last three weeks: the default range holds them all.
    EXPECT_EQ(runTask(hospital.queryOutPatientPage(1, 20, "", "")).total(), 6);
    EXPECT_EQ(runTask(hospital.queryOutPatientPage(1, 20, *clinics[0].code, "")).total(), 3);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(runTask(hospital.queryOutPatientPage(1, 20, "", "", now - 6 * kDayMs, now)).total(), 2);
}

TEST_F(HospitalStandIn, TheClinicalSwitchFindsOrCreatesOneRecord) {
    const auto page = runTask(hospital.queryOraPatientPage(1, 10, "", "", ""));
    const auto& first = page.result->at(0);
    const auto& third = page.result->at(2);
    EXPECT_EQ(runTask(hospital.switchCreateUserProfile(first.patIdNo, *first.patientNo)).id, 801);
    const qint64 made = runTask(hospital.switchCreateUserProfile(third.patIdNo, *third.patientNo)).id;
    EXPECT_GE(made, 900);
    EXPECT_EQ(runTask(hospital.switchCreateUserProfile(third.patIdNo, *third.patientNo)).id, made);
    EXPECT_EQ(runTask(hospital.queryOraPatientProfile(made)).patIdNo, third.patIdNo);
}

TEST_F(HospitalStandIn, DistributionsBecomeTheSubjectsTasks) {
    models::UserApi user{dio};
    // Subject 6001 (user 5001) of group 711.
    const auto before = runTask(user.queryUserTaskPageWithUndoneCnt(711, 1, 5001));
    const qsizetype count = before ? before->result.result->size() : 0;
    runTask(ema.distributeSubjectTask(6001, 22, 3, 711, -1, -1, 30 * 60000, "0W", 0, 1));
    runTask(ema.distributeUserSingleTask(6001, 22, 3, 711, 0, 5001));
    const auto after = runTask(user.queryUserTaskPageWithUndoneCnt(711, 1, 5001));
    ASSERT_TRUE(after);
    ASSERT_EQ(after->result.result->size(), count + 2);
    const auto& task = after->result.result->at(count);
    EXPECT_EQ(task.status, 1);
    EXPECT_GT(task.deadlineTime, task.createTime);
    // The group form reaches every subject of the group.
    runTask(ema.distributeUserGroupTask(22, 3, 711, -1, -1, 0, 0, 2));
    EXPECT_EQ(runTask(user.queryUserTaskPageWithUndoneCnt(711, 1, 5001))->result.result->size(), count + 3);
}

TEST_F(HospitalStandIn, RefusesWhatTheCallerMayNotDo) {
    // Another merchant's hospital data.
    backend->changeResearch([](Json& research) { research["hospital"]["merchant"] = "Elsewhere"; });
    EXPECT_TRUE(test::refusalOf(hospital.queryDeptListByType(1)).contains(u"无权查看该医院的数据"));
    // A distribution to a group outside the caller's projects (1002 is a member of 71, not 72).
    signIn(kTrial);
    EXPECT_TRUE(test::refusalOf(ema.distributeUserGroupTask(22, 3, 721, -1, -1, 0, 0, 1)).contains(u"无权向该课题组下发任务"));
    EXPECT_EQ(test::refusalOf(ema.distributeUserGroupTask(22, 3, 711, -1, -1, 0, 0, 1)), QStringLiteral("(accepted)"));
    // The state-changing GET that deletes a session, asked by someone who does not own it.
    models::SessionApi sessions{dio};
    EXPECT_FALSE(runTask(sessions.deleteSessionById(8001)));
    signIn(kResearcher);
    EXPECT_TRUE(runTask(sessions.querySessionById(8001)).has_value());
}

TEST_F(HospitalStandIn, TheAnswerSampleHasEveryAnsweredQuestionType) {
    models::UserApi user{dio};
    const auto details = runTask(user.queryUserQuizDataDetails(99001, 9900, 1));
    ASSERT_EQ(details.questionList.size(), 3);
    EXPECT_EQ(details.questionList[0].nodeType, 208);
    EXPECT_EQ(details.questionList[1].nodeType, 209);
    EXPECT_EQ(details.questionList[2].nodeType, 213);
    models::SessionApi sessions{dio};
    const auto first = runTask(sessions.querySessionPage(1001, -1, 1, 43));
    EXPECT_EQ(first.total(), 25);
}

}  // namespace
}  // namespace qd::widgets
