#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "testing/http_request.h"
#include "testing/standin/standin_harness_packages.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_workbench_sample.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace qd::test {

using framework::Json;

// One workbench request while it is answered: the signed-in caller, the path segments after the
// route (percent-decoded), and a working copy of the workbench records that is kept only when the
// handler succeeds.
struct StandInBackend::WorkbenchCall {
    const HttpRequest& request;
    framework::UserInfo caller;
    Json& data;
    qint64 now = 0;
    QStringList segments;
    bool changed = false;
    // Members of the envelope beside code, errorMsg and data.
    Json extras = Json::object();
};

namespace {

using Call = StandInBackend::WorkbenchCall;

struct WorkbenchRefusal {
    int code;
    QString message;
};

[[noreturn]] void refuse(int code, const QString& message) {
    throw WorkbenchRefusal{code, message};
}

std::string merchantOf(const Call& c) {
    return framework::toStdString(c.caller.merchant.value_or(QString()));
}

Json body(const Call& c) {
    Json json;
    try {
        json = c.request.json();
    } catch (const framework::JsonError&) {
        refuse(400, QStringLiteral("请求格式错误"));
    }
    if (!json.is_object()) {
        refuse(400, QStringLiteral("请求格式错误"));
    }
    return json;
}

std::optional<qint64> integerOf(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float() && std::isfinite(value.get<double>()) &&
        std::abs(value.get<double>()) < 9e15) {
        return qint64(std::trunc(value.get<double>()));
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 v = framework::toQString(value.get_ref<const std::string&>()).toLongLong(&ok);
        if (ok) {
            return v;
        }
    }
    return std::nullopt;
}

qint64 intArg(const Json& object, const char* key, qint64 fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    const std::optional<qint64> value = integerOf(*it);
    if (!value) {
        refuse(400, QStringLiteral("参数 %1 格式错误").arg(QLatin1String(key)));
    }
    return *value;
}

QString textArg(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? framework::toQString(it->get_ref<const std::string&>())
                                                 : QString();
}

qint64 segment(const Call& c, int index) {
    bool ok = false;
    const qint64 value = c.segments.value(index).toLongLong(&ok);
    if (!ok) {
        refuse(400, QStringLiteral("路径参数格式错误"));
    }
    return value;
}

Json& list(Call& c, const char* name) {
    Json& value = c.data[name];
    if (!value.is_array()) {
        value = Json::array();
    }
    return value;
}

Json& harness(Call& c) {
    Json& value = c.data["harness"];
    if (!value.is_object()) {
        value = Json::object();
    }
    return value;
}

Json& harnessList(Call& c, const char* name) {
    Json& value = harness(c)[name];
    if (!value.is_array()) {
        value = Json::array();
    }
    return value;
}

bool sameMerchant(const Call& c, const Json& record) {
    return record.value("merchant", std::string()) == merchantOf(c);
}

bool mine(const Call& c, const Json& record) {
    return sameMerchant(c, record) && integerOf(record.value("userId", Json())) == c.caller.userId;
}

Json* findBy(Json& records, const char* key, const Json& value) {
    for (Json& record : records) {
        if (record.is_object() && record.value(key, Json()) == value) {
            return &record;
        }
    }
    return nullptr;
}

Json& ownedBy(Call& c, Json& records, qint64 id) {
    Json* record = findBy(records, "id", id);
    if (record == nullptr) {
        refuse(404, QStringLiteral("记录不存在"));
    }
    if (!mine(c, *record)) {
        refuse(403, QStringLiteral("无权访问该记录"));
    }
    return *record;
}

void requireSelf(const Call& c, qint64 userId) {
    if (userId != c.caller.userId) {
        refuse(403, QStringLiteral("无权访问其他账号的数据"));
    }
}

qint64 nextId(Call& c) {
    const qint64 id = c.data.value("nextId", qint64(20000));
    c.data["nextId"] = id + 1;
    c.changed = true;
    return id;
}

Json stamped(Call& c, Json record) {
    record["userId"] = c.caller.userId;
    record["merchant"] = merchantOf(c);
    return record;
}

// Inserts `record` (a new id when it has none) or replaces the owned record of its id.
Json& upsert(Call& c, Json& records, Json record) {
    const qint64 id = intArg(record, "id", 0);
    c.changed = true;
    if (id > 0) {
        Json& existing = ownedBy(c, records, id);
        existing = stamped(c, std::move(record));
        return existing;
    }
    record["id"] = nextId(c);
    records.push_back(stamped(c, std::move(record)));
    return records.back();
}

Json mineOnly(const Call& c, const Json& records, const std::function<bool(const Json&)>& keep = {}) {
    Json out = Json::array();
    for (const Json& record : records) {
        if (record.is_object() && mine(c, record) && (!keep || keep(record))) {
            out.push_back(record);
        }
    }
    return out;
}

// {"page": {size, total, current}, "result": [...]}, pages counted from 1.
Json page(const Json& records, qint64 current, qint64 size) {
    current = std::max<qint64>(1, current);
    size = std::clamp<qint64>(size, 1, 500);
    Json result = Json::array();
    for (qint64 i = (current - 1) * size; i < qint64(records.size()) && i < current * size; ++i) {
        result.push_back(records[std::size_t(i)]);
    }
    return Json{{"page", {{"size", size}, {"total", records.size()}, {"current", current}}},
                {"result", result}};
}

// ---- Assistant workspaces ------------------------------------------------------------------

Json& ownedKivo(Call& c, qint64 kivoId) {
    return ownedBy(c, list(c, "kivoProfiles"), kivoId);
}

Json saveKivoConfig(Call& c) {
    Json config = body(c);
    const qint64 kivoId = intArg(config, "kivoId", 0);
    ownedKivo(c, kivoId);
    Json& configs = list(c, "kivoConfigs");
    Json* existing = findBy(configs, "kivoId", kivoId);
    config["id"] = existing != nullptr ? (*existing)["id"] : Json();
    config["version"] = existing != nullptr ? existing->value("version", qint64(0)) + 1 : 1;
    config["updatedAt"] = c.now;
    return upsert(c, configs, config);
}

Json queryKivoConfig(Call& c) {
    const qint64 kivoId = segment(c, 0);
    ownedKivo(c, kivoId);
    const Json* config = findBy(list(c, "kivoConfigs"), "kivoId", kivoId);
    // No configuration yet: code 200 without data.
    return config != nullptr ? *config : Json();
}

Json saveKivoProfile(Call& c) {
    Json profile = body(c);
    requireSelf(c, intArg(profile, "userId", -1));
    const qint64 id = intArg(profile, "id", 0);
    Json& profiles = list(c, "kivoProfiles");
    profile["createdAt"] = id > 0 ? ownedBy(c, profiles, id).value("createdAt", c.now) : c.now;
    profile["updatedAt"] = c.now;
    if (id <= 0) {
        profile.erase("id");
    }
    Json& saved = upsert(c, profiles, profile);
    if (saved.value("dirName", std::string()).empty()) {
        saved["dirName"] = "kivo_" + std::to_string(saved["id"].get<qint64>());
    }
    return saved;
}

Json queryKivoProfileList(Call& c) {
    const QUrlQuery& query = c.request.query;
    requireSelf(c, query.queryItemValue(QStringLiteral("userId")).toLongLong());
    const qint64 product = query.queryItemValue(QStringLiteral("product")).toLongLong();
    return mineOnly(c, list(c, "kivoProfiles"),
                    [product](const Json& p) { return p.value("product", qint64(0)) == product; });
}

Json saveKivoMemory(Call& c) {
    Json memory = body(c);
    const qint64 kivoId = intArg(memory, "kivoId", 0);
    ownedKivo(c, kivoId);
    Json& memories = list(c, "kivoMemories");
    if (intArg(memory, "id", 0) <= 0) {
        for (const Json& m : memories) {
            if (m.value("kivoId", qint64(0)) == kivoId &&
                m.value("topic", std::string()) == textArg(memory, "topic").toStdString()) {
                memory["id"] = m["id"];
            }
        }
    }
    memory["updatedAt"] = c.now;
    return upsert(c, memories, memory);
}

Json queryKivoMemoryList(Call& c) {
    const qint64 kivoId = segment(c, 0);
    ownedKivo(c, kivoId);
    return mineOnly(c, list(c, "kivoMemories"),
                    [kivoId](const Json& m) { return m.value("kivoId", qint64(0)) == kivoId; });
}

Json saveKivoActivity(Call& c) {
    Json activity = body(c);
    ownedKivo(c, intArg(activity, "kivoId", 0));
    activity.erase("id");
    activity["createdAt"] = c.now;
    return upsert(c, list(c, "kivoActivities"), activity);
}

Json queryKivoActivityList(Call& c) {
    const qint64 kivoId = segment(c, 0);
    ownedKivo(c, kivoId);
    const qint64 since = c.request.query.queryItemValue(QStringLiteral("sinceTs")).toLongLong();
    return mineOnly(c, list(c, "kivoActivities"), [kivoId, since](const Json& a) {
        return a.value("kivoId", qint64(0)) == kivoId && a.value("createdAt", qint64(0)) >= since;
    });
}

Json pullKivoDreamSync(Call& c) {
    const Json request = body(c);
    requireSelf(c, intArg(request, "userId", -1));
    const qint64 cursor = intArg(request, "cursor", 0);
    const qint64 limit = std::clamp<qint64>(intArg(request, "limit", 50), 1, 200);
    const qint64 kivoId = intArg(request, "kivoId", -1);
    Json runs = Json::array();
    for (const Json& run : mineOnly(c, list(c, "dreamRuns"))) {
        if (run.value("cursor", qint64(0)) > cursor &&
            (kivoId < 0 || run.value("kivoId", Json()) == kivoId) && qint64(runs.size()) < limit) {
            runs.push_back(run);
        }
    }
    return Json{{"runs", runs}, {"cursor", c.data.value("dreamCursor", qint64(0))}};
}

Json pushKivoDreamSync(Call& c) {
    const Json request = body(c);
    requireSelf(c, intArg(request, "userId", -1));
    const auto runs = request.find("runs");
    if (runs == request.end() || !runs->is_array()) {
        refuse(400, QStringLiteral("参数 runs 格式错误"));
    }
    Json& stored = list(c, "dreamRuns");
    qint64 cursor = c.data.value("dreamCursor", qint64(0));
    for (Json run : *runs) {
        if (!run.is_object()) {
            continue;
        }
        run["cursor"] = ++cursor;
        run["syncStatus"] = "synced";
        run["syncedAt"] = c.now;
        stored.push_back(stamped(c, std::move(run)));
    }
    c.data["dreamCursor"] = cursor;
    c.changed = true;
    return Json{{"runsCount", runs->size()}, {"cursor", cursor}};
}

// ---- Sessions and retrieval chunks ---------------------------------------------------------

Json queryUserSessionPage(Call& c) {
    const Json request = body(c);
    requireSelf(c, intArg(request, "userId", -1));
    const qint64 twinId = intArg(request, "twinId", -1);
    const qint64 tableType = intArg(request, "tableType", 43);
    const Json sessions = mineOnly(c, list(c, "sessions"), [twinId, tableType](const Json& s) {
        return (twinId < 0 || s.value("twinId", qint64(-1)) == twinId) &&
               s.value("tableType", qint64(0)) == tableType;
    });
    return page(sessions, intArg(request, "current", 1), intArg(request, "size", 20));
}

Json saveUserSession(Call& c) {
    Json session = body(c);
    requireSelf(c, intArg(session, "userId", -1));
    Json& sessions = list(c, "sessions");
    if (intArg(session, "id", 0) <= 0) {
        session.erase("id");
        if (Json* same = findBy(sessions, "uuid", session.value("uuid", Json()));
            same != nullptr && mine(c, *same)) {
            session["id"] = (*same)["id"];
        }
    }
    session["tableName"] = "user_session";
    session["updateTime"] = c.now;
    if (!session.contains("createTime")) {
        session["createTime"] = c.now;
    }
    return upsert(c, sessions, session);
}

Json queryUserSession(Call& c) {
    return ownedBy(c, list(c, "sessions"), segment(c, 0));
}

Json queryUserSessionByUuid(Call& c) {
    requireSelf(c, segment(c, 0));
    const qint64 twinId = segment(c, 1);
    const std::string uuid = framework::toStdString(c.segments.value(2));
    for (const Json& s : mineOnly(c, list(c, "sessions"))) {
        if (s.value("uuid", std::string()) == uuid &&
            (twinId < 0 || s.value("twinId", qint64(-1)) == twinId)) {
            return s;
        }
    }
    return Json();
}

// A GET that deletes, as the backend has it: the session token and the owner are checked like
// for every other change.
Json deleteUserSession(Call& c) {
    Json& sessions = list(c, "sessions");
    const qint64 id = segment(c, 0);
    ownedBy(c, sessions, id);
    sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                  [id](const Json& s) { return s.value("id", qint64(0)) == id; }),
                   sessions.end());
    c.changed = true;
    c.extras["success"] = true;
    return true;
}

Json& ownedDataset(Call& c, qint64 datasetId) {
    return ownedBy(c, list(c, "studioDatasets"), datasetId);
}

Json queryChunkJsonlPage(Call& c) {
    const Json request = body(c);
    const qint64 datasetId = intArg(request, "datasetId", 0);
    ownedDataset(c, datasetId);
    const Json chunks = mineOnly(c, list(c, "chunks"), [datasetId](const Json& r) {
        return r.value("datasetId", qint64(0)) == datasetId;
    });
    return page(chunks, intArg(request, "current", 1), intArg(request, "size", 20));
}

Json uploadChunkJsonl(Call& c) {
    const Json request = body(c);
    const qint64 datasetId = intArg(request, "datasetId", 0);
    const Json dataset = ownedDataset(c, datasetId);
    const auto rows = request.find("chunks");
    if (rows == request.end() || !rows->is_array()) {
        refuse(400, QStringLiteral("参数 chunks 格式错误"));
    }
    Json made = Json::array();
    for (const Json& row : *rows) {
        if (!row.is_object()) {
            refuse(400, QStringLiteral("参数 chunks 格式错误"));
        }
        const qint64 id = nextId(c);
        const std::string input =
            row.value("input", row.value("instruction", row.value("text", std::string())));
        const std::string output = row.value("output", std::string());
        const Json chunk{{"id", id},
                         {"twinId", -1},
                         {"product", 0},
                         {"merchant", merchantOf(c)},
                         {"code", dataset.value("code", std::string())},
                         {"prop", ""},
                         {"status", 1},
                         {"score", 0},
                         {"tableId", datasetId},
                         {"tableType", 30},
                         {"source", dataset.value("name", std::string())},
                         {"input", input},
                         {"output", output},
                         {"vector", nullptr}};
        made.push_back(chunk);
        list(c, "chunks")
            .push_back(stamped(c, Json{{"id", id},
                                       {"datasetId", datasetId},
                                       {"jsonl", chunk.dump()},
                                       {"type", 30},
                                       {"status", 1},
                                       {"createTime", c.now},
                                       {"updateTime", c.now}}));
    }
    return made;
}

// ---- Studio --------------------------------------------------------------------------------

Json textBodyRecord(const Call& c) {
    const Json json = framework::parseJson(c.request.body.toStdString());
    if (!json.is_object()) {
        refuse(400, QStringLiteral("请求格式错误"));
    }
    return json;
}

Json addStudioAgent(Call& c) {
    Json agent = textBodyRecord(c);
    agent.erase("id");
    agent["createTime"] = c.now;
    agent["updateTime"] = c.now;
    return upsert(c, list(c, "studioAgents"), agent);
}

Json queryMerchantStudioAgents(Call& c) {
    const qint64 projectId = segment(c, 0);
    segment(c, 1);
    Json out = Json::array();
    for (const Json& agent : list(c, "studioAgents")) {
        if (sameMerchant(c, agent) && (mine(c, agent) || agent.value("official", false)) &&
            (projectId < 0 || agent.value("projectId", qint64(-1)) == projectId)) {
            out.push_back(agent);
        }
    }
    return out;
}

Json queryStudioAgent(Call& c) {
    return ownedBy(c, list(c, "studioAgents"), segment(c, 0));
}

Json setAgentField(Call& c, const char* key, Json value) {
    Json& agent = ownedBy(c, list(c, "studioAgents"), segment(c, 0));
    agent[key] = std::move(value);
    agent["updateTime"] = c.now;
    c.changed = true;
    return agent;
}

Json updateStudioAgentTriggers(Call& c) {
    return setAgentField(c, "triggers", body(c).value("triggers", Json()));
}

Json updateStudioAgentTemplate(Call& c) {
    const qint64 templateId = segment(c, 1);
    if (templateId > 0) {
        ownedBy(c, list(c, "studioTemplates"), templateId);
    }
    return setAgentField(c, "templateId", templateId);
}

Json updateStudioAgentInterval(Call& c) {
    return setAgentField(c, "intervalTime", segment(c, 1));
}

Json updateStudioAgentTask(Call& c) {
    return setAgentField(c, "timerId", segment(c, 1));
}

Json updateStudioAgentSubscribe(Call& c) {
    return setAgentField(c, "subscribe", segment(c, 1) != 0);
}

Json reviewStudioAgent(Call& c) {
    return setAgentField(c, "review", segment(c, 1) != 0);
}

Json updateStudioAgentStatus(Call& c) {
    return setAgentField(c, "status", segment(c, 1));
}

Json addStudioTemplate(Call& c) {
    Json tpl = textBodyRecord(c);
    tpl.erase("id");
    tpl["createTime"] = c.now;
    tpl["updateTime"] = c.now;
    return upsert(c, list(c, "studioTemplates"), tpl);
}

Json queryStudioTemplates(Call& c) {
    const qint64 projectId = segment(c, 0);
    segment(c, 1);
    return mineOnly(c, list(c, "studioTemplates"), [projectId](const Json& t) {
        return projectId < 0 || t.value("projectId", qint64(-1)) == projectId;
    });
}

Json queryStudioTemplatesByType(Call& c) {
    const Json request = body(c);
    const qint64 projectId = intArg(request, "projectId", -1);
    const qint64 type = intArg(request, "type", 0);
    return mineOnly(c, list(c, "studioTemplates"), [projectId, type](const Json& t) {
        return (projectId < 0 || t.value("projectId", qint64(-1)) == projectId) &&
               t.value("type", qint64(0)) == type;
    });
}

Json queryStudioTemplate(Call& c) {
    return ownedBy(c, list(c, "studioTemplates"), segment(c, 0));
}

Json queryStudioTemplateNodes(Call& c) {
    const qint64 id = segment(c, 0);
    ownedBy(c, list(c, "studioTemplates"), id);
    // The backend answers the node list as a JSON text.
    return c.data["templateNodes"].value(std::to_string(id), Json::array()).dump();
}

Json updateStudioTemplateNodes(Call& c) {
    const Json request = body(c);
    const qint64 id = intArg(request, "templateId", 0);
    ownedBy(c, list(c, "studioTemplates"), id);
    const Json nodes = framework::parseJson(textArg(request, "nodes").toStdString());
    if (!nodes.is_array()) {
        refuse(400, QStringLiteral("参数 nodes 格式错误"));
    }
    c.data["templateNodes"][std::to_string(id)] = nodes;
    c.changed = true;
    return nodes;
}

Json updateStudioTemplateStatus(Call& c) {
    Json& tpl = ownedBy(c, list(c, "studioTemplates"), segment(c, 0));
    tpl["status"] = segment(c, 1);
    tpl["updateTime"] = c.now;
    c.changed = true;
    return tpl;
}

Json addStudioDataset(Call& c) {
    Json dataset = textBodyRecord(c);
    dataset.erase("id");
    const std::string code = dataset.value("code", std::string());
    if (code.empty() || findBy(list(c, "studioDatasets"), "code", code) != nullptr) {
        refuse(400, QStringLiteral("数据集编码为空或已存在"));
    }
    dataset["createTime"] = c.now;
    dataset["updateTime"] = c.now;
    return upsert(c, list(c, "studioDatasets"), dataset);
}

Json queryStudioDatasets(Call& c) {
    const qint64 projectId = c.segments.isEmpty() ? -1 : segment(c, 0);
    return mineOnly(c, list(c, "studioDatasets"), [projectId](const Json& d) {
        return projectId < 0 || d.value("projectId", qint64(-1)) == projectId;
    });
}

Json queryStudioDataset(Call& c) {
    return ownedBy(c, list(c, "studioDatasets"), segment(c, 0));
}

Json globalCodeExist(Call& c) {
    const std::string code = framework::toStdString(c.segments.join(u'/'));
    return findBy(list(c, "studioDatasets"), "code", code) != nullptr;
}

Json queryStudioResources(Call& c) {
    const qint64 agentId = segment(c, 0);
    ownedBy(c, list(c, "studioAgents"), agentId);
    return mineOnly(c, list(c, "studioResources"),
                    [agentId](const Json& r) { return r.value("agentId", qint64(0)) == agentId; });
}

Json updateStudioResource(Call& c) {
    const Json request = body(c);
    const qint64 agentId = intArg(request, "agentId", 0);
    ownedBy(c, list(c, "studioAgents"), agentId);
    Json& resources = list(c, "studioResources");
    Json resource{{"agentId", agentId},
                  {"jsonId", intArg(request, "jsonId", 0)},
                  {"flowType", intArg(request, "flowType", 0)},
                  {"contentType", intArg(request, "contentType", 0)},
                  {"modeType", 2},
                  {"text", textArg(request, "text").toStdString()},
                  {"intro", textArg(request, "intro").toStdString()},
                  {"img", textArg(request, "img").toStdString()},
                  {"status", intArg(request, "status", 1)},
                  {"stars", intArg(request, "stars", 5)},
                  {"minutes", intArg(request, "minutes", 0)},
                  {"updateTime", c.now}};
    for (const Json& r : resources) {
        if (r.value("agentId", qint64(0)) == agentId && r.value("jsonId", Json()) == resource["jsonId"]) {
            resource["id"] = r["id"];
            resource["createTime"] = r.value("createTime", c.now);
        }
    }
    if (!resource.contains("createTime")) {
        resource["createTime"] = c.now;
    }
    return upsert(c, resources, resource);
}

// The state-changing GET of the resource grid: ".../updateStudioResource/<id>/0" withdraws it.
Json withdrawStudioResource(Call& c) {
    Json& resource = ownedBy(c, list(c, "studioResources"), segment(c, 0));
    resource["status"] = segment(c, 1);
    resource["updateTime"] = c.now;
    c.changed = true;
    return resource;
}

// ---- Tools documents -----------------------------------------------------------------------

Json& ownedDraft(Call& c, const Json& request) {
    return ownedBy(c, list(c, "toolsJson"), intArg(request, "toolsJsonId", 0));
}

Json receipt(const Json& draft, qint64 now) {
    return Json{{"toolsJsonId", draft["id"]},
                {"status", draft.value("status", qint64(0))},
                {"updateTime", draft.value("updateTime", now)},
                {"acceptedAt", now}};
}

Json getToolsJson(Call& c) {
    return ownedDraft(c, body(c));
}

Json forkToolsJson(Call& c) {
    const Json request = body(c);
    Json copy = ownedDraft(c, request);
    copy.erase("id");
    copy["name"] = copy.value("name", std::string()) + " 副本";
    copy["status"] = 0;
    copy["createTime"] = c.now;
    copy["updateTime"] = c.now;
    return receipt(upsert(c, list(c, "toolsJson"), copy), c.now);
}

Json createToolsJson(Call& c) {
    Json draft = body(c);
    draft.erase("clientRequestId");
    draft["authorId"] = c.caller.userId;
    draft["status"] = 0;
    draft["createTime"] = c.now;
    draft["updateTime"] = c.now;
    return receipt(upsert(c, list(c, "toolsJson"), draft), c.now);
}

Json updateToolsJson(Call& c) {
    const Json request = body(c);
    Json& draft = ownedDraft(c, request);
    if (intArg(request, "expectedUpdateTime", -1) != draft.value("updateTime", qint64(0))) {
        refuse(409, QStringLiteral("草稿已被修改，请刷新后重试"));
    }
    for (const char* key : {"name", "subName", "intro", "language", "minutes", "img", "json"}) {
        if (request.contains(key)) {
            draft[key] = request[key];
        }
    }
    draft["updateTime"] = std::max(c.now, draft.value("updateTime", qint64(0)) + 1);
    c.changed = true;
    return receipt(draft, c.now);
}

Json queryMyToolsJsonPage(Call& c) {
    const Json request = body(c);
    const QString keyword = textArg(request, "keyword");
    Json drafts = mineOnly(c, list(c, "toolsJson"), [&keyword](const Json& d) {
        return keyword.isEmpty() || framework::toQString(d.value("name", std::string())).contains(keyword);
    });
    for (Json& d : drafts) {
        d.erase("json");
    }
    return page(drafts, intArg(request, "pageNo", 1), intArg(request, "pageSize", 20));
}

Json submitToolsJsonReview(Call& c) {
    Json& draft = ownedDraft(c, body(c));
    draft["status"] = 1;
    c.changed = true;
    return Json{{"toolsJsonId", draft["id"]}, {"status", 1}, {"acceptedAt", c.now}};
}

// ---- Praxis resources ----------------------------------------------------------------------

Json syncPraxisResourceDraft(Call& c) {
    const Json request = body(c);
    const std::string clientRequestId = textArg(request, "clientRequestId").toStdString();
    if (clientRequestId.empty()) {
        refuse(400, QStringLiteral("缺少 clientRequestId"));
    }
    const Json resource = request.value("resource", Json::object());
    const QByteArray digest = QCryptographicHash::hash(c.request.body, QCryptographicHash::Sha256).toHex();
    Json receipt{{"clientRequestId", clientRequestId},
                 {"libraryId", request.value("libraryId", std::string())},
                 {"resourceId", resource.value("resourceId", std::string())},
                 {"status", "accepted"},
                 {"requestDigest", digest.toStdString()},
                 {"resourceVersion", 1},
                 {"errorCode", nullptr},
                 {"remoteResource", resource},
                 {"acceptedAt", c.now},
                 {"merchant", merchantOf(c)}};
    list(c, "praxisReceipts").push_back(receipt);
    if (resource.is_object() && !resource.value("resourceId", std::string()).empty()) {
        Json stored = resource;
        stored["libraryId"] = receipt["libraryId"];
        stored["merchant"] = merchantOf(c);
        stored["lifecycleStatus"] = "draft";
        stored["reviewStatus"] = "pending";
        list(c, "praxisResources").push_back(stored);
    }
    c.changed = true;
    return receipt;
}

Json queryPraxisResourceSyncReceipt(Call& c) {
    const std::string clientRequestId = framework::toStdString(c.segments.join(u'/'));
    const std::string libraryId = body(c).value("libraryId", std::string());
    for (const Json& receipt : list(c, "praxisReceipts")) {
        if (sameMerchant(c, receipt) && receipt.value("clientRequestId", std::string()) == clientRequestId &&
            receipt.value("libraryId", std::string()) == libraryId) {
            return receipt;
        }
    }
    refuse(404, QStringLiteral("未找到同步回执"));
}

Json queryPraxisResources(Call& c) {
    const Json request = body(c);
    const std::string libraryId = request.value("libraryId", std::string());
    Json records = Json::array();
    for (const Json& r : list(c, "praxisResources")) {
        if (sameMerchant(c, r) && (libraryId.empty() || r.value("libraryId", std::string()) == libraryId)) {
            records.push_back(r);
        }
    }
    const Json paged = page(records, intArg(request, "current", 1), intArg(request, "size", 100));
    return Json{{"records", paged["result"]}, {"total", records.size()}};
}

// ---- Harness -------------------------------------------------------------------------------

// The harness records belong to the merchant of the sample; other merchants see none of them.
void requireHarnessMerchant(Call& c) {
    if (harness(c).value("merchant", std::string()) != merchantOf(c)) {
        refuse(403, QStringLiteral("无权访问该商户的配置"));
    }
}

Json harnessManifest(Call& c) {
    requireHarnessMerchant(c);
    Json manifest = harness(c).value("manifest", Json::object());
    const Json request = body(c);
    // An unchanged manifest still lists its packages, so that the client can check they are in place.
    if (request.value("currentManifestVersion", Json()) == manifest.value("manifestVersion", Json())) {
        manifest["notModified"] = true;
    }
    addStandInHarnessPackages(manifest, standInOrigin(c.request));
    return manifest;
}

Json harnessManifestByLanguages(Call& c) {
    requireHarnessMerchant(c);
    const Json request = body(c);
    Json manifests = Json::array();
    for (const Json& language : request.value("languageTypes", Json::array({1}))) {
        Json manifest = harness(c).value("manifest", Json::object());
        manifest["languageType"] = language;
        addStandInHarnessPackages(manifest, standInOrigin(c.request));
        manifests.push_back(manifest);
    }
    return Json{{"manifests", manifests}};
}

Json harnessSyncReport(Call& c) {
    requireHarnessMerchant(c);
    Json report = body(c);
    report["id"] = nextId(c);
    report["createdAt"] = c.now;
    report["merchant"] = merchantOf(c);
    harnessList(c, "syncReports").push_back(report);
    return report;
}

Json harnessPage(Call& c, const char* collection) {
    requireHarnessMerchant(c);
    const Json request = body(c);
    Json records = Json::array();
    for (const Json& r : harnessList(c, collection)) {
        if (sameMerchant(c, r)) {
            records.push_back(r);
        }
    }
    const Json paged = page(records, intArg(request, "pageNo", 1), intArg(request, "pageSize", 20));
    return Json{{"records", paged["result"]}, {"total", records.size()}};
}

Json harnessSave(Call& c, const char* collection) {
    requireHarnessMerchant(c);
    Json record = body(c);
    Json& records = harnessList(c, collection);
    const qint64 id = intArg(record, "id", 0);
    record["merchant"] = merchantOf(c);
    record["updatedAt"] = c.now;
    c.changed = true;
    if (Json* existing = id > 0 ? findBy(records, "id", id) : nullptr; existing != nullptr) {
        existing->update(record);
        return *existing;
    }
    record["id"] = nextId(c);
    record["createdAt"] = c.now;
    records.push_back(record);
    return record;
}

Json harnessDelete(Call& c, const char* collection) {
    requireHarnessMerchant(c);
    const qint64 id = intArg(body(c), "id", 0);
    Json& records = harnessList(c, collection);
    const auto before = records.size();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [id](const Json& r) { return r.value("id", qint64(0)) == id; }),
                  records.end());
    c.changed = records.size() != before;
    return c.changed;
}

Json harnessReleaseStatus(Call& c, const char* idKey, int status) {
    requireHarnessMerchant(c);
    const qint64 id = intArg(body(c), idKey, 0);
    Json* release = findBy(harnessList(c, "releases"), "id", id);
    if (release == nullptr) {
        refuse(404, QStringLiteral("发布记录不存在"));
    }
    (*release)["status"] = status;
    (*release)["updatedAt"] = c.now;
    c.changed = true;
    return *release;
}

Json harnessMetrics(Call& c) {
    requireHarnessMerchant(c);
    Json points = Json::array();
    for (int day = 6; day >= 0; --day) {
        points.push_back({{"timestamp", c.now - day * 24LL * 3600 * 1000},
                          {"bucket", "day"},
                          {"successRate", 0.9 + 0.01 * (6 - day)},
                          {"total", 20 + day}});
    }
    return Json{{"points", points}, {"summary", {{"devices", 3}}}};
}

Json harnessImport(Call& c) {
    requireHarnessMerchant(c);
    body(c);
    const Json none{{"inserted", 0}, {"updated", 0}, {"skipped", 0}, {"errors", Json::array()}};
    return Json{{"skills", none}, {"plugins", none}, {"scenarios", none}, {"agents", none}, {"kbs", none}};
}

Json harnessPlatforms(Call& c) {
    requireHarnessMerchant(c);
    body(c);
    return Json{{"platforms", {{"desktop", {{"packages", Json::array()}}}}}};
}

// The path after `routePath` (base path included) as percent-decoded segments, read from the request target
// as sent, so that an encoded "/" stays inside its segment.
QStringList segmentsAfter(const HttpRequest& request, const QString& routePath) {
    QByteArray raw = request.target;
    if (const qsizetype query = raw.indexOf('?'); query >= 0) {
        raw.truncate(query);
    }
    const QByteArray prefix = routePath.toUtf8();
    if (!raw.startsWith(prefix)) {
        return {};
    }
    QStringList segments;
    for (const QByteArray& piece : raw.mid(prefix.size()).split('/')) {
        if (!piece.isEmpty()) {
            segments << QUrl::fromPercentEncoding(piece);
        }
    }
    return segments;
}

}  // namespace

void StandInBackend::ensureWorkbenchSample() {
    if (data_.workbench.is_object()) {
        return;
    }
    const StandInAccount* owner = data_.findById(sampleAccounts()[0].userId);
    if (owner == nullptr && !data_.accounts.isEmpty()) {
        owner = &data_.accounts.first();
    }
    if (owner == nullptr) {
        return;
    }
    const QString merchant = owner->user.merchant.value_or(QString::fromLatin1(kSampleMerchant));
    data_.workbench = workbenchSample(owner->user.userId, merchant, now());
    data_.workbench["harness"]["merchant"] = framework::toStdString(merchant);
    if (!dataFile_.isEmpty() && QFileInfo::exists(dataFile_)) {
        data_.save(dataFile_);
    }
}

RestReply StandInBackend::answerWorkbench(const HttpRequest& request, const QString& routePath,
                                          const WorkbenchHandler& handler) {
    int code = 200;
    RestReply reply;
    try {
        const StandInAccount* account = sessionAccount(QString::fromUtf8(request.header("token")));
        if (account == nullptr) {
            refuse(401, QStringLiteral("登录已过期，请重新登录"));
        }
        Json workbench = data_.workbench.is_object() ? data_.workbench : Json::object();
        WorkbenchCall call{request, account->user, workbench, now(), segmentsAfter(request, routePath)};
        const Json data = handler(call);
        if (call.changed) {
            // Saved before it is served, so a failed save changes nothing.
            StandInData next = data_;
            next.workbench = std::move(workbench);
            if (!dataFile_.isEmpty()) {
                next.save(dataFile_);
            }
            data_ = std::move(next);
        }
        Json envelope{{"code", 200}, {"errorMsg", nullptr}, {"data", data}};
        envelope.update(call.extras);
        reply = RestReply::json(200, envelope);
    } catch (const WorkbenchRefusal& refusal) {
        code = refusal.code;
        reply = RestReply::envelope(code, std::nullopt, refusal.message);
    } catch (const framework::JsonError&) {
        code = 400;
        reply = RestReply::envelope(code, std::nullopt, QStringLiteral("请求格式错误"));
    } catch (const framework::IoError&) {
        // A failed save: nothing changed, and the client hears so.
        code = 500;
        reply = RestReply::envelope(code, std::nullopt, QStringLiteral("数据保存失败，请稍后重试"));
    } catch (const std::exception&) {
        code = 500;
        reply = RestReply::envelope(code, std::nullopt, QStringLiteral("服务异常"));
    }
    emit requestAnswered(request.method, request.path, code);
    return reply;
}

void StandInBackend::installWorkbench(RestGateway& gateway) {
    installStandInHarnessPackages(gateway);
    using framework::AIStudioEndpoints;
    using framework::Endpoints;
    using framework::HarnessEndpoints;
    struct Row {
        const char* method;
        framework::Endpoint endpoint;
        const char* suffix;  // "/*": path segments follow
        WorkbenchHandler handler;
    };
    const auto page = [](const char* collection) {
        return [collection](Call& c) { return harnessPage(c, collection); };
    };
    const auto save = [](const char* collection) {
        return [collection](Call& c) { return harnessSave(c, collection); };
    };
    const auto remove = [](const char* collection) {
        return [collection](Call& c) { return harnessDelete(c, collection); };
    };
    const Row rows[] = {
        {"POST", Endpoints::saveKivoConfig, "", &saveKivoConfig},
        {"GET", Endpoints::queryKivoConfig, "/*", &queryKivoConfig},
        {"POST", Endpoints::saveKivoProfile, "", &saveKivoProfile},
        {"GET", Endpoints::queryKivoProfileList, "", &queryKivoProfileList},
        {"POST", Endpoints::saveKivoMemory, "", &saveKivoMemory},
        {"GET", Endpoints::queryKivoMemoryList, "/*", &queryKivoMemoryList},
        {"POST", Endpoints::saveKivoActivity, "", &saveKivoActivity},
        {"GET", Endpoints::queryKivoActivityList, "/*", &queryKivoActivityList},
        {"POST", Endpoints::pullKivoDreamSync, "", &pullKivoDreamSync},
        {"POST", Endpoints::pushKivoDreamSync, "", &pushKivoDreamSync},
        {"POST", Endpoints::queryUserSessionPage, "", &queryUserSessionPage},
        {"POST", Endpoints::saveUserSession, "", &saveUserSession},
        {"GET", Endpoints::queryUserSession, "/*", &queryUserSession},
        {"GET", Endpoints::queryUserSessionByUuid, "/*", &queryUserSessionByUuid},
        {"GET", Endpoints::deleteUserSession, "/*", &deleteUserSession},
        {"POST", AIStudioEndpoints::queryChunkJsonlPage, "", &queryChunkJsonlPage},
        {"POST", AIStudioEndpoints::uploadChunkJsonl, "", &uploadChunkJsonl},
        {"POST", Endpoints::addStudioAgent, "", &addStudioAgent},
        {"GET", Endpoints::queryMerchantStudioAgents, "/*", &queryMerchantStudioAgents},
        {"GET", Endpoints::queryStudioAgent, "/*", &queryStudioAgent},
        {"PUT", Endpoints::updateStudioAgentTriggers, "/*", &updateStudioAgentTriggers},
        {"PUT", Endpoints::updateStudioAgentTemplate, "/*", &updateStudioAgentTemplate},
        {"PUT", Endpoints::updateStudioAgentInterval, "/*", &updateStudioAgentInterval},
        {"PUT", Endpoints::updateStudioAgentTask, "/*", &updateStudioAgentTask},
        {"PUT", Endpoints::updateStudioAgentSubscribe, "/*", &updateStudioAgentSubscribe},
        {"PUT", Endpoints::reviewStudioAgent, "/*", &reviewStudioAgent},
        {"PUT", Endpoints::updateStudioAgentStatus, "/*", &updateStudioAgentStatus},
        {"POST", Endpoints::addStudioTemplate, "", &addStudioTemplate},
        {"GET", Endpoints::queryStudioTemplates, "/*", &queryStudioTemplates},
        {"POST", Endpoints::queryStudioTemplatesByType, "", &queryStudioTemplatesByType},
        {"GET", Endpoints::queryStudioTemplate, "/*", &queryStudioTemplate},
        {"GET", Endpoints::queryStudioTemplateNodes, "/*", &queryStudioTemplateNodes},
        {"POST", Endpoints::updateStudioTemplateNodes, "", &updateStudioTemplateNodes},
        {"PUT", Endpoints::updateStudioTemplateStatus, "/*", &updateStudioTemplateStatus},
        {"POST", Endpoints::addStudioDataset, "", &addStudioDataset},
        // The bare list and the one filtered by project and product line.
        {"GET", Endpoints::queryStudioDatasets, "", &queryStudioDatasets},
        {"GET", Endpoints::queryStudioDatasets, "/*", &queryStudioDatasets},
        {"GET", Endpoints::queryStudioDataset, "/*", &queryStudioDataset},
        {"GET", Endpoints::globalCodeExist, "/*", &globalCodeExist},
        {"GET", Endpoints::queryStudioResources, "/*", &queryStudioResources},
        {"POST", Endpoints::updateStudioResource, "", &updateStudioResource},
        {"GET", Endpoints::updateStudioResource, "/*", &withdrawStudioResource},
        {"POST", Endpoints::getToolsJson, "", &getToolsJson},
        {"POST", Endpoints::forkToolsJson, "", &forkToolsJson},
        {"POST", Endpoints::createToolsJson, "", &createToolsJson},
        {"POST", Endpoints::updateToolsJson, "", &updateToolsJson},
        {"POST", Endpoints::queryMyToolsJsonPage, "", &queryMyToolsJsonPage},
        {"POST", Endpoints::submitToolsJsonReview, "", &submitToolsJsonReview},
        {"POST", Endpoints::praxisSyncResourceDraft, "", &syncPraxisResourceDraft},
        {"POST", Endpoints::praxisQueryResourceSyncReceipt, "/*", &queryPraxisResourceSyncReceipt},
        {"POST", Endpoints::praxisQueryResources, "", &queryPraxisResources},
        {"POST", HarnessEndpoints::queryHarnessRuntimeManifest, "", &harnessManifest},
        {"POST", HarnessEndpoints::queryHarnessManifestByLanguages, "", &harnessManifestByLanguages},
        {"POST", HarnessEndpoints::saveHarnessRuntimeSyncReport, "", &harnessSyncReport},
        {"POST", HarnessEndpoints::queryHarnessPluginPackages, "", page("pluginPackages")},
        {"POST", HarnessEndpoints::saveHarnessPluginPackage, "", save("pluginPackages")},
        {"POST", HarnessEndpoints::deleteHarnessPluginPackage, "", remove("pluginPackages")},
        {"POST", HarnessEndpoints::queryHarnessSkillPackages, "", page("skillPackages")},
        {"POST", HarnessEndpoints::saveHarnessSkillPackage, "", save("skillPackages")},
        {"POST", HarnessEndpoints::deleteHarnessSkillPackage, "", remove("skillPackages")},
        {"POST", HarnessEndpoints::queryHarnessScenarioPackages, "", page("scenarioPackages")},
        {"POST", HarnessEndpoints::saveHarnessScenarioPackage, "", save("scenarioPackages")},
        {"POST", HarnessEndpoints::deleteHarnessScenarioPackage, "", remove("scenarioPackages")},
        {"POST", HarnessEndpoints::queryHarnessKbPackages, "", page("kbPackages")},
        {"POST", HarnessEndpoints::queryHarnessAgentResources, "", page("agentResources")},
        {"POST", HarnessEndpoints::queryHarnessAgentPolicies, "", page("agentPolicies")},
        {"POST", HarnessEndpoints::saveHarnessAgentPolicy, "", save("agentPolicies")},
        {"POST", HarnessEndpoints::queryHarnessGlobalPolicies, "", page("policies")},
        {"POST", HarnessEndpoints::saveHarnessGlobalPolicy, "", save("policies")},
        {"POST", HarnessEndpoints::deleteHarnessGlobalPolicy, "", remove("policies")},
        {"POST", HarnessEndpoints::queryHarnessGlobalRoutingRules, "", page("routingRules")},
        {"POST", HarnessEndpoints::saveHarnessGlobalRoutingRule, "", save("routingRules")},
        {"POST", HarnessEndpoints::queryHarnessGlobalNamespaces, "", page("namespaces")},
        {"POST", HarnessEndpoints::saveHarnessGlobalNamespace, "", save("namespaces")},
        {"POST", HarnessEndpoints::queryHarnessGlobalReleases, "", page("releases")},
        {"POST", HarnessEndpoints::queryHarnessManifestReleases, "", page("releases")},
        {"POST", HarnessEndpoints::saveHarnessGlobalRelease, "", save("releases")},
        {"POST", HarnessEndpoints::saveHarnessManifestRelease, "", save("releases")},
        {"POST", HarnessEndpoints::publishHarnessGlobalRelease, "",
         [](Call& c) { return harnessReleaseStatus(c, "id", 2); }},
        {"POST", HarnessEndpoints::rollbackHarnessGlobalRelease, "",
         [](Call& c) { return harnessReleaseStatus(c, "releaseId", 3); }},
        {"POST", HarnessEndpoints::queryHarnessGlobalAuditLogs, "", page("auditLogs")},
        {"POST", HarnessEndpoints::queryHarnessGlobalOperations, "", page("operations")},
        {"POST", HarnessEndpoints::queryHarnessGlobalMetrics, "", &harnessMetrics},
        {"POST", HarnessEndpoints::importHarnessManifest, "", &harnessImport},
        {"POST", HarnessEndpoints::queryHarnessManifestPreview, "", &harnessPlatforms},
        {"POST", HarnessEndpoints::queryHarnessManifestDelta, "", &harnessPlatforms},
    };
    for (const Row& row : rows) {
        const QPointer<StandInBackend> guard(this);
        // Segments are read from the raw target, which still holds the base path.
        const QString routePath = gateway.basePath() + row.endpoint.path();
        const WorkbenchHandler handler = row.handler;
        gateway.on(row.method, row.endpoint.path() + QLatin1String(row.suffix),
                   RestReply::handler([guard, routePath, handler](const HttpRequest& request) {
                       if (guard.isNull()) {
                           return RestReply::envelope(503, std::nullopt, QStringLiteral("服务已停止"));
                       }
                       return guard->answerWorkbench(request, routePath, handler);
                   }));
    }
}

}  // namespace qd::test
