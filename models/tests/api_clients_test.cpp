#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/token_source.h"
#include "framework/models/account/user_info.h"
#include "framework/models/app/aliyun_oss_credentials.h"
#include "framework/models/app/file_upload_resp.h"
#include "framework/models/navigation/chat_config.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_task.h"
#include "framework/models/user_data/user_task_status.h"
#include "framework/models/user_data/user_task_with_undone_cnt.h"
#include "framework/models/user_data/user_project.h"
#include "models/api/api_call.h"
#include "models/api/device_api.h"
#include "models/api/device_repository.h"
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
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_dynamic_heart_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_temperature_data.h"
#include "models/devices/dwd_device_total_step_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/engine/info/nav_flow_info.h"
#include "models/export/export_metadata.h"
#include "models/export/export_requests.h"
#include "models/export/subject_download.h"
#include "models/hospital/ostrel/ora_patient_profile.h"
#include "models/item/comment_detail_item.h"
#include "models/item/item_records.h"
#include "models/item/merchant_config_data.h"
#include "models/media/resource_info.h"
#include "models/nodes/question_node_data.h"
#include "models/clinical/user_profile.h"
#include "models/research/quiz_result_save_item.h"
#include "models/research/research_group.h"
#include "models/research/subject_collect.h"
#include "models/research/user_detail_merge.h"
#include "models/research/user_quiz_data_details.h"
#include "models/research/user_report.h"
#include "models/research/user_subject.h"
#include "models/research/user_task_merge_data.h"
#include "models/task/task_timer.h"
#include "models/skill/skill_refs.h"
#include "testing/config_snapshot.h"
#include "testing/http_request.h"
#include "testing/rest_client_fakes.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qd::models {
namespace {

using framework::Json;
using test::HttpRequest;
using test::RestReply;
using test::runTask;

using test::FixedToken;
using test::RecordingAppLog;

const Json kPage = {{"size", 16}, {"total", 1}, {"current", 1}};

class ApiClients : public ::testing::Test {
public:
    ApiClients() {
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Endpoints::uploadUrl = gateway.baseUrl();
        framework::Config::isInternal = true;
    }

    HttpRequest last(const QString& path) const { return gateway.requests(path).value(0); }

    test::ConfigSnapshot config;
    test::RestGateway gateway;
    std::shared_ptr<RecordingAppLog> appLog = std::make_shared<RecordingAppLog>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::HttpClient::create(std::make_shared<FixedToken>(), appLog));
    UserApi user{dio};
    DeviceApi device{dio};
    DeviceRepository repository{std::make_shared<DeviceApi>(dio)};
    ExportApi exporter{dio};
    DownloadApi download{dio};
    ItemConfigApi item{dio};
    LibraryApi library{dio};
    MirrorApi mirror{dio};
    SubjectApi subject{dio};
    TaskApi task{dio};
    ProfileApi profile{dio};
};

// --- Calls on the wire ----------------------------------------------------------------------

struct WireCase {
    const char* name;
    const char* method;
    const char* path;  // behind the base address, path arguments included
    Json replyData;
    std::function<void(ApiClients&)> call;
    // As sent: an object or array in key order, a string for a text body, null for no body.
    Json body;
};

void PrintTo(const WireCase& c, std::ostream* out) {
    *out << c.name;
}

class ApiWire : public ApiClients, public ::testing::WithParamInterface<WireCase> {};

TEST_P(ApiWire, SendsTheMethodPathHeadersAndBodyInKeyOrder) {
    const WireCase& c = GetParam();
    gateway.on(QString::fromUtf8(c.path), RestReply::envelope(200, c.replyData));
    c.call(*this);
    const HttpRequest request = last(QString::fromUtf8(c.path));
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.header("token"), "session-token");
    EXPECT_EQ(request.header("dataType"), "json");
    if (c.body.is_null()) {
        EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
    } else {
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.body.toStdString(), c.body.is_string() ? c.body.get<std::string>() : c.body.dump());
    }
}

Json deviceJson() {
    DeviceInfo info;
    info.id = 12;
    info.macAddress = QStringLiteral("AA:BB:CC:DD:EE:FF");
    return framework::toJson(info);
}

Json listOf(const Json& element) {
    return Json::array({element});
}

INSTANTIATE_TEST_SUITE_P(
    Device, ApiWire,
    ::testing::Values(
        WireCase{"AddDeviceInfo", "POST", "/user/addDeviceInfo", deviceJson(),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.device.addDeviceInfo(R"({"macAddress":"x"})")).id, 12); },
                 Json(R"({"macAddress":"x"})")},
        WireCase{"UpdateDeviceInfo", "POST", "/user/updateDeviceInfo", deviceJson(),
                 [](ApiClients& t) { runTask(t.device.updateDeviceInfo(R"({"id":12})")); }, Json(R"({"id":12})")},
        WireCase{"ResetDevice", "POST", "/user/resetDevice", deviceJson(),
                 [](ApiClients& t) { runTask(t.device.resetDevice(12)); }, Json{{"id", 12}}},
        WireCase{"QueryDeviceInfo", "GET", "/user/queryDeviceInfo/12", deviceJson(),
                 [](ApiClients& t) { runTask(t.device.queryDeviceInfo(12)); }, Json()},
        WireCase{"QueryDeviceByMacAddress", "POST", "/user/queryDeviceByMacAddress", deviceJson(),
                 [](ApiClients& t) { runTask(t.device.queryDeviceByMacAddress("AA:BB", "Quenby", 1, 1)); },
                 Json{{"macAddress", "AA:BB"}, {"merchant", "Quenby"}, {"product", 1}, {"type", 1}}},
        WireCase{"QueryDevicePageOpenFilters", "POST", "/user/queryDevicePage",
                 Json{{"page", kPage}, {"result", listOf(deviceJson())}},
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.device.queryDevicePage(2, 1)).result->size(), 1); },
                 Json{{"current", 2}, {"size", 16}, {"productLine", 1}, {"type", 1}, {"merchant", ""}, {"keyword", ""}}},
        WireCase{"QueryDeviceHistory", "GET", "/user/queryDeviceHistory/7", Json::array(),
                 [](ApiClients& t) { EXPECT_TRUE(runTask(t.device.queryDeviceHistory(7)).isEmpty()); }, Json()},
        WireCase{"MergeDataOpenPeriod", "POST", "/user/queryDeviceMergeData", Json::object(),
                 [](ApiClients& t) { runTask(t.device.queryDeviceMergeData(7, 1, 2, 3, 4, 5, 6, std::nullopt)); },
                 Json{{"userId", 7},     {"current", 1},  {"size", 10000}, {"startTime", 1},
                      {"endTime", 2},    {"startTime7", 3}, {"endTime7", 4}, {"startTime14", 5},
                      {"endTime14", 6},  {"deviceId", nullptr}, {"minTime", -1}, {"maxTime", -1}}},
        WireCase{"MergeDataWearingPeriod", "POST", "/user/queryDeviceMergeData", Json::object(),
                 [](ApiClients& t) { runTask(t.device.queryDeviceMergeData(7, 1, 2, 3, 4, 5, 6, 12, 100, 200)); },
                 Json{{"userId", 7},    {"current", 1},    {"size", 10000}, {"startTime", 1},
                      {"endTime", 2},   {"startTime7", 3}, {"endTime7", 4}, {"startTime14", 5},
                      {"endTime14", 6}, {"deviceId", 12},  {"minTime", 100}, {"maxTime", 200}}},
        WireCase{"MergeDetailAllSevenTypes", "POST", "/user/queryDeviceMergeDataDetail",
                 framework::toJson(DeviceMergeDetailData{}),
                 [](ApiClients& t) { runTask(t.device.queryMergeDetailData(7, 12, 1, 2)); },
                 Json{{"userId", 7},
                      {"deviceId", 12},
                      {"startTime", 1},
                      {"endTime", 2},
                      {"minTime", -1},
                      {"maxTime", -1},
                      {"typeList", {1, 2, 3, 4, 5, 6, 7}}}},
        WireCase{"BatteryAsJsonText", "POST", "/user/reportDeviceBattery", Json("ok"),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.device.reportDeviceBattery(80, 12)), "Success"); },
                 Json(R"({"id":12,"batteryLevel":80})")},
        WireCase{"TransferTimeKeyOrder", "POST", "/user/reportTransferTime", Json(true),
                 [](ApiClients& t) { runTask(t.device.reportDeviceTransferTime(12, 7, 1000, 3)); },
                 Json{{"userId", 7}, {"deviceId", 12}, {"recordTime", 1000}, {"dataType", 3}}},
        WireCase{"EmptySleepList", "POST", "/user/reportDeviceSleep/12", Json(true),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.device.reportSleep({}, 12)), "Success"); }, Json("[]")},
        WireCase{"RepositoryForwardsTheList", "POST", "/user/reportDeviceStaticHeart/12", Json(true),
                 [](ApiClients& t) {
                     EXPECT_EQ(runTask(t.repository.reportStaticHR({DwdDeviceStaticHeartData{}}, 12)), "Success");
                 },
                 Json(listOf(framework::toJson(DwdDeviceStaticHeartData{})).dump())},
        WireCase{"DynamicHeartRate", "POST", "/user/reportDeviceDynamicHeart/12", Json(true),
                 [](ApiClients& t) { runTask(t.device.reportDynamicHR({}, 12)); }, Json("[]")},
        WireCase{"TotalSteps", "POST", "/user/reportDeviceTotalStep/12", Json(true),
                 [](ApiClients& t) { runTask(t.repository.reportTotalStep({}, 12)); }, Json("[]")},
        WireCase{"StepDetail", "POST", "/user/reportDeviceStepDetail/12", Json(true),
                 [](ApiClients& t) { runTask(t.device.reportStepDetail({}, 12)); }, Json("[]")},
        WireCase{"Temperature", "POST", "/user/reportDeviceTemperature/12", Json(true),
                 [](ApiClients& t) { runTask(t.repository.reportTemperatureRecord({}, 12)); }, Json("[]")},
        WireCase{"Variability", "POST", "/user/reportDeviceHrv/12", Json(true),
                 [](ApiClients& t) { runTask(t.device.reportHRV({}, 12)); }, Json("[]")},
        WireCase{"BloodOxygen", "POST", "/user/reportDeviceBloodOxygen/12", Json(true),
                 [](ApiClients& t) { runTask(t.repository.reportSpo2Record({}, 12)); }, Json("[]")},
        WireCase{"OssTokenFromJsonText", "POST", "/item/oss/getOssToken",
                 Json(R"({"securityToken":"s","accessKeySecret":"k","accessKeyId":"i","expiration":"e"})"),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.device.getOssToken())->accessKeyId, "i"); },
                 Json::object()}),
    [](const auto& info) { return std::string(info.param.name); });

OraPatientsExportRequest patientsRequest() {
    OraPatientsExportRequest request;
    request.pair = {PatientIndexNoPair{QStringLiteral("P1"), QStringLiteral("N1")}};
    request.startTime = 1;
    request.endTime = 2;
    request.dataTypes = {3};
    return request;
}

DevicesHealthExportRequest deviceRowsRequest() {
    DevicesHealthExportRequest request;
    request.userIds = {2001, 2002};
    request.startTime = 1;
    request.endTime = 2;
    request.dataTypes = {1, 3};
    return request;
}

UserDataRequest userRequest() {
    UserDataRequest request;
    request.userId = 2001;
    request.twinId = 9;
    request.jsonIds = {71};
    request.startTime = 1;
    request.endTime = 2;
    return request;
}

GroupDataRequest groupRequest() {
    GroupDataRequest request;
    request.userIds = {2001};
    request.twinIds = {9};
    request.jsonIds = {71, 72};
    request.startTime = 1;
    request.endTime = 2;
    return request;
}

INSTANTIATE_TEST_SUITE_P(
    Export, ApiWire,
    ::testing::Values(
        WireCase{"DeviceMetadataWithoutBody", "POST", "/user/queryDeviceHealthMetadata", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryDeviceHealthMetadata()); }, Json()},
        WireCase{"PatientMetadataWithoutBody", "POST", "/workbench/queryOraPatientMetadata", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryOraPatientMetadata()); }, Json()},
        WireCase{"FormMetadata", "POST", "/user/queryFormMetadataList", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryFormMetadataList(MetadataRequest{{4, 5}})); },
                 Json{{"ids", {4, 5}}}},
        WireCase{"QuizMetadata", "POST", "/user/queryQuizMetadataList", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryQuizMetadataList(MetadataRequest{{6}})); },
                 Json{{"ids", {6}}}},
        WireCase{"DeviceRows", "POST", "/user/queryMultiDeviceHealthTableRows", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryMultiDeviceHealthTableRows(deviceRowsRequest())); },
                 framework::toJson(deviceRowsRequest())},
        WireCase{"UserForms", "POST", "/user/queryUserFormList", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryUserFormList(userRequest())); },
                 framework::toJson(userRequest())},
        WireCase{"UserQuizzes", "POST", "/user/queryUserQuizList", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryUserQuizList(userRequest())); },
                 framework::toJson(userRequest())},
        WireCase{"GroupForms", "POST", "/user/queryGroupFormList", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryGroupFormList(groupRequest())); },
                 framework::toJson(groupRequest())},
        WireCase{"GroupQuizzes", "POST", "/user/queryGroupQuizList", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryGroupQuizList(groupRequest())); },
                 framework::toJson(groupRequest())},
        WireCase{"PatientRows", "POST", "/workbench/queryOraPatientsTableRows", Json::array(),
                 [](ApiClients& t) { runTask(t.exporter.queryOraPatientsTableRows(patientsRequest())); },
                 framework::toJson(patientsRequest())},
        WireCase{"RawDownload", "POST", "/workbench/downloadSubjectData", Json::object(),
                 [](ApiClients& t) { runTask(downloadSubjectData(std::make_shared<DownloadApi>(t.dio), 5, 0, 10)); },
                 Json{{"subjectId", 5}, {"startTime", 0}, {"endTime", 10}, {"simple", nullptr}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Item, ApiWire,
    ::testing::Values(
        WireCase{"AllMerchantConfig", "POST", "/item/queryAllMerchantConfig",
                 Json{{"inpatientDept", Json::array()}, {"outpatientDept", Json::array()}},
                 [](ApiClients& t) { EXPECT_FALSE(runTask(t.item.queryAllMerchantConfig(101)).providers); },
                 Json{{"appId", 101}}},
        WireCase{"MerchantConfig", "GET", "/item/queryMerchantConfig",
                 Json{{"inpatientDept", Json::array()}, {"outpatientDept", Json::array()}},
                 [](ApiClients& t) { runTask(t.item.queryMerchantConfig()); }, Json()},
        WireCase{"ConfigResources", "GET", "/item/queryConfigResources/1", Json::array(),
                 [](ApiClients& t) { runTask(t.item.queryConfigResources(1)); }, Json()},
        WireCase{"ConfigResourcesByLanguage", "GET", "/item/queryConfigResources/1/2", Json::array(),
                 [](ApiClients& t) { runTask(t.item.queryConfigResourcesByLanguage(2)); }, Json()},
        WireCase{"ConfigResSimples", "GET", "/item/queryConfigResSimples/8", Json::array(),
                 [](ApiClients& t) { runTask(t.item.queryConfigResSimples(8)); }, Json()},
        WireCase{"ResourcesTypeThenSubtype", "GET", "/item/queryResources/7/1", Json::array(),
                 [](ApiClients& t) { runTask(t.library.queryResources(ResSubTypes::picCover, ResType::pic)); },
                 Json()},
        WireCase{"QuizConfigs", "GET", "/item/queryQuizConfigResource/9", Json::array(),
                 [](ApiClients& t) { runTask(t.library.queryQuizConfigResource(9)); }, Json()},
        WireCase{"ToolsConfigs", "GET", "/item/queryToolsResource/9", Json::array(),
                 [](ApiClients& t) { runTask(t.library.queryToolsResource(9)); }, Json()},
        WireCase{"PatientProfileVisitNoLast", "POST", "/workbench/queryOraPatientProfileSimple",
                 framework::toJson(OraPatientProfile{}),
                 [](ApiClients& t) { runTask(t.mirror.queryOraPatientProfileSimple("110", "P1")); },
                 Json{{"patIdNo", "110"}, {"patIndex", "P1"}, {"visitNo", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

QuizResultSaveItem savedItem() {
    QuizResultSaveItem item;
    item.scores.insert(1, NextQuizData{});
    item.scores.insert(2, NextQuizData{});
    return item;
}

INSTANTIATE_TEST_SUITE_P(
    User, ApiWire,
    ::testing::Values(
        WireCase{"ServerTime", "POST", "/user/getServerTime", Json(1700000000000),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.user.getServerTime()), 1700000000000); }, Json::object()},
        WireCase{"TaskPageFirstTwenty", "POST", "/user/queryUserTaskPage", Json{{"page", kPage}},
                 [](ApiClients& t) { EXPECT_TRUE(runTask(t.user.queryTaskPageByGroup(3, 7)).isEmpty()); },
                 Json{{"userId", 7},
                      {"productLine", 1},
                      {"groupId", 3},
                      {"current", 1},
                      {"size", 20},
                      {"startTime", -1},
                      {"endTime", -1},
                      {"orderByUserId", false}}},
        WireCase{"UndoneWithoutResultIsNone", "POST", "/user/queryUserTaskPageWithUndoneCnt", Json{{"page", kPage}},
                 [](ApiClients& t) { EXPECT_FALSE(runTask(t.user.queryUserTaskPageWithUndoneCnt(3, 1, 7))); },
                 Json{{"current", 1},
                      {"size", 30},
                      {"productLine", 1},
                      {"timeType", 1},
                      {"groupId", 3},
                      {"userId", 7},
                      {"includeStatus", Json::array()},
                      {"excludeStatus", Json::array()}}},
        WireCase{"TaskStatusTypeFirstAndNull", "POST", "/user/queryTaskStatusList", Json::array(),
                 [](ApiClients& t) { runTask(t.user.queryUserTaskStatusByGroup(1, 2, 7, 3)); },
                 Json{{"type", nullptr}, {"startTime", 1}, {"endTime", 2}, {"productLine", 1}, {"userId", 7}, {"groupId", 3}}},
        WireCase{"UserList", "POST", "/user/queryUserList", Json::array(),
                 [](ApiClients& t) { runTask(t.user.queryUserListByStatus({100, 0, 1000})); },
                 Json{{"type", 100}, {"types", {100, 0, 1000}}, {"status", 1}, {"token", ""}}},
        WireCase{"SimpleUserDataOpenProduct", "POST", "/user/querySimpleUserDataByJsonIds", Json::array(),
                 [](ApiClients& t) { runTask(t.user.querySimpleUserDataByJsonIds(7, 8, 3, SkillRefs{})); },
                 Json{{"refs", Json::array()}, {"twinId", 8}, {"userId", 7}, {"groupId", 3}, {"product", -1}}},
        WireCase{"AddUserTaskBodyAsGiven", "POST", "/user/addUserTask", framework::toJson(framework::UserTask{}),
                 [](ApiClients& t) { runTask(t.user.addUserTask(Json{{"userId", 7}, {"title", "任务"}})); },
                 Json{{"userId", 7}, {"title", "任务"}}},
        WireCase{"QueryComments", "POST", "/user/queryComments", Json::array(),
                 [](ApiClients& t) { runTask(t.user.queryComments(9)); }, Json{{"tableId", 9}, {"tableType", 15}}},
        WireCase{"Settle", "POST", "/user/settle", Json::array(),
                 [](ApiClients& t) { runTask(t.user.settle(Json{{"d1", Json::array()}}, Json::array({1}))); },
                 Json{{"resultMap", {{"d1", Json::array()}}}, {"nodeList", {1}}}},
        WireCase{"AddComment", "POST", "/user/addComment", framework::toJson(CommentItemData{}),
                 [](ApiClients& t) { runTask(t.user.addComment(9, 3, "很好")); },
                 Json{{"tableId", 9}, {"tableType", 15}, {"type", 3}, {"content", "很好"}}},
        WireCase{"SaveQuizReport", "POST", "/user/saveQuizReport", Json("ignored"),
                 [](ApiClients& t) {
                     UserApi::QuizReportTarget target;
                     target.twinId = 8;
                     target.productLine = 1;
                     target.taskId = 4;
                     runTask(t.user.saveQuizReport(savedItem(), target));
                 },
                 [] {
                     UserApi::QuizReportTarget target;
                     target.twinId = 8;
                     target.productLine = 1;
                     target.taskId = 4;
                     return UserApi::quizReportBody(savedItem(), target);
                 }()},
        WireCase{"MergeDaily", "POST", "/user/queryUserMergeDaily", framework::toJson(UserDetailMerge{}),
                 [](ApiClients& t) { runTask(t.user.queryUserMergeDaily(7, 1700000000000, 1)); },
                 Json{{"productLine", 1}, {"userId", 7}, {"datetime", 1700000000000}}},
        WireCase{"MergeTaskProductLineOne", "POST", "/user/queryUserMergeTask", framework::toJson(UserTaskMergeData{}),
                 [](ApiClients& t) { runTask(t.user.queryUserMergeTask(7, 1, 2, 3)); },
                 Json{{"productLine", 1}, {"userId", 7}, {"startTime", 1}, {"endTime", 2}, {"groupId", 3}}},
        WireCase{"ReportDetail", "POST", "/user/report_detail", framework::toJson(UserReport{}),
                 [](ApiClients& t) { runTask(t.user.queryUserReportDetail(11)); }, Json{{"id", 11}}},
        WireCase{"QuizDataDetails", "POST", "/user/queryUserQuizDataDetails", framework::toJson(UserQuizDataDetails{}),
                 [](ApiClients& t) { runTask(t.user.queryUserQuizDataDetails(5, 6, 1)); },
                 Json{{"quizId", 5}, {"jsonId", 6}, {"productLine", 1}}},
        WireCase{"HtpReportText", "POST", "/user/updateHtpReport", Json("saved"),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.user.updateHtpReport(R"({"a":1})")), "saved"); },
                 Json(R"({"a":1})")}),
    [](const auto& info) { return std::string(info.param.name); });


Json subjectJson() {
    UserSubject subject;
    subject.id = 21;
    return framework::toJson(subject);
}

Json collectJson() {
    return framework::toJson(SubjectCollect{});
}

Json pageOf(const Json& element) {
    return Json{{"result", listOf(element)}, {"page", kPage}};
}

INSTANTIATE_TEST_SUITE_P(
    Subject, ApiWire,
    ::testing::Values(
        WireCase{"CreateSubjectTextAsGiven", "POST", "/workbench/createUserSubject", subjectJson(),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.subject.createSubject(R"({"name":"张三"})")).id, 21); },
                 Json(R"({"name":"张三"})")},
        WireCase{"UpdateSubjectTextAsGiven", "POST", "/workbench/updateUserSubject", subjectJson(),
                 [](ApiClients& t) { runTask(t.subject.updateUserSubject(R"({"id":21})")); }, Json(R"({"id":21})")},
        WireCase{"SubjectPageOpenFilters", "POST", "/workbench/querySubjectPage", pageOf(subjectJson()),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.subject.querySubjectPage(1, 5)).result->size(), 1); },
                 Json{{"projectId", -1}, {"groupId", 5}, {"current", 1}, {"size", 36}, {"keyword", ""},
                      {"researchId", -1}, {"quality", false}}},
        WireCase{"SubjectPageGiven", "POST", "/workbench/querySubjectPage", pageOf(subjectJson()),
                 [](ApiClients& t) { runTask(t.subject.querySubjectPage(2, 5, "李", 3, true, 4, 18)); },
                 Json{{"projectId", 3}, {"groupId", 5}, {"current", 2}, {"size", 18}, {"keyword", "李"},
                      {"researchId", 4}, {"quality", true}}},
        WireCase{"SubjectById", "GET", "/workbench/querySubjectById/21", subjectJson(),
                 [](ApiClients& t) { runTask(t.subject.querySubjectById(21)); }, Json()},
        WireCase{"ClinicalSubjects", "POST", "/workbench/queryClinicalSubjects", listOf(subjectJson()),
                 [](ApiClients& t) { runTask(t.subject.queryClinicalSubjects(8)); }, Json{{"id", 8}}},
        WireCase{"BindAsNewSubject", "POST", "/workbench/bindClinicalToSubject", subjectJson(),
                 [](ApiClients& t) { runTask(t.subject.bindClinicalToSubject(3, 5, -1, 8)); },
                 Json{{"projectId", 3}, {"groupId", 5}, {"subjectId", -1}, {"clinicalId", 8}}},
        WireCase{"ProjectList", "GET", "/workbench/queryResearchProjectList",
                 listOf(framework::toJson(framework::UserProject{})),
                 [](ApiClients& t) { runTask(t.subject.queryResearchProjectList()); }, Json()},
        WireCase{"ResearchGroups", "GET", "/workbench/queryResearchGroups/3", listOf(framework::toJson(ResearchGroup{})),
                 [](ApiClients& t) { runTask(t.subject.queryResearchGroups(3)); }, Json()},
        WireCase{"TaskStatus", "PUT", "/user/changeUserTaskStatus/9/1", Json(1),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.subject.changeUserTaskStatus(9, 1)), 1); }, Json()},
        WireCase{"TaskStatusAllFixedTail", "PUT", "/user/changeUserTaskStatusAll/42/0/1", Json(3),
                 [](ApiClients& t) { EXPECT_EQ(runTask(t.subject.changeUserTaskStatusAll(42)), 3); }, Json()},
        WireCase{"CollectPageOfNine", "POST", "/workbench/queryCollectPage", pageOf(collectJson()),
                 [](ApiClients& t) { runTask(t.subject.queryCollectPage(2, 21)); },
                 Json{{"subjectId", 21}, {"current", 2}, {"size", 9}}},
        WireCase{"CreateCollect", "POST", "/workbench/createSubjectCollect", collectJson(),
                 [](ApiClients& t) { runTask(t.subject.createSubjectCollect(21, "a.wav", "/rec/a.wav", 2)); },
                 Json{{"subjectId", 21}, {"fileName", "a.wav"}, {"path", "/rec/a.wav"}, {"stat", 2}}},
        WireCase{"CollectRemark", "POST", "/workbench/updateCollectRemark", collectJson(),
                 [](ApiClients& t) { runTask(t.subject.updateCollectRemark(7, "ok")); },
                 Json{{"id", 7}, {"content", "ok"}}},
        WireCase{"HideCollect", "POST", "/workbench/hideSubjectCollect", collectJson(),
                 [](ApiClients& t) { runTask(t.subject.hideSubjectCollect(7)); }, Json{{"id", 7}}},
        WireCase{"TransferAudio", "PUT", "/workbench/transferSubjectAudio/prod/31",
                 framework::toJson(framework::FileUploadResp{}),
                 [](ApiClients& t) { runTask(t.subject.transferSubjectAudio("prod", 31)); }, Json()},
        WireCase{"TaskCardStatus", "PUT", "/user/changeUserTaskStatus/9/0", Json(1),
                 [](ApiClients& t) { runTask(t.task.changeUserTaskStatus(9, 0)); }, Json()},
        WireCase{"TriggersOfProductLine", "GET", "/workbench/queryTaskTriggerList/1",
                 listOf(framework::toJson(TaskTrigger{})),
                 [](ApiClients& t) {
                     framework::Config::productLine = 1;
                     runTask(t.task.queryTaskTriggerList());
                 },
                 Json()},
        WireCase{"TimersOfProductLine", "GET", "/workbench/queryTaskTimerList/1", listOf(framework::toJson(TaskTimer{})),
                 [](ApiClients& t) {
                     framework::Config::productLine = 1;
                     runTask(t.task.queryTaskTimerList());
                 },
                 Json()},
        WireCase{"MyPatients", "POST", "/workbench/queryMyPatient", pageOf(framework::toJson(UserProfile{})),
                 [](ApiClients& t) { runTask(t.profile.queryMyPatient(-1, -1, 2, 20)); },
                 Json{{"current", 2}, {"size", 20}, {"clinicalId", -1}, {"doctorId", -1}, {"groupId", -1},
                      {"projectId", -1}, {"token", ""}, {"stars", -1}, {"keyword", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuizReportBody, WritesSeventeenKeysWithTextKeysForScores) {
    UserApi::QuizReportTarget target;
    const Json body = UserApi::quizReportBody(savedItem(), target);
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it) {
        keys << QString::fromStdString(it.key());
    }
    EXPECT_EQ(keys.join(u','),
              "jsonId,hitDims,results,resultMap,kvMap,twinId,journeyId,productLine,contentType,taskId,chatId,"
              "groupId,parentId,targetId,nodeId,startTime,institute");
    EXPECT_TRUE(body["results"].contains("1"));
    EXPECT_TRUE(body["results"].contains("2"));
    EXPECT_EQ(body["kvMap"], Json::object());
    EXPECT_TRUE(body["journeyId"].is_null());
}

// --- Replies of the wrong shape -------------------------------------------------------------

struct ShapeCase {
    const char* name;
    const char* path;
    Json replyData;
    std::function<void(ApiClients&)> call;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class WrongShape : public ApiClients, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(WrongShape, FailsWithATypeErrorAfterRecordingIt) {
    const ShapeCase& c = GetParam();
    gateway.on(QString::fromUtf8(c.path), RestReply::envelope(200, c.replyData));
    EXPECT_THROW(c.call(*this), framework::JsonError);
    ASSERT_EQ(appLog->lines.size(), 1);
    EXPECT_TRUE(appLog->lines.first().startsWith("TypeError: ")) << appLog->lines.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrongShape,
    ::testing::Values(
        ShapeCase{"RecordGivenAList", "/user/queryDeviceInfo/1", Json::array(),
                  [](ApiClients& t) { runTask(t.device.queryDeviceInfo(1)); }},
        ShapeCase{"ListGivenARecord", "/user/queryDeviceHistory/1", Json::object(),
                  [](ApiClients& t) { runTask(t.device.queryDeviceHistory(1)); }},
        ShapeCase{"ListWithANonObject", "/user/queryDeviceHistory/1", Json::array({Json::object(), 3}),
                  [](ApiClients& t) { runTask(t.device.queryDeviceHistory(1)); }},
        ShapeCase{"MergedPageNotAnObjectReadInTheWorker", "/user/queryDeviceMergeData", Json{{"hrvPage", 3}},
                  [](ApiClients& t) { runTask(t.device.queryDeviceMergeData(7, 1, 2, 3, 4, 5, 6, 12)); }},
        ShapeCase{"PageWithoutPage", "/user/queryDevicePage", Json{{"result", Json::array()}},
                  [](ApiClients& t) { runTask(t.device.queryDevicePage(1, 1)); }},
        ShapeCase{"MerchantWithoutDepartments", "/item/queryAllMerchantConfig", Json{{"packages", Json::array()}},
                  [](ApiClients& t) { runTask(t.item.queryAllMerchantConfig(101)); }},
        ShapeCase{"NavFlowGivenAnObject", "/item/queryNavJsonInfo/3", Json::object(),
                  [](ApiClients& t) { runTask(t.item.queryNavJsonInfo(3)); }},
        ShapeCase{"ServerTimeAsText", "/user/getServerTime", Json("1700000000000"),
                  [](ApiClients& t) { runTask(t.user.getServerTime()); }},
        ShapeCase{"UndoneWithoutUnfinishedCount", "/user/queryUserTaskPageWithUndoneCnt",
                  Json{{"page", kPage}, {"result", Json::array()}},
                  [](ApiClients& t) { runTask(t.user.queryUserTaskPageWithUndoneCnt(3, 1, 7)); }},
        ShapeCase{"SubjectPageWithoutPage", "/workbench/querySubjectPage", Json{{"result", Json::array()}},
                  [](ApiClients& t) { runTask(t.subject.querySubjectPage(1, 5)); }},
        ShapeCase{"SubjectGivenAList", "/workbench/querySubjectById/3", Json::array(),
                  [](ApiClients& t) { runTask(t.subject.querySubjectById(3)); }},
        ShapeCase{"GroupsWithANonObject", "/workbench/queryResearchGroups/3", Json::array({Json::object(), "g"}),
                  [](ApiClients& t) { runTask(t.subject.queryResearchGroups(3)); }},
        ShapeCase{"TaskStatusAsText", "/user/changeUserTaskStatus/9/1", Json("1"),
                  [](ApiClients& t) { runTask(t.subject.changeUserTaskStatus(9, 1)); }},
        ShapeCase{"TransferMissingJobId", "/workbench/transferSubjectAudio/prod/3",
                  [] {
                      Json reply = framework::toJson(framework::FileUploadResp{});
                      reply.erase("jobId");
                      return reply;
                  }(),
                  [](ApiClients& t) { runTask(t.subject.transferSubjectAudio("prod", 3)); }},
        ShapeCase{"TriggersGivenARecord", "/workbench/queryTaskTriggerList/0", Json::object(),
                  [](ApiClients& t) { runTask(t.task.queryTaskTriggerList()); }},
        ShapeCase{"PatientsGivenAList", "/workbench/queryMyPatient", Json::array(),
                  [](ApiClients& t) { runTask(t.profile.queryMyPatient(-1, -1, 1, 20)); }},
        ShapeCase{"MergeDailyGivenAList", "/user/queryUserMergeDaily", Json::array(),
                  [](ApiClients& t) { runTask(t.user.queryUserMergeDaily(7, 1, 1)); }},
        ShapeCase{"ReportDetailGivenAText", "/user/report_detail", Json("report"),
                  [](ApiClients& t) { runTask(t.user.queryUserReportDetail(1)); }},
        ShapeCase{"ExportListGivenAText", "/user/queryUserQuizList", Json("[]"),
                  [](ApiClients& t) { runTask(t.exporter.queryUserQuizList(UserDataRequest{})); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiClients, AServerFailureReachesTheCallerWithItsMessage) {
    gateway.on(QStringLiteral("/user/queryDeviceInfo/1"), RestReply::envelope(500, std::nullopt, QStringLiteral("服务异常")));
    try {
        runTask(device.queryDeviceInfo(1));
        FAIL() << "no failure";
    } catch (const framework::Error& error) {
        EXPECT_EQ(error.message(), "服务异常");
    }
    EXPECT_EQ(appLog->lines.filter(QStringLiteral("DioError")).size(), 1)
        << appLog->lines.join(u'|').toStdString();
}

TEST_F(ApiClients, NullDataIsAFailureOfEveryStrictCall) {
    gateway.on(QStringLiteral("/item/queryMerchantConfig"), RestReply::envelope(200, Json()));
    EXPECT_THROW(runTask(item.queryMerchantConfig()), framework::Error);
}

TEST_F(ApiClients, ANavFlowTextThatIsNotJsonIsAFormatError) {
    gateway.on(QStringLiteral("/item/queryNavJsonInfo/3"), RestReply::envelope(200, Json("{not json")));
    try {
        runTask(item.queryNavJsonInfo(3));
        FAIL() << "no failure";
    } catch (const framework::JsonError&) {
        FAIL() << "a format error, not a type error";
    } catch (const framework::Error& error) {
        EXPECT_TRUE(error.message().startsWith("FormatException")) << error.message().toStdString();
    }
}

TEST_F(ApiClients, AnOssTokenThatIsNotJsonFails) {
    gateway.on(QStringLiteral("/item/oss/getOssToken"), RestReply::envelope(200, Json("token?")));
    EXPECT_THROW(runTask(device.getOssToken()), framework::Error);
}

// --- Subject uploads, downloads and record privacy ----------------------------------------------

TEST_F(ApiClients, ASubjectUploadGoesToTheUploadBaseUnderItsEncodedLabel) {
    QTemporaryDir dir;
    // Backslashes are part of the file's name on this system; the name sent is what follows the last.
    const QString filePath = dir.path() + QStringLiteral("/C:\\data\\a.png");
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PNG");
    file.close();
    Json reply = framework::toJson(framework::FileUploadResp{});
    reply["url"] = "https://files.example/a.png";
    framework::Endpoints::uploadUrl = gateway.baseUrl() + QStringLiteral("/up");
    gateway.on(QStringLiteral("/up/workbench/uploadSubjectPicture/*"), RestReply::envelope(200, reply));

    qint64 sent = 0;
    const auto resp = runTask(subject.uploadSubjectPicture(QStringLiteral("p/d?#"), 21, filePath,
                                                           [&](qint64 done, qint64) { sent = done; }));
    EXPECT_EQ(resp.url, "https://files.example/a.png");
    EXPECT_GT(sent, 0);
    const HttpRequest request = gateway.requests().last();
    EXPECT_EQ(request.target, "/api/v1/up/workbench/uploadSubjectPicture/p%2Fd%3F%23/21");
    const auto parts = request.multipartParts();
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0].fileName, QStringLiteral("a.png"));
    EXPECT_EQ(parts[1].body, "a.png");
    // "path" is the base name as well: the local folder stays on this machine.
    EXPECT_EQ(parts[2].body, "a.png");
}

TEST_F(ApiClients, CollectCreationAndTransferUseTheUploadBaseAndTheRestStayOnTheApiBase) {
    framework::Endpoints::uploadUrl = gateway.baseUrl() + QStringLiteral("/up");
    gateway.on(QStringLiteral("/up/workbench/createSubjectCollect"), RestReply::envelope(200, collectJson()));
    gateway.on(QStringLiteral("/up/workbench/transferSubjectAudio/prod/5"),
               RestReply::envelope(200, framework::toJson(framework::FileUploadResp{})));
    gateway.on(QStringLiteral("/workbench/hideSubjectCollect"), RestReply::envelope(200, collectJson()));
    runTask(subject.createSubjectCollect(21, "a.wav", "/rec/a.wav", 0));
    runTask(subject.transferSubjectAudio(QStringLiteral("prod"), 5));
    runTask(subject.hideSubjectCollect(5));
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/up/workbench/createSubjectCollect")), 1);
    EXPECT_EQ(gateway.requests(QStringLiteral("/up/workbench/transferSubjectAudio/prod/5")).value(0).method, "PUT");
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/workbench/hideSubjectCollect")), 1);
}

TEST_F(ApiClients, AnAudioUploadWhoseReplyLacksAKeyFailsAfterSending) {
    QTemporaryDir dir;
    const QString filePath = dir.filePath(QStringLiteral("take.wav"));
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    gateway.on(QStringLiteral("/workbench/uploadSubjectAudio/prod/4"), RestReply::envelope(200, Json{{"url", "u"}}));
    EXPECT_THROW(runTask(subject.uploadSubjectAudio(QStringLiteral("prod"), 4, filePath)), framework::JsonError);
    EXPECT_EQ(gateway.requests(QStringLiteral("/workbench/uploadSubjectAudio/prod/4")).value(0).multipartParts().value(0).body,
              "RIFF");
    EXPECT_EQ(appLog->lines.size(), 1);
}

TEST_F(ApiClients, ACollectDownloadStreamsIntoTheFileAndAFailureIsRecorded) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("collect.png"));
    gateway.on(QStringLiteral("/workbench/downloadSubjectCollect/7"), RestReply::file("PNGDATA"));
    qint64 received = 0;
    runTask(subject.downloadSubjectCollect(7, target, [&](qint64 done, qint64) { received = done; }));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "PNGDATA");
    EXPECT_EQ(received, 7);
    EXPECT_EQ(gateway.requests(QStringLiteral("/workbench/downloadSubjectCollect/7")).value(0).method, "GET");

    gateway.on(QStringLiteral("/workbench/downloadSubjectCollect/8"), RestReply::raw(500, "nope"));
    EXPECT_THROW(runTask(subject.downloadSubjectCollect(8, dir.filePath(QStringLiteral("b.png")))),
                 framework::Error);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.png"))));
    EXPECT_FALSE(appLog->lines.isEmpty());
}

TEST_F(ApiClients, NullOrMissingDataFailsTheSubjectCalls) {
    gateway.on(QStringLiteral("/workbench/querySubjectById/3"), RestReply::envelope(200, Json()));
    EXPECT_THROW(runTask(subject.querySubjectById(3)), framework::Error);
    gateway.on(QStringLiteral("/workbench/queryResearchProjectList"), RestReply::envelope(200));
    EXPECT_THROW(runTask(subject.queryResearchProjectList()), framework::Error);
    gateway.on(QStringLiteral("/user/changeUserTaskStatusAll/4/0/1"), RestReply::envelope(200, Json()));
    EXPECT_THROW(runTask(subject.changeUserTaskStatusAll(4)), framework::Error);
}

TEST_F(ApiClients, NothingOfASubjectRecordReachesTheLog) {
    Json subjectRecord = subjectJson();
    subjectRecord["name"] = "王秀英";
    gateway.on(QStringLiteral("/workbench/querySubjectPage"), RestReply::envelope(200, pageOf(subjectRecord)));
    EXPECT_EQ(runTask(subject.querySubjectPage(1, 5)).result->first().name, "王秀英");
    subjectRecord["id"] = "王秀英";
    gateway.on(QStringLiteral("/workbench/querySubjectById/21"), RestReply::envelope(200, subjectRecord));
    EXPECT_THROW(runTask(subject.querySubjectById(21)), framework::JsonError);
    ASSERT_EQ(appLog->lines.size(), 1);
    EXPECT_FALSE(appLog->lines.first().contains(QStringLiteral("王秀英"))) << appLog->lines.first().toStdString();
}

// --- Library: lenient lists -----------------------------------------------------------------

struct LenientCase {
    const char* name;
    Json data;
    QList<std::optional<qint64>> ids;
};

void PrintTo(const LenientCase& c, std::ostream* out) {
    *out << c.name;
}

class LibraryLists : public ApiClients, public ::testing::WithParamInterface<LenientCase> {};

TEST_P(LibraryLists, SkipWhatIsNotAnObjectAndNeverFailOnData) {
    const LenientCase& c = GetParam();
    gateway.on(QStringLiteral("/item/queryQuizConfigResource/1"), RestReply::envelope(200, c.data));
    gateway.on(QStringLiteral("/item/queryToolsResource/1"), RestReply::envelope(200, c.data));
    gateway.on(QStringLiteral("/item/queryResources/3/1"), RestReply::envelope(200, c.data));
    QList<std::optional<qint64>> quiz, tools, resources;
    for (const QuizConfig& vo : runTask(library.queryQuizConfigResource(1))) {
        quiz << vo.id();
    }
    for (const ToolsConfig& vo : runTask(library.queryToolsResource(1))) {
        tools << vo.id();
    }
    for (const ResourceInfo& info : runTask(library.queryResources(ResSubTypes::mp3Meditation, ResType::audio))) {
        resources << info.id;
    }
    EXPECT_EQ(quiz, c.ids);
    EXPECT_EQ(tools, c.ids);
    EXPECT_EQ(resources, c.ids);
    EXPECT_TRUE(appLog->lines.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, LibraryLists,
                         ::testing::Values(LenientCase{"AMap", Json{{"id", 1}}, {}},
                                           LenientCase{"ANumber", Json(3), {}},
                                           LenientCase{"AText", Json("[]"), {}},
                                           LenientCase{"Mixed", Json::array({1, Json{{"id", "5"}}, nullptr}), {5}},
                                           LenientCase{"InOrder",
                                                       Json::array({Json{{"id", 2}}, Json{{"id", 1.9}}, "x"}),
                                                       {2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiClients, ALibraryEnvelopeFailureIsRecordedOnceThroughTheDelegate) {
    gateway.on(QStringLiteral("/item/queryResources/3/1"), RestReply::envelope(500, std::nullopt, QStringLiteral("x")));
    EXPECT_THROW(runTask(library.queryResources(ResSubTypes::mp3Meditation, ResType::audio)), framework::Error);
    EXPECT_EQ(appLog->lines.filter(QStringLiteral("DioError")).size(), 1);
}

struct VoCase {
    const char* name;
    Json raw;
    std::optional<qint64> id;
    std::optional<QString> name_;
};

void PrintTo(const VoCase& c, std::ostream* out) {
    *out << c.name;
}

class LibraryVo : public ::testing::TestWithParam<VoCase> {};

TEST_P(LibraryVo, ReadsLeniently) {
    const LibraryRawVo vo(GetParam().raw);
    EXPECT_EQ(vo.id(), GetParam().id);
    EXPECT_EQ(vo.name(), GetParam().name_);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryVo,
    ::testing::Values(VoCase{"FractionTruncated", Json{{"id", 3.9}}, 3, {}},
                      VoCase{"NegativeFractionTowardZero", Json{{"id", -3.9}}, -3, {}},
                      VoCase{"DecimalText", Json{{"id", "42"}}, 42, {}},
                      VoCase{"NonNumericText", Json{{"id", "x"}}, {}, {}},
                      VoCase{"Boolean", Json{{"id", true}}, {}, {}},
                      VoCase{"NullId", Json{{"id", nullptr}}, {}, {}},
                      VoCase{"EmptyName", Json{{"name", ""}}, {}, {}},
                      VoCase{"NumericName", Json{{"name", 12}}, {}, QStringLiteral("12")},
                      VoCase{"ChineseName", Json{{"name", "睡眠量表"}}, {}, QStringLiteral("睡眠量表")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryConfigVo, ReadsTheWrappedMapAtEveryCall) {
    const QuizConfig quiz = QuizConfig::fromJson(
        Json{{"language", "2"}, {"minutes", 7.5}, {"intro", ""}, {"img", "a.png"}, {"subName", 1}, {"extra", 1}});
    EXPECT_EQ(quiz.language(), 2);
    EXPECT_EQ(quiz.minutes(), 7);
    EXPECT_EQ(quiz.intro(), std::nullopt);
    EXPECT_EQ(quiz.img(), QStringLiteral("a.png"));
    EXPECT_EQ(quiz.subName(), QStringLiteral("1"));
    EXPECT_EQ(quiz.raw()["extra"], 1) << "the whole map is kept";
}

// --- Export and download departures ---------------------------------------------------------

TEST_F(ApiClients, HospitalRepliesReachTheLogOnlyAsCounts) {
    const Json rows = Json::array({Json{{"patIndex", "P1"}, {"patIdNo", "110101199001011234"}, {"dataRows", Json::array()}}});
    gateway.on(QStringLiteral("/workbench/queryOraPatientsTableRows"), RestReply::envelope(200, rows));
    gateway.on(QStringLiteral("/workbench/queryOraPatientMetadata"), RestReply::envelope(200, Json::array()));
    framework::Config::isInternal = false;
    EXPECT_EQ(runTask(exporter.queryOraPatientsTableRows(patientsRequest())).size(), 1);
    EXPECT_TRUE(runTask(exporter.queryOraPatientMetadata()).isEmpty());
    EXPECT_EQ(appLog->lines, (QStringList{"queryOraPatientsTableRows: 1 entries", "queryOraPatientMetadata: 0 entries"}));
}

struct RawCase {
    const char* name;
    RestReply reply;
    QString text;
};

void PrintTo(const RawCase& c, std::ostream* out) {
    *out << c.name;
}

class RawDownload : public ApiClients, public ::testing::WithParamInterface<RawCase> {};

TEST_P(RawDownload, ReturnsTheBodyUnread) {
    gateway.on(QStringLiteral("/workbench/downloadSubjectData"), GetParam().reply);
    EXPECT_EQ(runTask(download.downloadSubjectDataRaw(SubjectDownloadRequest{5, 0, 10, {}})), GetParam().text);
    EXPECT_TRUE(appLog->lines.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RawDownload,
    ::testing::Values(RawCase{"ErrorEnvelope", RestReply::raw(200, R"({"code":500,"errorMsg":"x"})", "application/json"),
                              QStringLiteral(R"({"code":500,"errorMsg":"x"})")},
                      RawCase{"PlainText", RestReply::raw(200, "科研数据"), QStringLiteral("科研数据")},
                      RawCase{"Empty", RestReply::raw(200, ""), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SubjectDownload, TwoRequiredListsAndSevenNulls) {
    const SubjectDownloadVO vo =
        readSubjectDownload(QStringLiteral(R"({"code":200,"data":{"quizList":[],"summaryList":[]}})"));
    EXPECT_TRUE(vo.quizList.isEmpty());
    EXPECT_TRUE(vo.summaryList.isEmpty());
    EXPECT_FALSE(vo.heartList || vo.bloodOxygenList || vo.hrvList || vo.sleepList || vo.stepList ||
                 vo.temperatureList || vo.bloodPressureList);
    const Json written = framework::toJson(vo);
    EXPECT_EQ(written.dump(),
              R"({"quizList":[],"summaryList":[],"heartList":null,"bloodOxygenList":null,"hrvList":null,)"
              R"("sleepList":null,"stepList":null,"temperatureList":null,"bloodPressureList":null})");
}

TEST(SubjectDownload, RefusesWhatIsNoDownload) {
    const char* const texts[] = {
        R"({"code":200,"data":{"summaryList":[]}})",
        R"({"code":200,"data":{"quizList":{},"summaryList":[]}})",
        R"({"code":200,"data":{"quizList":[],"summaryList":[],"heartList":[1]}})",
        R"({"code":500,"errorMsg":"无权下载"})",
        R"(not json)",
        R"([])",
    };
    for (const char* text : texts) {
        EXPECT_THROW(readSubjectDownload(QString::fromUtf8(text)), framework::Error) << text;
    }
}

TEST(PathArguments, DotSegmentsAreRefused) {
    EXPECT_THROW(api::joinPath(QStringLiteral("http://h/a"), {QStringLiteral("..")}), framework::Error);
    EXPECT_THROW(api::joinPath(QStringLiteral("http://h/a"), {QStringLiteral(".")}), framework::Error);
    EXPECT_EQ(api::joinPath(QStringLiteral("http://h/a"), {QStringLiteral("..."), qint64(-1)}),
              "http://h/a/.../-1");
}

// --- Path arguments -------------------------------------------------------------------------

struct SegmentCase {
    const char* name;
    QString segment;
    const char* encoded;
};

void PrintTo(const SegmentCase& c, std::ostream* out) {
    *out << c.name;
}

class PathSegments : public ApiClients, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(PathSegments, StayOneSegmentOnTheWire) {
    const SegmentCase& c = GetParam();
    const QString url = api::joinPath(gateway.baseUrl() + QStringLiteral("/workbench/globalCodeExist"),
                                      {c.segment, qint64(7)});
    EXPECT_TRUE(url.endsWith(QStringLiteral("/workbench/globalCodeExist/") + QString::fromLatin1(c.encoded) +
                             QStringLiteral("/7")))
        << url.toStdString();
    gateway.on(QStringLiteral("/workbench/globalCodeExist/*"), RestReply::envelope(200, Json(true)));
    runTask(dio->get(url));
    const HttpRequest request = gateway.requests().last();
    EXPECT_EQ(request.target, "/api/v1/workbench/globalCodeExist/" + QByteArray(c.encoded) + "/7");
    EXPECT_TRUE(request.query.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, PathSegments,
                         ::testing::Values(SegmentCase{"Slash", QStringLiteral("a/b"), "a%2Fb"},
                                           SegmentCase{"Question", QStringLiteral("a?b=1"), "a%3Fb%3D1"},
                                           SegmentCase{"Hash", QStringLiteral("a#b"), "a%23b"},
                                           SegmentCase{"Percent", QStringLiteral("100%"), "100%25"},
                                           SegmentCase{"Chinese", QStringLiteral("编码"), "%E7%BC%96%E7%A0%81"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::models
