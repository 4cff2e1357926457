#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/token_source.h"
#include "framework/models/account/user_info.h"
#include "framework/models/app/aliyun_oss_credentials.h"
#include "framework/models/navigation/chat_config.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/app/file_upload_resp.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_project.h"
#include "framework/models/user_data/user_task.h"
#include "framework/models/user_data/user_task_status.h"
#include "framework/models/user_data/user_task_with_undone_cnt.h"
#include "framework/storage/atomic_file.h"
#include "models/api/device_api.h"
#include "models/api/download_api.h"
#include "models/api/export_api.h"
#include "models/api/item_config_api.h"
#include "models/api/library_api.h"
#include "models/api/mirror_api.h"
#include "models/api/profile_api.h"
#include "models/api/subject_api.h"
#include "models/api/task_api.h"
#include "models/api/user_api.h"
#include "models/devices/device_history.h"
#include "models/devices/device_info.h"
#include "models/devices/device_merge_data.h"
#include "models/devices/device_merge_detail_data.h"
#include "models/engine/info/nav_flow_info.h"
#include "models/export/export_metadata.h"
#include "models/export/export_requests.h"
#include "models/export/subject_download.h"
#include "models/hospital/ostrel/ora_patient_profile.h"
#include "models/item/comment_detail_item.h"
#include "models/item/item_records.h"
#include "models/item/merchant_config_data.h"
#include "models/clinical/user_profile.h"
#include "models/media/resource_info.h"
#include "models/research/research_group.h"
#include "models/research/subject_collect.h"
#include "models/research/user_detail_merge.h"
#include "models/research/user_quiz_data_details.h"
#include "models/research/user_report.h"
#include "models/research/user_subject.h"
#include "models/research/user_task_merge_data.h"
#include "models/task/task_timer.h"
#include "testing/fake_clock.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::test {
namespace {

using framework::Json;

// The stand-in's sample records read through the application's clients, as the screens read them.
class StandInCatalogue : public ::testing::Test {
protected:
    StandInCatalogue() : savedRest_(framework::Endpoints::baseUrl), savedUpload_(framework::Endpoints::uploadUrl) {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        dataFile = dir.filePath(QStringLiteral("stand-in.json"));
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Endpoints::uploadUrl = gateway.baseUrl();
        backend = std::make_unique<StandInBackend>(settings, dataFile);
        backend->install(gateway);
    }
    ~StandInCatalogue() override {
        framework::Endpoints::baseUrl = savedRest_;
        framework::Endpoints::uploadUrl = savedUpload_;
    }

    // The sample researcher by default; "13800000002" is the trial account, a member of project 71 only.
    void signIn(const char* phone = "13800000001") {
        framework::AuthApiSettings apiSettings;
        apiSettings.refreshSignSalt = settings.refreshSignSalt;
        framework::AuthApi auth(dio, apiSettings);
        tokens->token =
            runTask(auth.loginByPwd(QString::fromLatin1(phone), settings.samplePassword, 100, true, {}, {})).token;
    }

    QTemporaryDir dir;
    QString dataFile;
    FakeClock clock;
    StandInSettings settings;
    RestGateway gateway;
    std::unique_ptr<StandInBackend> backend;
    std::shared_ptr<HeldToken> tokens = std::make_shared<HeldToken>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<DiscardedLog>()));
    models::ItemConfigApi item{dio};
    models::LibraryApi library{dio};
    models::MirrorApi mirror{dio};
    models::DeviceApi device{dio};
    models::ExportApi exporter{dio};
    models::DownloadApi download{dio};
    models::UserApi user{dio};
    models::SubjectApi subject{dio};
    models::TaskApi task{dio};
    models::ProfileApi profile{dio};

private:
    QString savedRest_;
    QString savedUpload_;
};

TEST_F(StandInCatalogue, EverySampleListDecodesThroughTheClients) {
    const auto startUp = runTask(item.queryAllMerchantConfig(101));
    EXPECT_EQ(startUp.inpatientDept.size(), 2) << "the start-up reads departments without a session";
    signIn();

    const models::MerchantConfigData merchant = runTask(item.queryMerchantConfig());
    EXPECT_EQ(merchant.inpatientDept.first().text, "心内科");
    EXPECT_EQ(merchant.outpatientDept.size(), 1);
    EXPECT_EQ(runTask(item.queryNavJsonInfo(1)).id, "nav-1");
    EXPECT_EQ(runTask(item.queryConfigResources(1)).size(), 2);
    EXPECT_EQ(runTask(item.queryConfigResourcesByLanguage(1)).first().text, "情绪评估");
    EXPECT_EQ(runTask(item.queryConfigResSimples(7)).first().name, "PHQ-9 抑郁筛查");
    EXPECT_EQ(runTask(library.queryResources(models::ResSubTypes::mp3WhiteNoise, models::ResType::audio))
                  .first()
                  .name,
              QStringLiteral("海浪白噪音"));
    EXPECT_EQ(runTask(library.queryQuizConfigResource(1)).value(1).subName(), QStringLiteral("PSQI"));
    EXPECT_EQ(runTask(library.queryToolsResource(1)).first().minutes(), 3);
    EXPECT_EQ(runTask(mirror.queryOraPatientProfileSimple("P0002", "")).patientName, "李*");

    const auto devices = runTask(device.queryDevicePage(1, 1));
    ASSERT_EQ(devices.result->size(), 1);
    EXPECT_EQ(devices.result->first().macAddress, "C0:FF:EE:00:00:12");
    EXPECT_EQ(runTask(device.queryDeviceInfo(13)).name, "QD Band");
    EXPECT_EQ(runTask(device.queryDeviceHistory(5001)).first().deviceId, 12) << "worn by the first sample subject";
    const qint64 now = clock.nowMs();
    const models::DeviceMergeData week =
        runTask(device.queryDeviceMergeData(5001, now - 86'400'000, now, now - 7 * 86'400'000, now,
                                            now - 14 * 86'400'000, now, 12));
    EXPECT_EQ(week.heartRatePage->result->size(), 7 * 24);
    EXPECT_EQ(week.hrvPage->result->size(), 7);
    runTask(device.queryMergeDetailData(5001, 12, now - 86'400'000, now));
    EXPECT_EQ(runTask(device.getOssToken())->accessKeyId, "standin");
    EXPECT_EQ(runTask(device.reportSleep({}, 12)), "Success");
    EXPECT_EQ(runTask(device.reportDeviceBattery(55, 12)), "Success");
    EXPECT_EQ(runTask(device.queryDeviceInfo(12)).batteryLevel, 55);

    EXPECT_EQ(runTask(exporter.queryDeviceHealthMetadata()).size(), 3);
    models::DevicesHealthExportRequest rows;
    rows.userIds = {5001, 5002};
    EXPECT_EQ(runTask(exporter.queryMultiDeviceHealthTableRows(rows)).size(), 2);
    const QString raw = runTask(download.downloadSubjectDataRaw(models::SubjectDownloadRequest{5001, now - 86'400'000, now, {}}));
    EXPECT_EQ(models::readSubjectDownload(raw).heartList->size(), 24);

    EXPECT_EQ(runTask(user.queryTaskPageByGroup(-1, 5001)).result->size(), 3);
    EXPECT_EQ(runTask(user.queryUserTaskPageWithUndoneCnt(-1, 1, 5001))->unfinishedCnt, 2);
    EXPECT_EQ(runTask(user.queryUserTaskStatusByGroup(-1, -1, 5001, -1)).size(), 3);
    EXPECT_EQ(runTask(user.queryUserListByStatus({100, 0, 1000})).size(), 2) << "the two admitted accounts";
    EXPECT_EQ(runTask(user.addComment(600, 3, QStringLiteral("坚持得很好"))).comment, 1);
    EXPECT_EQ(runTask(user.queryComments(600)).first().content, "坚持得很好");
}

TEST_F(StandInCatalogue, EverySubjectScreenListDecodesThroughTheClients) {
    signIn();
    const auto projects = runTask(subject.queryResearchProjectList());
    ASSERT_EQ(projects.size(), 2) << "the research sample's projects";
    const auto groups = runTask(subject.queryResearchGroups(projects.first().id));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.first().name, "干预组");
    const auto all = runTask(subject.querySubjectPage(1, -1));
    EXPECT_EQ(all.page.total, 30);
    EXPECT_EQ(runTask(subject.querySubjectPage(1, groups.first().id, {}, -1, false, -1, 18)).result->size(), 8);
    EXPECT_EQ(runTask(subject.querySubjectPage(1, -1, QStringLiteral("MDD001"))).result->size(), 1);
    EXPECT_EQ(runTask(subject.querySubjectPage(4, -1, {}, -1, false, -1, 9)).result->size(), 3);
    const models::UserSubject first = runTask(subject.querySubjectById(6001));
    EXPECT_EQ(first.userId, 5001);
    EXPECT_EQ(first.groupId, 711);
    EXPECT_EQ(runTask(subject.queryClinicalSubjects(801)).first().id, 6001);

    const auto collects = runTask(subject.queryCollectPage(1, 6001));
    ASSERT_EQ(collects.result->size(), 2);
    const qint64 collectId = collects.result->first().id;
    const QString copy = dir.filePath(QStringLiteral("collect.m4a"));
    runTask(subject.downloadSubjectCollect(collectId, copy));
    EXPECT_TRUE(QFileInfo(copy).size() > 0);
    EXPECT_EQ(runTask(subject.updateCollectRemark(collectId, QStringLiteral("音质清晰"))).remark, "音质清晰");
    runTask(subject.hideSubjectCollect(collectId));
    EXPECT_EQ(runTask(subject.queryCollectPage(1, 6001)).result->size(), 1);
    EXPECT_EQ(runTask(subject.createSubjectCollect(6001, "b.m4a", "/home/lin/b.m4a", 40)).name, "b.m4a");
    EXPECT_EQ(runTask(subject.transferSubjectAudio(QStringLiteral("prod"), 9)).recordId, 9);

    EXPECT_EQ(runTask(user.queryTaskPageByGroup(-1, 5030)).result->size(), 3);
    const qint64 taskId = runTask(user.queryTaskPageByGroup(-1, 5030)).result->first().id;
    EXPECT_EQ(runTask(task.changeUserTaskStatus(taskId, 1)), 1);
    EXPECT_EQ(runTask(subject.changeUserTaskStatusAll(5030)), 3);

    const models::UserTaskMergeData merged = runTask(user.queryUserMergeTask(5003, -1, -1, -1));
    ASSERT_FALSE(merged.userQuizList.isEmpty());
    EXPECT_FALSE(merged.userSummaryList.isEmpty()) << "the subject's forms";
    const auto& quiz = *merged.userQuizList.first();
    const models::UserQuizDataDetails details = runTask(user.queryUserQuizDataDetails(quiz.id, quiz.jsonId, 1));
    EXPECT_EQ(details.quiz.id, quiz.id);
    EXPECT_TRUE(runTask(user.queryUserMergeDaily(5003, clock.nowMs(), 1)).isNotEmpty());
    const auto report = backend->research()["reports"][0];
    EXPECT_EQ(runTask(user.queryUserReportDetail(report["id"].get<qint64>())).userId, 5001);

    EXPECT_EQ(runTask(task.queryTaskTriggerList()).size(), 0) << "the product line is not set in this process";
    framework::Config::productLine = 1;
    EXPECT_EQ(runTask(task.queryTaskTriggerList()).size(), 2);
    EXPECT_EQ(runTask(task.queryTaskTimerList()).first().cron, "0 0 8 * * ?");
    framework::Config::productLine = 0;

    const auto patients = runTask(profile.queryMyPatient(-1, -1, 1, 20));
    EXPECT_EQ(patients.result->size(), 4);
    const models::UserSubject enrolled = runTask(subject.bindClinicalToSubject(71, 712, -1, 804));
    EXPECT_EQ(enrolled.name, "郑伟");
    EXPECT_EQ(enrolled.researchId, 71);
    EXPECT_EQ(runTask(subject.querySubjectPage(1, -1)).page.total, 31);
    const models::UserSubject created =
        runTask(subject.createSubject(R"({"name":"新被试","groupId":711,"researchId":71})"));
    EXPECT_EQ(runTask(subject.updateUserSubject(QStringLiteral(R"({"id":%1,"remark":"复诊"})").arg(created.id))).remark,
              "复诊");
    EXPECT_EQ(runTask(user.queryTaskPageByGroup(-1, created.userId)).result->size(), 0) << "a new subject has no tasks";
    EXPECT_EQ(runTask(subject.querySubjectPage(1, 711, {}, -1, false, -1, 20)).page.total, 9);
}

TEST_F(StandInCatalogue, SubjectRecordsOutsideTheCallersProjectsAreRefused) {
    EXPECT_EQ(refusalOf(subject.queryResearchProjectList()), "登录已过期，请重新登录");
    signIn("13800000002");  // a member of project 71; subject 6003 (user 5003) is in group 721 of project 72
    EXPECT_EQ(refusalOf(subject.querySubjectById(6003)), "无权查看该被试");
    EXPECT_EQ(refusalOf(subject.queryResearchGroups(72)), "无权访问该项目");
    EXPECT_EQ(refusalOf(subject.queryCollectPage(1, 6003)), "无权查看该被试");
    EXPECT_EQ(refusalOf(subject.hideSubjectCollect(60031)), "无权查看该被试");
    EXPECT_THROW(runTask(subject.downloadSubjectCollect(60031, dir.filePath(QStringLiteral("x")))), framework::Error);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
    EXPECT_EQ(refusalOf(subject.updateUserSubject(R"({"id":6003,"name":"x"})")), "无权查看该被试");
    EXPECT_EQ(refusalOf(subject.updateUserSubject(R"({"id":6001,"groupId":721})")), "无权在该分组中创建被试")
        << "nor moved into another project's group";
    EXPECT_EQ(refusalOf(subject.bindClinicalToSubject(71, 711, 6003, 801)), "无权查看该被试");
    EXPECT_EQ(refusalOf(subject.createSubject(R"({"name":"x","groupId":721})")), "无权在该分组中创建被试");
    EXPECT_EQ(refusalOf(subject.changeUserTaskStatusAll(5003)), "无权查看该被试的数据");
    EXPECT_EQ(refusalOf(user.queryUserMergeTask(5003, -1, -1, -1)), "无权查看该被试的数据");
    EXPECT_EQ(refusalOf(subject.querySubjectById(9999)), "被试不存在");
    EXPECT_EQ(refusalOf(subject.querySubjectPage(1, 721)), "无权访问该分组");
    EXPECT_EQ(runTask(subject.querySubjectPage(1, -1)).page.total, 16) << "groups 711 and 712 only";
}

TEST_F(StandInCatalogue, RecordsOfAnotherMerchantOrWithoutASessionAreRefused) {
    EXPECT_EQ(refusalOf(device.queryDeviceInfo(12)), "登录已过期，请重新登录");
    signIn();
    EXPECT_EQ(refusalOf(device.queryDeviceInfo(31)), "无权操作该设备");
    EXPECT_EQ(refusalOf(device.reportSleep({}, 31)), "无权操作该设备");
    EXPECT_EQ(refusalOf(device.queryDeviceByMacAddress("C0:FF:EE:00:00:31", "Northwind", 1, 1)), "无权查看该商户的设备");
    EXPECT_EQ(refusalOf(device.queryDeviceHistory(9999)), "被试不存在");
    signIn("13800000002");
    EXPECT_EQ(refusalOf(device.queryDeviceHistory(5003)), "无权查看该被试的数据");
    EXPECT_EQ(refusalOf(user.queryTaskPageByGroup(-1, 5003)), "无权查看该被试的数据");
    EXPECT_EQ(runTask(device.queryDeviceHistory(5001)).size(), 1) << "the ring's wearer is in project 71";
}

TEST_F(StandInCatalogue, AnEarlierDataFileKeepsItsAccountsAndGainsTheSample) {
    backend.reset();
    Json data = framework::parseJson(QByteArrayView(framework::readFile(dataFile)));
    data.erase("catalogue");
    data["accounts"][0]["user"]["nickName"] = "改过的昵称";
    framework::writeFileAtomically(dataFile, QByteArray::fromStdString(data.dump()));

    backend = std::make_unique<StandInBackend>(settings, dataFile);
    backend->install(gateway);
    EXPECT_EQ(backend->data().accounts.first().user.nickName, "改过的昵称");
    signIn();
    EXPECT_EQ(runTask(device.queryDeviceInfo(12)).id, 12);
    EXPECT_TRUE(framework::parseJson(QByteArrayView(framework::readFile(dataFile))).contains("catalogue"))
        << "the sample is written back";
}

TEST_F(StandInCatalogue, AFileOfBeforeTheOneSampleGivesUpTheCataloguesOwnSubjects) {
    backend.reset();
    Json data = framework::parseJson(QByteArrayView(framework::readFile(dataFile)));
    Json& quenby = data["catalogue"]["Quenby"];
    quenby["research"] = Json{{"subjects", Json::array({Json{{"id", 4001}, {"userId", 2001}, {"groupId", 611}}})}};
    quenby["subjects"] = Json::array({2001, 2002});
    quenby["tasks"] = Json{{"2001", Json::array()}};
    quenby["devices"][0]["userId"] = 2001;
    quenby["devices"][0]["name"] = "改过的戒指";
    for (const char* key : {"tasks", "collects", "mergeTask", "mergeDaily", "reports", "clinicPatients"}) {
        data["research"].erase(key);
    }
    framework::writeFileAtomically(dataFile, QByteArray::fromStdString(data.dump()));

    backend = std::make_unique<StandInBackend>(settings, dataFile);
    backend->install(gateway);
    signIn();
    const models::DeviceInfo ring = runTask(device.queryDeviceInfo(12));
    EXPECT_EQ(ring.name, "改过的戒指") << "the device itself stays";
    EXPECT_EQ(ring.userId, 5001) << "worn by the sample's subject";
    EXPECT_EQ(runTask(subject.querySubjectPage(1, -1)).page.total, 30);
    EXPECT_EQ(refusalOf(subject.querySubjectById(4001)), "被试不存在");
    EXPECT_EQ(runTask(user.queryTaskPageByGroup(-1, 5001)).result->size(), 3);
    EXPECT_EQ(runTask(subject.queryCollectPage(1, 6001)).result->size(), 2);
    const Json written = framework::parseJson(QByteArrayView(framework::readFile(dataFile)));
    EXPECT_FALSE(written["catalogue"]["Quenby"].contains("research"));
    EXPECT_FALSE(written["catalogue"]["Quenby"].contains("subjects"));
    EXPECT_TRUE(written["research"].contains("tasks")) << "written back";
    EXPECT_EQ(written["version"], 2);
}

}  // namespace
}  // namespace qd::test
