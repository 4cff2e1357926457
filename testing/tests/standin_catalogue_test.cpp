#include "framework/config/endpoints.h"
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
#include "framework/models/paging/page_result.h"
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
#include "models/media/resource_info.h"
#include "testing/fake_clock.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::test {
namespace {

using framework::Json;

// The stand-in's sample records read through the application's clients, as the screens read them.
class StandInCatalogue : public ::testing::Test {
protected:
    StandInCatalogue() : savedRest_(framework::Endpoints::baseUrl) {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        dataFile = dir.filePath(QStringLiteral("stand-in.json"));
        framework::Endpoints::baseUrl = gateway.baseUrl();
        backend = std::make_unique<StandInBackend>(settings, dataFile);
        backend->install(gateway);
    }
    ~StandInCatalogue() override { framework::Endpoints::baseUrl = savedRest_; }

    void signIn() {
        framework::AuthApiSettings apiSettings;
        apiSettings.refreshSignSalt = settings.refreshSignSalt;
        framework::AuthApi auth(dio, apiSettings);
        tokens->token =
            runTask(auth.loginByPwd(QStringLiteral("13800000001"), settings.samplePassword, 100, true, {}, {})).token;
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

private:
    QString savedRest_;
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
    EXPECT_EQ(runTask(device.queryDeviceHistory(2001)).first().deviceId, 12);
    const qint64 now = clock.nowMs();
    const models::DeviceMergeData week =
        runTask(device.queryDeviceMergeData(2001, now - 86'400'000, now, now - 7 * 86'400'000, now,
                                            now - 14 * 86'400'000, now, 12));
    EXPECT_EQ(week.heartRatePage->result->size(), 7 * 24);
    EXPECT_EQ(week.hrvPage->result->size(), 7);
    runTask(device.queryMergeDetailData(2001, 12, now - 86'400'000, now));
    EXPECT_EQ(runTask(device.getOssToken())->accessKeyId, "standin");
    EXPECT_EQ(runTask(device.reportSleep({}, 12)), "Success");
    EXPECT_EQ(runTask(device.reportDeviceBattery(55, 12)), "Success");
    EXPECT_EQ(runTask(device.queryDeviceInfo(12)).batteryLevel, 55);

    EXPECT_EQ(runTask(exporter.queryDeviceHealthMetadata()).size(), 3);
    models::DevicesHealthExportRequest rows;
    rows.userIds = {2001, 2002};
    EXPECT_EQ(runTask(exporter.queryMultiDeviceHealthTableRows(rows)).size(), 2);
    const QString raw = runTask(download.downloadSubjectDataRaw(models::SubjectDownloadRequest{2001, now - 86'400'000, now, {}}));
    EXPECT_EQ(models::readSubjectDownload(raw).heartList->size(), 24);

    EXPECT_EQ(runTask(user.queryTaskPageByGroup(-1, 2001)).result->size(), 3);
    EXPECT_EQ(runTask(user.queryUserTaskPageWithUndoneCnt(-1, 1, 2001))->unfinishedCnt, 2);
    EXPECT_EQ(runTask(user.queryUserTaskStatusByGroup(-1, -1, 2001, -1)).size(), 3);
    EXPECT_EQ(runTask(user.queryUserListByStatus({100, 0, 1000})).size(), 2) << "the two admitted accounts";
    EXPECT_EQ(runTask(user.addComment(501, 3, QStringLiteral("坚持得很好"))).comment, 1);
    EXPECT_EQ(runTask(user.queryComments(501)).first().content, "坚持得很好");
}

TEST_F(StandInCatalogue, RecordsOfAnotherMerchantOrWithoutASessionAreRefused) {
    EXPECT_EQ(refusalOf(device.queryDeviceInfo(12)), "登录已过期，请重新登录");
    signIn();
    EXPECT_EQ(refusalOf(device.queryDeviceInfo(31)), "无权操作该设备");
    EXPECT_EQ(refusalOf(device.reportSleep({}, 31)), "无权操作该设备");
    EXPECT_EQ(refusalOf(device.queryDeviceHistory(3001)), "无权查看该被试的数据");
    EXPECT_EQ(refusalOf(user.queryTaskPageByGroup(-1, 3001)), "无权查看该被试的数据");
    EXPECT_EQ(refusalOf(device.queryDeviceByMacAddress("C0:FF:EE:00:00:31", "Northwind", 1, 1)), "无权查看该商户的设备");
    EXPECT_EQ(refusalOf(device.queryDeviceHistory(9999)), "被试不存在");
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

}  // namespace
}  // namespace qd::test
