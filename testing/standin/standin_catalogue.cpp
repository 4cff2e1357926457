#include "testing/standin/standin_catalogue.h"

#include "framework/config/endpoints.h"
#include "framework/models/account/user_info.h"
#include "framework/models/navigation/chat_config.h"
#include "framework/models/user_data/user_task.h"
#include "framework/models/user_data/user_task_status.h"
#include "models/devices/device_history.h"
#include "models/devices/device_info.h"
#include "models/devices/device_merge_detail_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/export/export_metadata.h"
#include "models/media/resource_info.h"
#include "testing/http_request.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_catalogue_access.h"
#include "testing/standin/standin_nav_flow.h"
#include "testing/standin/standin_research_access.h"
#include "testing/standin/standin_subjects.h"

#include <QDateTime>
#include <QPointer>

#include <cmath>

namespace qd::test {

using framework::Endpoint;
using framework::Endpoints;
using framework::Json;

namespace {

constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kDayMs = 24 * kHourMs;
constexpr auto kOtherMerchant = "Northwind";
constexpr qint64 kRingId = 12;
constexpr qint64 kBandId = 13;
// The first two subjects of the research sample (group 711 and 712 of project 71).
constexpr qint64 kRingWearer = 5001;
constexpr qint64 kBandWearer = 5002;

std::string text(const QString& value) {
    return framework::toStdString(value);
}

Json page(const Json& list, qint64 current = 1, qint64 size = 10000) {
    return Json{{"page", {{"size", size}, {"total", list.size()}, {"current", current}}}, {"result", list}};
}

Json node(const char* label, qint64 nodeId, qint64 nodeType) {
    return Json{{"text", label}, {"nodeId", nodeId}, {"nodeType", nodeType}, {"marks", Json::array()}};
}

Json dept(const char* label, qint64 nodeId, qint64 deptId) {
    Json json = node(label, nodeId, 0);
    json["deptId"] = deptId;
    return json;
}

Json device(qint64 id, qint64 userId, const char* name, const char* mac, qint64 type, const char* merchant,
            qint64 now) {
    models::DeviceInfo info;
    info.id = id;
    info.userId = userId;
    info.name = QString::fromUtf8(name);
    info.macName = QString::fromUtf8(name);
    info.macAddress = QString::fromLatin1(mac);
    info.type = type;
    info.status = 1;
    info.merchant = QString::fromUtf8(merchant);
    info.batteryLevel = 76;
    info.bindTime = now - 7 * kDayMs;
    info.createTime = now - 7 * kDayMs;
    info.reportTime = now - kHourMs;
    return framework::toJson(info);
}

// A week of ring data: hourly heart rate, four-hourly blood oxygen and a daily variability test.
Json mergedWeek(qint64 now) {
    const qint64 start = now - 7 * kDayMs;
    Json heart = Json::array();
    Json oxygen = Json::array();
    Json hrv = Json::array();
    for (qint64 hour = 0; hour < 7 * 24; ++hour) {
        const qint64 time = start + hour * kHourMs;
        const qint64 daily = qint64(std::lround(8 * std::sin(double(hour % 24) / 24.0 * 6.283)));
        heart.push_back(framework::toJson(models::DwdDeviceStaticHeartData{kRingId, time, 68 + daily, false}));
        if (hour % 4 == 0) {
            models::DwdDeviceSpo2Data spo2;
            spo2.deviceId = kRingId;
            spo2.recordTime = time;
            spo2.bloodOxygen = 96 + hour % 3;
            oxygen.push_back(framework::toJson(spo2));
        }
        if (hour % 24 == 7) {
            models::DwdDeviceHrvData test;
            test.deviceId = kRingId;
            test.recordTime = time;
            test.hrv = 42 + hour / 24;
            test.stress = 30 + hour % 5;
            test.heartRate = 64;
            test.highBloodPressure = 118;
            test.lowBloodPressure = 76;
            hrv.push_back(framework::toJson(test));
        }
    }
    return Json{{"heartRatePage", page(heart)}, {"bloodOxygenPage", page(oxygen)}, {"hrvPage", page(hrv)}};
}

Json resource(qint64 id, const char* name, qint64 type, qint64 subtype, qint64 now) {
    models::ResourceInfo info;
    info.id = id;
    info.name = QString::fromUtf8(name);
    info.merchant = QString::fromLatin1(StandInBackend::kSampleMerchant);
    info.url = QStringLiteral("https://assets.example.org/library/%1").arg(id);
    info.type = type;
    info.subtype = subtype;
    info.uploaderId = 1001;
    info.createTime = now - 30 * kDayMs;
    info.updateTime = now - 30 * kDayMs;
    return info.toJson();
}

Json chatConfig(qint64 id, const char* name, int type) {
    framework::ChatConfig config;
    config.id = id;
    config.name = QString::fromUtf8(name);
    config.type = type;
    config.merchant = QString::fromLatin1(StandInBackend::kSampleMerchant);
    return framework::toJson(config);
}

Json quenbySection(qint64 now) {
    const Json navCategories = standInNavCatalogue();
    Json deviceMetadata = Json::array();
    const char* const kinds[] = {"心率", "血氧", "心率变异性"};
    for (int i = 0; i < 3; ++i) {
        models::DeviceHealthMetadataVO vo;
        vo.type = i + 1;
        vo.name = QString::fromUtf8(kinds[i]);
        deviceMetadata.push_back(framework::toJson(vo));
    }
    models::DeviceHistory worn;
    worn.id = 1;
    worn.userId = kRingWearer;
    worn.deviceId = kRingId;
    worn.startTime = now - 7 * kDayMs;
    worn.deviceName = QStringLiteral("QD Ring");
    return Json{
        {"merchantConfig",
         {{"packages", Json::array()},
          {"maps", Json::array()},
          {"inpatientDept", Json::array({dept("心内科", 1, 11), dept("神经内科", 2, 12)})},
          {"outpatientDept", Json::array({dept("心理门诊", 3, 21)})}}},
        {"navCategories", {{"1", navCategories}}},
        {"navCategoriesByLanguage", {{"1", navCategories}}},
        {"chatConfigs",
         {{"7", Json::array({chatConfig(71, "PHQ-9 抑郁筛查", 7)})},
          {"8", Json::array({chatConfig(81, "基本信息表", 8)})}}},
        {"navFlows", {{"1", R"({"id":"nav-1","nodes":{},"chatFlowType":26})"}, {"2", standInNavFlowText()}}},
        {"resources", Json::array({resource(301, "海浪白噪音", 3, 2, now), resource(302, "正念冥想十分钟", 3, 1, now),
                                   resource(303, "科研封面", 7, 1, now)})},
        {"quizConfigs",
         {{"1", Json::array({Json{{"id", 71}, {"name", "PHQ-9 抑郁筛查"}, {"language", 1}, {"minutes", 5},
                                  {"intro", "近两周的情绪状态"}, {"img", ""}, {"subName", "自评"}},
                             Json{{"id", 72}, {"name", "匹兹堡睡眠质量指数"}, {"language", 1}, {"minutes", 10},
                                  {"intro", "近一个月的睡眠"}, {"img", ""}, {"subName", "PSQI"}}})}}},
        {"toolsConfigs",
         {{"1", Json::array({Json{{"id", 91}, {"name", "呼吸训练"}, {"language", 1}, {"minutes", 3}}})}}},
        {"devices", Json::array({device(kRingId, kRingWearer, "QD Ring", "C0:FF:EE:00:00:12", 1, "Quenby", now),
                                 device(kBandId, kBandWearer, "QD Band", "C0:FF:EE:00:00:13", 2, "Quenby", now)})},
        {"deviceHistory", {{std::to_string(kRingWearer), Json::array({framework::toJson(worn)})}}},
        {"mergeData", {{std::to_string(kRingWearer), mergedWeek(now)}}},
        {"exportMetadata", {{"device", deviceMetadata}, {"patient", Json::array()}}},
        {"patients",
         Json::array({Json{{"patIdNo", "P0001"}, {"patientName", "张*"}, {"sexName", "男"}},
                      Json{{"patIdNo", "P0002"}, {"patientName", "李*"}, {"sexName", "女"}}})},
        {"comments", Json::object()},
        {"reports", Json::object()},
    };
}

Json northwindSection(qint64 now) {
    return Json{{"merchantConfig",
                 {{"packages", Json::array()},
                  {"maps", Json::array()},
                  {"inpatientDept", Json::array()},
                  {"outpatientDept", Json::array()}}},
                // Its ring is worn by nobody of the research sample.
                {"devices", Json::array({device(31, 0, "NW Ring", "C0:FF:EE:00:00:31", 1, kOtherMerchant, now)})}};
}

}  // namespace

namespace catalogue {

// --- Access ---------------------------------------------------------------------------------

const Json& at(const Json& object, const std::string& key) {
    static const Json null;
    if (!object.is_object()) {
        return null;
    }
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

std::string merchantOf(const StandInAccount& account) {
    return text(account.user.merchant.value_or(QString()));
}

const Json& sectionOf(const StandInBackend& backend, const StandInAccount& account) {
    return at(backend.catalogue(), merchantOf(account));
}

// A list of the section, or an empty one.
Json listAt(const Json& object, const std::string& key) {
    const Json& value = at(object, key);
    return value.is_array() ? value : Json::array();
}

Json body(const HttpRequest& request) {
    const Json json = request.json();
    if (!json.is_object()) {
        StandInBackend::refuseRequest(400, QStringLiteral("请求格式错误"));
    }
    return json;
}

qint64 integerOf(const Json& object, const char* key) {
    const Json& value = at(object, key);
    if (value.is_number()) {
        return qint64(value.get<double>());
    }
    StandInBackend::refuseRequest(400, QStringLiteral("参数 %1 格式错误").arg(QLatin1String(key)));
}

// The decimal path arguments after the endpoint's own path.
QList<qint64> pathArgs(const HttpRequest& request, const Endpoint& endpoint) {
    const QString rest = request.path.mid(endpoint.path().size());
    QList<qint64> args;
    for (const QString& segment : rest.split(u'/', Qt::SkipEmptyParts)) {
        bool ok = false;
        args << segment.toLongLong(&ok);
        if (!ok) {
            StandInBackend::refuseRequest(400, QStringLiteral("参数格式错误"));
        }
    }
    if (args.isEmpty()) {
        StandInBackend::refuseRequest(400, QStringLiteral("缺少参数"));
    }
    return args;
}

bool contains(const Json& list, qint64 id) {
    for (const Json& value : listAt(Json{{"l", list}}, "l")) {
        if (value.is_number() && qint64(value.get<double>()) == id) {
            return true;
        }
    }
    return false;
}

// Subjects of the research sample in the caller's projects.
void requireSubject(const StandInBackend& backend, const StandInAccount& caller, qint64 userId) {
    research_access::visibleSubject(backend, caller, research_access::SubjectKey::User, userId);
}

// The merchant and index of a device; another merchant's device is refused.
std::pair<std::string, std::size_t> requireDevice(const StandInBackend& backend, const StandInAccount& caller,
                                                  qint64 id) {
    for (const auto& [merchant, section] : backend.catalogue().items()) {
        const Json devices = listAt(section, "devices");
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (at(devices[i], "id") == Json(id)) {
                if (merchant != merchantOf(caller)) {
                    StandInBackend::refuseRequest(403, QStringLiteral("无权操作该设备"));
                }
                return {merchant, i};
            }
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("设备不存在"));
}

Json deviceAt(const StandInBackend& backend, const std::pair<std::string, std::size_t>& where) {
    return backend.catalogue()[where.first]["devices"][where.second];
}

}  // namespace catalogue

namespace {

using namespace catalogue;

// --- Item configuration, library and mirror -------------------------------------------------

Json navJsonInfo(StandInBackend& backend, const HttpRequest& request) {
    const Json& flow = at(at(sectionOf(backend, backend.sessionOf(request)), "navFlows"),
                          std::to_string(pathArgs(request, Endpoints::queryNavJsonInfo).first()));
    if (!flow.is_string()) {
        StandInBackend::refuseRequest(404, QStringLiteral("导航不存在"));
    }
    return flow;
}

Json configResources(StandInBackend& backend, const HttpRequest& request) {
    const Json& section = sectionOf(backend, backend.sessionOf(request));
    const QList<qint64> args = pathArgs(request, Endpoints::queryConfigResources);
    // "/1/<language>" asks for resource set 1 by language.
    return args.size() == 2 ? listAt(at(section, "navCategoriesByLanguage"), std::to_string(args[1]))
                            : listAt(at(section, "navCategories"), std::to_string(args[0]));
}

Json configResSimples(StandInBackend& backend, const HttpRequest& request) {
    return listAt(at(sectionOf(backend, backend.sessionOf(request)), "chatConfigs"),
                  std::to_string(pathArgs(request, Endpoints::queryConfigResSimples).first()));
}

Json libraryResources(StandInBackend& backend, const HttpRequest& request) {
    const Json& section = sectionOf(backend, backend.sessionOf(request));
    const QList<qint64> args = pathArgs(request, Endpoint(framework::EndpointBase::Rest, u"/item/queryResources"));
    Json list = Json::array();
    for (const Json& item : listAt(section, "resources")) {
        if (at(item, "type") == Json(args.value(0)) && at(item, "subtype") == Json(args.value(1))) {
            list.push_back(item);
        }
    }
    return list;
}

Json libraryQuizConfigs(StandInBackend& backend, const HttpRequest& request) {
    const qint64 language =
        pathArgs(request, Endpoint(framework::EndpointBase::Rest, u"/item/queryQuizConfigResource")).first();
    return listAt(at(sectionOf(backend, backend.sessionOf(request)), "quizConfigs"), std::to_string(language));
}

Json libraryTools(StandInBackend& backend, const HttpRequest& request) {
    const qint64 language =
        pathArgs(request, Endpoint(framework::EndpointBase::Rest, u"/item/queryToolsResource")).first();
    return listAt(at(sectionOf(backend, backend.sessionOf(request)), "toolsConfigs"), std::to_string(language));
}

Json patientProfileSimple(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    for (const Json& patient : listAt(sectionOf(backend, backend.sessionOf(request)), "patients")) {
        if (at(patient, "patIdNo") == at(query, "patIdNo")) {
            return patient;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("患者不存在"));
}

// --- Devices --------------------------------------------------------------------------------

Json addDeviceInfo(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    Json device = body(request);
    qint64 next = 100;
    for (const auto& [merchant, section] : backend.catalogue().items()) {
        for (const Json& known : listAt(section, "devices")) {
            next = std::max(next, integerOf(known, "id") + 1);
        }
    }
    device["id"] = next;
    device["merchant"] = merchantOf(caller);
    device["createTime"] = QDateTime::currentMSecsSinceEpoch();
    const Json stored = framework::toJson(framework::fromJson<models::DeviceInfo>(device));
    backend.changeCatalogue([&](Json& catalogue) { catalogue[merchantOf(caller)]["devices"].push_back(stored); });
    return stored;
}

Json updateDeviceInfo(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json change = body(request);
    const auto where = requireDevice(backend, caller, integerOf(change, "id"));
    Json device = deviceAt(backend, where);
    for (const auto& [key, value] : change.items()) {
        if (key != "id" && key != "merchant") {
            device[key] = value;
        }
    }
    const Json stored = framework::toJson(framework::fromJson<models::DeviceInfo>(device));
    backend.changeCatalogue([&](Json& catalogue) { catalogue[where.first]["devices"][where.second] = stored; });
    return stored;
}

Json resetDevice(StandInBackend& backend, const HttpRequest& request) {
    const auto where = requireDevice(backend, backend.sessionOf(request), integerOf(body(request), "id"));
    Json device = deviceAt(backend, where);
    device["userId"] = 0;
    device["resetTime"] = QDateTime::currentMSecsSinceEpoch();
    backend.changeCatalogue([&](Json& catalogue) { catalogue[where.first]["devices"][where.second] = device; });
    return device;
}

Json queryDeviceInfo(StandInBackend& backend, const HttpRequest& request) {
    return deviceAt(backend, requireDevice(backend, backend.sessionOf(request),
                                           pathArgs(request, Endpoints::queryDeviceInfo).first()));
}

Json deviceByMacAddress(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    if (at(query, "merchant") != Json(merchantOf(caller))) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权查看该商户的设备"));
    }
    for (const Json& device : listAt(sectionOf(backend, caller), "devices")) {
        if (at(device, "macAddress") == at(query, "macAddress")) {
            return device;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("设备不存在"));
}

Json devicePage(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const QString keyword = framework::toQString(at(query, "keyword").is_string() ? at(query, "keyword").get<std::string>()
                                                                                 : std::string());
    Json matches = Json::array();
    for (const Json& device : listAt(sectionOf(backend, caller), "devices")) {
        const QString name = framework::toQString(at(device, "name").get<std::string>()) + u' ' +
                             framework::toQString(at(device, "macAddress").get<std::string>());
        if (at(device, "type") == at(query, "type") && name.contains(keyword, Qt::CaseInsensitive)) {
            matches.push_back(device);
        }
    }
    const qint64 current = std::max<qint64>(1, integerOf(query, "current"));
    const qint64 size = std::max<qint64>(1, integerOf(query, "size"));
    Json slice = Json::array();
    for (qint64 i = (current - 1) * size; i < qint64(matches.size()) && i < current * size; ++i) {
        slice.push_back(matches[std::size_t(i)]);
    }
    Json reply = page(slice, current, size);
    reply["page"]["total"] = matches.size();
    return reply;
}

Json deviceHistory(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 userId = pathArgs(request, Endpoints::queryDeviceHistory).first();
    requireSubject(backend, caller, userId);
    return listAt(at(sectionOf(backend, caller), "deviceHistory"), std::to_string(userId));
}

Json deviceMergeData(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 userId = integerOf(body(request), "userId");
    requireSubject(backend, caller, userId);
    const Json& merged = at(at(sectionOf(backend, caller), "mergeData"), std::to_string(userId));
    return merged.is_object() ? merged : Json::object();
}

Json deviceMergeDetail(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    requireSubject(backend, caller, integerOf(body(request), "userId"));
    return framework::toJson(models::DeviceMergeDetailData{});
}

// Notes the latest report of a device in the section's "reports".
void noteReport(StandInBackend& backend, const std::pair<std::string, std::size_t>& where, const char* kind,
                const Json& value) {
    const std::string id = std::to_string(integerOf(deviceAt(backend, where), "id"));
    backend.changeCatalogue([&](Json& catalogue) { catalogue[where.first]["reports"][id][kind] = value; });
}

Json deviceBattery(StandInBackend& backend, const HttpRequest& request) {
    const Json report = body(request);
    const auto where = requireDevice(backend, backend.sessionOf(request), integerOf(report, "id"));
    const qint64 level = integerOf(report, "batteryLevel");
    backend.changeCatalogue([&](Json& catalogue) {
        Json& device = catalogue[where.first]["devices"][where.second];
        device["batteryLevel"] = level;
        device["reportTime"] = QDateTime::currentMSecsSinceEpoch();
    });
    return true;
}

Json transferTime(StandInBackend& backend, const HttpRequest& request) {
    const Json report = body(request);
    const auto where = requireDevice(backend, backend.sessionOf(request), integerOf(report, "deviceId"));
    noteReport(backend, where, "transferTime", Json{{"recordTime", integerOf(report, "recordTime")},
                                                    {"dataType", integerOf(report, "dataType")}});
    return true;
}

// One handler per record kind: the rows must be a list of objects; the count is noted.
template <const Endpoint& kEndpoint>
Json recordUpload(StandInBackend& backend, const HttpRequest& request) {
    const auto where =
        requireDevice(backend, backend.sessionOf(request), pathArgs(request, kEndpoint).first());
    const Json rows = request.json();
    if (!rows.is_array()) {
        StandInBackend::refuseRequest(400, QStringLiteral("请求格式错误"));
    }
    const std::string kind = text(kEndpoint.path().section(u'/', -1));
    noteReport(backend, where, kind.c_str(), Json(rows.size()));
    return true;
}

Json ossToken(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    // The stand-in keeps no object store: the credentials open nothing.
    const Json credentials = {{"securityToken", "standin"},
                              {"accessKeySecret", "standin"},
                              {"accessKeyId", "standin"},
                              {"expiration", text(QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODate))}};
    return credentials.dump();
}

// --- Export and download --------------------------------------------------------------------

Json deviceHealthMetadata(StandInBackend& backend, const HttpRequest& request) {
    return listAt(at(sectionOf(backend, backend.sessionOf(request)), "exportMetadata"), "device");
}

Json patientMetadata(StandInBackend& backend, const HttpRequest& request) {
    return listAt(at(sectionOf(backend, backend.sessionOf(request)), "exportMetadata"), "patient");
}

Json formMetadata(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    body(request);
    return Json::array();
}

Json quizMetadata(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    body(request);
    return Json::array();
}

void requireSubjects(StandInBackend& backend, const StandInAccount& caller, const Json& ids) {
    for (const Json& id : listAt(Json{{"l", ids}}, "l")) {
        requireSubject(backend, caller, id.is_number() ? qint64(id.get<double>()) : 0);
    }
}

Json deviceHealthRows(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    requireSubjects(backend, caller, at(query, "userIds"));
    Json rows = Json::array();
    for (const Json& id : listAt(query, "userIds")) {
        rows.push_back(Json{{"userId", id}, {"dataRows", Json::array()}});
    }
    return rows;
}

Json patientRows(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    body(request);
    return Json::array();
}

Json userFormList(StandInBackend& backend, const HttpRequest& request) {
    requireSubject(backend, backend.sessionOf(request), integerOf(body(request), "userId"));
    return Json::array();
}

Json userQuizList(StandInBackend& backend, const HttpRequest& request) {
    requireSubject(backend, backend.sessionOf(request), integerOf(body(request), "userId"));
    return Json::array();
}

Json groupFormList(StandInBackend& backend, const HttpRequest& request) {
    requireSubjects(backend, backend.sessionOf(request), at(body(request), "userIds"));
    return Json::array();
}

Json groupQuizList(StandInBackend& backend, const HttpRequest& request) {
    requireSubjects(backend, backend.sessionOf(request), at(body(request), "userIds"));
    return Json::array();
}

Json downloadSubjectData(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 subjectId = integerOf(query, "subjectId");
    requireSubject(backend, caller, subjectId);
    const qint64 start = integerOf(query, "startTime");
    const qint64 end = integerOf(query, "endTime");
    Json heart = Json::array();
    const Json& merged = at(at(sectionOf(backend, caller), "mergeData"), std::to_string(subjectId));
    for (const Json& row : listAt(at(merged, "heartRatePage"), "result")) {
        const qint64 time = integerOf(row, "recordTime");
        if (time >= start && time <= end) {
            heart.push_back(row);
        }
    }
    return Json{{"quizList", Json::array()}, {"summaryList", Json::array()}, {"heartList", heart}};
}

// --- User tasks and comments ----------------------------------------------------------------

Json serverTime(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    return QDateTime::currentMSecsSinceEpoch();
}

Json tasksOf(StandInBackend& backend, const StandInAccount& caller, qint64 userId) {
    requireSubject(backend, caller, userId);
    return listAt(at(backend.research(), "tasks"), std::to_string(userId));
}

Json addUserTask(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    Json task = body(request);
    const qint64 userId = integerOf(task, "userId");
    requireSubject(backend, caller, userId);
    task["id"] = research_access::nextTaskId(backend.research());
    task["createTime"] = QDateTime::currentMSecsSinceEpoch();
    const Json stored = framework::toJson(framework::fromJson<framework::UserTask>(task));
    backend.changeResearch([&](Json& research) { research["tasks"][std::to_string(userId)].push_back(stored); });
    return stored;
}

Json simpleUserData(StandInBackend& backend, const HttpRequest& request) {
    requireSubject(backend, backend.sessionOf(request), integerOf(body(request), "userId"));
    return Json::array();
}

Json userTaskPage(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    return page(tasksOf(backend, backend.sessionOf(request), integerOf(query, "userId")), 1, integerOf(query, "size"));
}

Json userTaskPageWithUndone(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    const Json list = tasksOf(backend, backend.sessionOf(request), integerOf(query, "userId"));
    int unfinished = 0;
    for (const Json& task : list) {
        unfinished += at(task, "status") != Json(2) ? 1 : 0;
    }
    Json reply = page(list, 1, integerOf(query, "size"));
    reply["unfinishedCnt"] = unfinished;
    reply["todayTotalCnt"] = list.size();
    reply["todayFinishedCnt"] = int(list.size()) - unfinished;
    reply["todayOverdueCnt"] = 0;
    return reply;
}

Json taskStatusList(StandInBackend& backend, const HttpRequest& request) {
    Json statuses = Json::array();
    for (const Json& task : tasksOf(backend, backend.sessionOf(request), integerOf(body(request), "userId"))) {
        framework::UserTaskStatus status;
        status.id = integerOf(task, "id");
        status.userId = integerOf(task, "userId");
        status.status = int(integerOf(task, "status"));
        status.type = int(integerOf(task, "type"));
        status.description = framework::toQString(at(task, "description").get<std::string>());
        statuses.push_back(status.toJson());
    }
    return statuses;
}

Json userList(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    Json users = Json::array();
    for (const StandInAccount& account : backend.data().accounts) {
        if (merchantOf(account) == merchantOf(caller) && contains(at(query, "types"), account.user.type) &&
            at(query, "status") == Json(account.user.status)) {
            framework::UserInfo user = account.user;
            user.token.reset();
            users.push_back(framework::toJson(user));
        }
    }
    return users;
}

Json commentSummary(const Json& comments) {
    Json summary = {{"good", 0}, {"bad", 0}, {"comment", 0}, {"comments", Json::array()}};
    for (const Json& comment : listAt(Json{{"l", comments}}, "l")) {
        const qint64 type = integerOf(comment, "type");
        summary[type == 1 ? "good" : type == 2 ? "bad" : "comment"] =
            summary[type == 1 ? "good" : type == 2 ? "bad" : "comment"].get<qint64>() + 1;
        if (type == 3) {
            Json item = comment;
            item.erase("type");
            summary["comments"].push_back(item);
        }
    }
    return summary;
}

Json addComment(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json comment = body(request);
    const std::string tableId = std::to_string(integerOf(comment, "tableId"));
    Json stored = {{"id", QDateTime::currentMSecsSinceEpoch()},
                   {"userId", caller.user.userId},
                   {"content", at(comment, "content").is_string() ? at(comment, "content") : Json("")},
                   {"createTime", QDateTime::currentMSecsSinceEpoch()},
                   {"type", integerOf(comment, "type")}};
    backend.changeCatalogue(
        [&](Json& catalogue) { catalogue[merchantOf(caller)]["comments"][tableId].push_back(stored); });
    return commentSummary(at(at(sectionOf(backend, caller), "comments"), tableId));
}

Json queryComments(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const std::string tableId = std::to_string(integerOf(body(request), "tableId"));
    return commentSummary(at(at(sectionOf(backend, caller), "comments"), tableId))["comments"];
}

Json settle(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    body(request);
    return Json::array();
}

Json saveQuizReport(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json report = body(request);
    backend.changeCatalogue([&](Json& catalogue) {
        Json& count = catalogue[merchantOf(caller)]["reports"]["quizReports"];
        count = count.is_number() ? count.get<qint64>() + 1 : 1;
    });
    return at(report, "taskId");
}

Json updateHtpReport(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    body(request);
    return "Success";
}

}  // namespace

Json standInCatalogueSample(qint64 nowMs) {
    return Json{{StandInBackend::kSampleMerchant, quenbySection(nowMs)}, {kOtherMerchant, northwindSection(nowMs)}};
}

bool foldCatalogueSubjects(Json& catalogue, qint64 nowMs) {
    bool changed = false;
    const Json fresh = standInCatalogueSample(nowMs);
    for (auto& [merchant, section] : catalogue.items()) {
        if (!section.is_object() || !(section.contains("research") || section.contains("subjects"))) {
            continue;
        }
        // The section's own subjects and their tasks go; its devices are worn by the sample's.
        section.erase("research");
        section.erase("subjects");
        section.erase("tasks");
        const Json& freshSection = at(fresh, merchant);
        Json devices = listAt(section, "devices");
        for (Json& device : devices) {
            qint64 wearer = 0;
            for (const Json& known : listAt(freshSection, "devices")) {
                if (at(known, "id") == at(device, "id")) {
                    wearer = integerOf(known, "userId");
                }
            }
            device["userId"] = wearer;
        }
        section["devices"] = std::move(devices);
        for (const char* key : {"deviceHistory", "mergeData"}) {
            section[key] = at(freshSection, key).is_object() ? freshSection[key] : Json::object();
        }
        changed = true;
    }
    return changed;
}

void installCatalogueRoutes(StandInBackend& backend, RestGateway& gateway) {
    const catalogue::CatalogueRoute routes[] = {
        {"GET", below(Endpoints::queryNavJsonInfo), &navJsonInfo},
        {"GET", below(Endpoints::queryConfigResources), &configResources},
        {"GET", below(Endpoints::queryConfigResSimples), &configResSimples},
        {"GET", QStringLiteral("/item/queryResources/*"), &libraryResources},
        {"GET", QStringLiteral("/item/queryQuizConfigResource/*"), &libraryQuizConfigs},
        {"GET", QStringLiteral("/item/queryToolsResource/*"), &libraryTools},
        {"POST", Endpoints::queryOraPatientProfileSimple.path(), &patientProfileSimple},
        {"POST", Endpoints::addDeviceInfo.path(), &addDeviceInfo},
        {"POST", Endpoints::updateDeviceInfo.path(), &updateDeviceInfo},
        {"POST", Endpoints::resetDevice.path(), &resetDevice},
        {"GET", below(Endpoints::queryDeviceInfo), &queryDeviceInfo},
        {"POST", Endpoints::queryDeviceByMacAddress.path(), &deviceByMacAddress},
        {"POST", Endpoints::queryDevicePage.path(), &devicePage},
        {"GET", below(Endpoints::queryDeviceHistory), &deviceHistory},
        {"POST", Endpoints::queryDeviceMergeData.path(), &deviceMergeData},
        {"POST", Endpoints::queryDeviceMergeDataDetail.path(), &deviceMergeDetail},
        {"POST", Endpoints::reportDeviceBattery.path(), &deviceBattery},
        {"POST", Endpoints::reportDeviceTransferTime.path(), &transferTime},
        {"POST", below(Endpoints::reportDynamicHR), &recordUpload<Endpoints::reportDynamicHR>},
        {"POST", below(Endpoints::reportTotalStep), &recordUpload<Endpoints::reportTotalStep>},
        {"POST", below(Endpoints::reportSleep), &recordUpload<Endpoints::reportSleep>},
        {"POST", below(Endpoints::reportStepDetail), &recordUpload<Endpoints::reportStepDetail>},
        {"POST", below(Endpoints::reportTemperatureRecord), &recordUpload<Endpoints::reportTemperatureRecord>},
        {"POST", below(Endpoints::reportHRV), &recordUpload<Endpoints::reportHRV>},
        {"POST", below(Endpoints::reportStaticHR), &recordUpload<Endpoints::reportStaticHR>},
        {"POST", below(Endpoints::reportSpo2Record), &recordUpload<Endpoints::reportSpo2Record>},
        {"POST", Endpoints::getOssToken.path(), &ossToken},
        {"POST", Endpoints::queryDeviceHealthMetadata.path(), &deviceHealthMetadata},
        {"POST", Endpoints::queryOraPatientMetadata.path(), &patientMetadata},
        {"POST", Endpoints::queryFormMetadataList.path(), &formMetadata},
        {"POST", Endpoints::queryQuizMetadataList.path(), &quizMetadata},
        {"POST", Endpoints::queryMultiDeviceHealthTableRows.path(), &deviceHealthRows},
        {"POST", Endpoints::queryOraPatientsTableRows.path(), &patientRows},
        {"POST", Endpoints::queryUserFormList.path(), &userFormList},
        {"POST", Endpoints::queryUserQuizList.path(), &userQuizList},
        {"POST", Endpoints::queryGroupFormList.path(), &groupFormList},
        {"POST", Endpoints::queryGroupQuizList.path(), &groupQuizList},
        {"POST", Endpoints::downloadSubjectData.path(), &downloadSubjectData},
        {"POST", Endpoints::getServerTime.path(), &serverTime},
        {"POST", Endpoints::addUserTask.path(), &addUserTask},
        {"POST", Endpoints::querySimpleUserDataByJsonIds.path(), &simpleUserData},
        {"POST", Endpoints::queryUserTaskPage.path(), &userTaskPage},
        {"POST", Endpoints::queryUserTaskPageWithUndoneCnt.path(), &userTaskPageWithUndone},
        {"POST", Endpoints::queryTaskStatusList.path(), &taskStatusList},
        {"POST", Endpoints::queryUserListByStatus.path(), &userList},
        {"POST", Endpoints::addComment.path(), &addComment},
        {"POST", Endpoints::queryComments.path(), &queryComments},
        {"POST", Endpoints::settle.path(), &settle},
        {"POST", Endpoints::saveQuizReport.path(), &saveQuizReport},
        {"POST", Endpoints::updateHtpReport.path(), &updateHtpReport},
    };
    catalogue::installRoutes(backend, gateway, routes);
    installSubjectRoutes(backend, gateway);
}

namespace catalogue {

QString below(const Endpoint& endpoint) {
    return endpoint.path() + QStringLiteral("/*");
}

void installRoutes(StandInBackend& backend, RestGateway& gateway, std::span<const CatalogueRoute> routes) {
    for (const CatalogueRoute& route : routes) {
        const QPointer<StandInBackend> guard(&backend);
        const CatalogueHandler handler = route.handler;
        gateway.on(route.method, route.path, RestReply::handler([guard, handler](const HttpRequest& request) {
                       if (guard.isNull()) {
                           return RestReply::envelope(503, std::nullopt, QStringLiteral("服务已停止"));
                       }
                       StandInBackend* backend = guard.data();
                       return backend->answerWith(
                           request, [backend, handler](const HttpRequest& r) { return handler(*backend, r); });
                   }));
    }
}

}  // namespace catalogue

}  // namespace qd::test
