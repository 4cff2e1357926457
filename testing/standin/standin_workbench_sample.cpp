#include "testing/standin/standin_workbench_sample.h"

#include <QString>

namespace qd::test {

using framework::Json;

namespace {

constexpr qint64 kDay = 24LL * 3600 * 1000;

Json owned(Json record, qint64 ownerId, const QString& merchant) {
    record["userId"] = ownerId;
    record["merchant"] = framework::toStdString(merchant);
    return record;
}

Json kivoSample(qint64 owner, const QString& merchant, qint64 now) {
    Json profiles = Json::array();
    profiles.push_back(owned({{"id", 3001},
                              {"name", "临床助手"},
                              {"icon", "medical"},
                              {"description", "门诊随访与量表解读"},
                              {"domains", R"(["临床","随访"])"},
                              {"product", 0},
                              {"language", 1},
                              {"color", 2},
                              {"type", "default_private"},
                              {"status", 0},
                              {"version", 3},
                              {"extWs", 0},
                              {"dirName", "default"},
                              {"preferredModel", "qwen-plus"},
                              {"autoMemory", 1},
                              {"privacyLevel", "strict"},
                              {"createdAt", now - 30 * kDay},
                              {"updatedAt", now - kDay}},
                             owner, merchant));
    profiles.push_back(owned({{"id", 3002},
                              {"name", "科研写作"},
                              {"icon", "science"},
                              {"description", "文献综述与统计方法"},
                              {"domains", R"(["科研","统计"])"},
                              {"product", 0},
                              {"language", 1},
                              {"color", 5},
                              {"type", "custom"},
                              {"status", 0},
                              {"version", 1},
                              {"extWs", 0},
                              {"dirName", "kivo_3002"},
                              {"preferredModel", nullptr},
                              {"autoMemory", 0},
                              {"privacyLevel", "standard"},
                              {"createdAt", now - 12 * kDay},
                              {"updatedAt", now - 2 * kDay}},
                             owner, merchant));
    const Json configs =
        Json::array({owned({{"id", 3101},
                            {"kivoId", 3001},
                            {"configJson", R"({"memory":{"auto":true},"privacy_level":"strict"})"},
                            {"version", 2},
                            {"updatedAt", now - kDay}},
                           owner, merchant)});
    Json memories = Json::array();
    memories.push_back(owned({{"id", 3201},
                              {"kivoId", 3001},
                              {"topic", "MEMORY"},
                              {"content", "# 工作记忆\n- 随访门诊周三下午\n- 量表优先用 PHQ-9 与 GAD-7\n"},
                              {"scope", "personal"},
                              {"version", 4},
                              {"updatedAt", now - kDay}},
                             owner, merchant));
    memories.push_back(owned({{"id", 3202},
                              {"kivoId", 3001},
                              {"topic", "随访规范"},
                              {"content", "出院后第 1、4、12 周电话随访。"},
                              {"scope", "organizational"},
                              {"version", 1},
                              {"updatedAt", now - 3 * kDay}},
                             owner, merchant));
    memories.push_back(owned({{"id", 3203},
                              {"kivoId", 3002},
                              {"topic", "MEMORY"},
                              {"content", "# 写作偏好\n- 统计用 R 与混合效应模型\n"},
                              {"scope", "personal"},
                              {"version", 2},
                              {"updatedAt", now - 2 * kDay}},
                             owner, merchant));
    Json activities = Json::array();
    const struct {
        qint64 id;
        qint64 kivoId;
        const char* eventType;
        const char* payload;
        qint64 age;
    } events[] = {
        {3301, 3001, "homeConversation", "整理了 12 位受试者的随访提醒", 2 * kDay},
        {3302, 3001, "clientConversation", "为患者解读 PHQ-9 评分 14 分", kDay},
        {3303, 3001, "dailyReport", "今日完成随访 5 例，待办 2 例", 6 * 3600 * 1000},
        {3304, 3002, "knowledgeCard", "混合效应模型的随机斜率设定", 3 * kDay},
        {3305, 3002, "userAnnotation", "引言部分需补充 2023 年以后的研究", kDay},
    };
    for (const auto& e : events) {
        activities.push_back(owned({{"id", e.id},
                                    {"kivoId", e.kivoId},
                                    {"deviceId", "desk-standin"},
                                    {"eventType", e.eventType},
                                    {"payload", e.payload},
                                    {"opId", "op-" + std::to_string(e.id)},
                                    {"createdAt", now - e.age}},
                                   owner, merchant));
    }
    const Json runs = Json::array({owned({{"id", "dream-3401"},
                                          {"scope", "kivo"},
                                          {"kivoId", 3001},
                                          {"kivoDirName", "default"},
                                          {"status", "completed"},
                                          {"syncStatus", "synced"},
                                          {"scheduledFor", now - kDay},
                                          {"startedAt", now - kDay},
                                          {"completedAt", now - kDay + 60000},
                                          {"syncedAt", now - kDay + 90000},
                                          {"syncAttempts", 1},
                                          {"summary", "合并了 3 条随访经验"},
                                          {"outputMarkdown", "## 今日整理\n- 随访提醒模板已更新\n"},
                                          {"resultJson", Json::object()},
                                          {"errorMessage", nullptr},
                                          {"syncError", nullptr},
                                          {"metadata", Json::object()},
                                          {"cursor", 1}},
                                         owner, merchant)});
    return Json{{"kivoProfiles", profiles},     {"kivoConfigs", configs}, {"kivoMemories", memories},
                {"kivoActivities", activities}, {"dreamRuns", runs},      {"dreamCursor", 1}};
}

Json harnessSample(const QString& merchant, qint64 now) {
    const std::string m = framework::toStdString(merchant);
    const Json manifest{
        {"manifestVersion", "2026.12.1"},
        {"product", 0},
        {"layer", "merchant"},
        {"clientPlatform", "desktop"},
        {"executionProfile", "standard"},
        {"languageType", 1},
        {"ttlSeconds", 3600},
        {"plugins",
         Json::array({{{"pluginId", "scale-scoring"},
                       {"version", "1.2.0"},
                       {"packageUrl", "https://standin.invalid/harness/scale-scoring-1.2.0.zip"},
                       {"sha256", "3f5a0c2e9b7d41e8a6c5f0b1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c9d0e1"},
                       {"required", true},
                       {"enabled", true}}})},
        {"skills", Json::array({{{"skillId", "followup-summary"}, {"version", "0.4.1"}, {"enabled", true}}})},
        {"scenarios", Json::array({{{"scenarioId", "outpatient-followup"},
                                    {"version", "1.0.0"},
                                    {"scenarioName", "门诊随访"},
                                    {"description", "随访提醒、量表收集与小结"}}})},
        {"agentPolicies", Json::array()},
        {"kbs", Json::array()},
        {"skippedItems", Json::array()}};
    Json plugins = Json::array({{{"id", 4101},
                                 {"pluginId", "scale-scoring"},
                                 {"version", "1.2.0"},
                                 {"pluginName", "量表计分"},
                                 {"description", "常用心理量表的计分与分级"},
                                 {"category", "clinical"},
                                 {"status", 1},
                                 {"merchant", m},
                                 {"createdAt", now - 20 * kDay},
                                 {"updatedAt", now - 5 * kDay}}});
    Json skills = Json::array({{{"id", 4201},
                                {"skillId", "followup-summary"},
                                {"version", "0.4.1"},
                                {"skillName", "随访小结"},
                                {"status", 1},
                                {"merchant", m},
                                {"createdAt", now - 15 * kDay},
                                {"updatedAt", now - 4 * kDay}}});
    Json scenarios = Json::array({{{"id", 4301},
                                   {"scenarioId", "outpatient-followup"},
                                   {"version", "1.0.0"},
                                   {"scenarioName", "门诊随访"},
                                   {"status", 1},
                                   {"merchant", m},
                                   {"createdAt", now - 15 * kDay},
                                   {"updatedAt", now - 4 * kDay}}});
    Json kbs = Json::array({{{"id", 4401},
                             {"kbId", "depression-guideline"},
                             {"version", "2024.1"},
                             {"kbName", "抑郁障碍防治指南"},
                             {"status", 1},
                             {"merchant", m}}});
    Json agents = Json::array({{{"id", 4501},
                                {"agentId", "followup-agent"},
                                {"agentName", "随访助手"},
                                {"status", 1},
                                {"merchant", m}}});
    Json policies = Json::array({{{"id", 4601},
                                  {"policyKey", "tool.permission.default"},
                                  {"product", 0},
                                  {"merchant", m},
                                  {"layer", "merchant"},
                                  {"policyType", "permission"},
                                  {"contentJson", R"({"shell":"ask","web":"allow"})"},
                                  {"priority", 10},
                                  {"status", 1},
                                  {"createdAt", now - 20 * kDay},
                                  {"updatedAt", now - 20 * kDay}}});
    Json rules = Json::array({{{"id", 4701},
                               {"ruleKey", "route.followup"},
                               {"merchant", m},
                               {"scene", "followup"},
                               {"target", "outpatient-followup"},
                               {"status", 1}}});
    Json namespaces = Json::array({{{"id", 4801},
                                    {"namespaceKey", "clinic"},
                                    {"namespaceName", "临床"},
                                    {"merchant", m},
                                    {"status", 1}}});
    Json releases = Json::array({{{"id", 4901},
                                  {"manifestVersion", "2026.12.1"},
                                  {"product", 0},
                                  {"merchant", m},
                                  {"layer", "merchant"},
                                  {"clientPlatform", "desktop"},
                                  {"languageType", 1},
                                  {"releaseChannel", "stable"},
                                  {"manifest", manifest},
                                  {"status", 2},
                                  {"createdAt", now - 5 * kDay},
                                  {"updatedAt", now - 5 * kDay}}});
    Json audits = Json::array({{{"id", 5001},
                                {"action", "publish"},
                                {"targetType", "release"},
                                {"targetId", "4901"},
                                {"merchant", m},
                                {"createdAt", now - 5 * kDay}}});
    Json operations = Json::array({{{"id", 5101},
                                    {"operationId", "op-5101"},
                                    {"deviceId", "desk-standin"},
                                    {"status", "success"},
                                    {"merchant", m},
                                    {"createdAt", now - kDay}}});
    return Json{{"manifest", manifest},           {"pluginPackages", plugins},   {"skillPackages", skills},
                {"scenarioPackages", scenarios},  {"kbPackages", kbs},           {"agentResources", agents},
                {"agentPolicies", Json::array()}, {"policies", policies},        {"routingRules", rules},
                {"namespaces", namespaces},       {"releases", releases},        {"auditLogs", audits},
                {"operations", operations},       {"syncReports", Json::array()}};
}

Json studioAgent(qint64 id, qint64 owner, const char* name, const char* description, int type,
                 qint64 templateId, qint64 now) {
    return Json{{"id", id},
                {"userId", owner},
                {"projectId", -1},
                {"templateId", templateId},
                {"name", name},
                {"description", description},
                {"icon", nullptr},
                {"iconData", int(id % 8)},
                {"type", type},
                {"official", false},
                {"status", 1},
                {"subscribe", false},
                {"review", false},
                {"timerId", 0},
                {"triggers", nullptr},
                {"intervalTime", 0},
                {"createTime", now - 10 * kDay},
                {"updateTime", now - kDay}};
}

Json chatNode(qint64 id, const char* text, int nodeType, std::optional<qint64> next) {
    Json node{
        {"id", id}, {"name", "node"}, {"label", text}, {"data", {{"nodeType", nodeType}, {"text", text}}}};
    node["inputs"] = Json::object();
    node["outputs"] =
        next ? Json{{"chatNext", {{"connections", Json::array({{{"node", *next}}})}}}} : Json::object();
    return node;
}

Json studioSample(qint64 owner, const QString& merchant, qint64 now) {
    Json agents = Json::array();
    agents.push_back(owned(studioAgent(6001, owner, "随访提醒", "按计划提醒受试者完成量表", 1, 6101, now),
                           owner, merchant));
    agents.push_back(owned(studioAgent(6002, owner, "量表解读", "解读 PHQ-9 与 GAD-7 结果", 2, 6102, now),
                           owner, merchant));
    agents.push_back(
        owned(studioAgent(6003, owner, "睡眠周报", "汇总指环一周的睡眠数据", 1, -1, now), owner, merchant));
    Json templates = Json::array();
    const struct {
        qint64 id;
        const char* name;
        const char* description;
        qint64 jsonId;
        int type;
    } tpls[] = {{6101, "随访提醒模板", "三步随访对话", 7101, 1},
                {6102, "量表解读模板", "得分、分级与建议", 7102, 2}};
    for (const auto& t : tpls) {
        templates.push_back(owned({{"id", t.id},
                                   {"userId", owner},
                                   {"name", t.name},
                                   {"description", t.description},
                                   {"config", nullptr},
                                   {"projectId", -1},
                                   {"jsonId", t.jsonId},
                                   {"flowType", 7},
                                   {"type", t.type},
                                   {"key", "tpl_" + std::to_string(t.id)},
                                   {"status", 1},
                                   {"createTime", now - 8 * kDay},
                                   {"updateTime", now - 2 * kDay}},
                                  owner, merchant));
    }
    const Json nodes{{"6101", Json::array({chatNode(1, "您好，今天是随访日", 101, 2),
                                           chatNode(2, "请完成 PHQ-9 量表", 105, 3),
                                           chatNode(3, "感谢配合，下次随访见", 102, std::nullopt)})},
                     {"6102", Json::array({chatNode(1, "读取量表结果", 101, 2),
                                           chatNode(2, "给出分级与建议", 102, std::nullopt)})}};
    Json datasets = Json::array();
    const struct {
        qint64 id;
        const char* name;
        const char* description;
        const char* code;
        int type;
    } sets[] = {{6201, "随访对话语料", "门诊随访的问答对", "followup_qa", 1},
                {6202, "抑郁指南切片", "指南全文的检索切片", "depression_guide", 30}};
    for (const auto& d : sets) {
        datasets.push_back(owned({{"id", d.id},
                                  {"userId", owner},
                                  {"name", d.name},
                                  {"description", d.description},
                                  {"code", d.code},
                                  {"type", d.type},
                                  {"status", 1},
                                  {"createTime", now - 6 * kDay},
                                  {"updateTime", now - kDay}},
                                 owner, merchant));
    }
    Json resources = Json::array({owned({{"id", 6301},
                                         {"agentId", 6001},
                                         {"jsonId", 7201},
                                         {"flowType", 4},
                                         {"contentType", 1},
                                         {"modeType", 2},
                                         {"text", "PHQ-9 抑郁筛查量表"},
                                         {"intro", "9 个条目，约 3 分钟"},
                                         {"img", ""},
                                         {"status", 1},
                                         {"stars", 5},
                                         {"minutes", 3},
                                         {"createTime", now - 5 * kDay},
                                         {"updateTime", now - 5 * kDay}},
                                        owner, merchant)});
    Json chunks = Json::array();
    const char* lines[][2] = {{"抑郁发作的核心症状有哪些？", "心境低落、兴趣减退、精力下降。"},
                              {"PHQ-9 多少分提示中度抑郁？", "10 至 14 分为中度。"}};
    qint64 chunkId = 6401;
    for (const auto& line : lines) {
        const Json chunk{{"id", chunkId},
                         {"twinId", -1},
                         {"product", 0},
                         {"merchant", framework::toStdString(merchant)},
                         {"code", "depression_guide"},
                         {"prop", ""},
                         {"status", 1},
                         {"score", 0},
                         {"tableId", 6202},
                         {"tableType", 30},
                         {"source", "抑郁障碍防治指南"},
                         {"input", line[0]},
                         {"output", line[1]},
                         {"vector", nullptr}};
        chunks.push_back(owned({{"id", chunkId},
                                {"datasetId", 6202},
                                {"jsonl", chunk.dump()},
                                {"type", 30},
                                {"status", 1},
                                {"createTime", now - 4 * kDay},
                                {"updateTime", now - 4 * kDay}},
                               owner, merchant));
        ++chunkId;
    }
    return Json{{"studioAgents", agents},     {"studioTemplates", templates}, {"templateNodes", nodes},
                {"studioDatasets", datasets}, {"studioResources", resources}, {"chunks", chunks}};
}

Json sessionSample(qint64 owner, const QString& merchant, qint64 now) {
    Json sessions = Json::array();
    const struct {
        qint64 id;
        const char* uuid;
        const char* title;
        const char* question;
        const char* answer;
        qint64 age;
    } items[] = {{8001, "5b0e6c1a-2f44-4d61-9a0e-3c1d7b2f9e01", "随访计划", "帮我排一下下周的随访",
                  "已按受试者分组排好：周一 4 位，周三 3 位。", 2 * kDay},
                 {8002, "9d3f2a70-1c55-4b8e-8f21-6a4e0c7d5b12", "PHQ-9 解读", "14 分说明什么",
                  "14 分属于中度抑郁，建议两周内复评。", kDay}};
    for (const auto& s : items) {
        const Json prompts =
            Json::array({{{"role", "user"}, {"content", s.question}, {"reason", ""}, {"mark", ""}},
                         {{"role", "assistant"}, {"content", s.answer}, {"reason", ""}, {"mark", ""}}});
        sessions.push_back(owned({{"id", s.id},
                                  {"text", s.question},
                                  {"createTime", now - s.age},
                                  {"type", 0},
                                  {"title", s.title},
                                  {"tableName", "user_session"},
                                  {"twinId", -1},
                                  {"uuid", s.uuid},
                                  {"prompts", prompts.dump()},
                                  {"message", s.answer},
                                  {"model", "qwen-plus"},
                                  {"tableType", 43},
                                  {"keyId", 0},
                                  {"detail", Json{{"uuid", s.uuid}, {"kivoId", "3001"}}.dump()},
                                  {"updateTime", now - s.age}},
                                 owner, merchant));
    }
    // Older conversations up to 25 in all, so that the list has a second page of 20.
    for (qint64 i = 0; i < 23; ++i) {
        const std::string uuid = QStringLiteral("0000a000-0000-4000-8000-%1").arg(i + 1, 12, 10, QChar(u'0')).toStdString();
        const std::string title = "随访记录 " + std::to_string(i + 1);
        // The stored messages end with the question; `message` holds the answer.
        const Json prompts = Json::array(
            {{{"role", "user"}, {"content", "第 " + std::to_string(i + 1) + " 次随访要点"}, {"reason", ""}, {"mark", ""}}});
        sessions.push_back(owned({{"id", 8003 + i},
                                  {"text", title},
                                  {"createTime", now - (3 + i) * kDay},
                                  {"type", 0},
                                  {"title", title},
                                  {"tableName", "user_session"},
                                  {"twinId", -1},
                                  {"uuid", uuid},
                                  {"prompts", prompts.dump()},
                                  {"message", "- 睡眠改善\n- 情绪平稳"},
                                  {"model", "qwen-plus"},
                                  {"tableType", 43},
                                  {"keyId", 0},
                                  {"detail", Json{{"uuid", uuid}, {"kivoId", "3001"}}.dump()},
                                  {"updateTime", now - (3 + i) * kDay}},
                                 owner, merchant));
    }
    return sessions;
}

Json toolsSample(qint64 owner, const QString& merchant, qint64 now) {
    const Json flow{
        {"nodes", Json::array({{{"id", "start"}, {"type", "input"}}, {{"id", "score"}, {"type", "tool"}}})},
        {"edges", Json::array({{{"from", "start"}, {"to", "score"}}})}};
    Json drafts = Json::array();
    drafts.push_back(owned({{"id", 9001},
                            {"name", "量表自动计分"},
                            {"subName", "PHQ-9"},
                            {"intro", "读取作答并给出分级"},
                            {"status", 0},
                            {"authorId", owner},
                            {"twinId", -1},
                            {"minutes", 2},
                            {"img", ""},
                            {"language", 1},
                            {"json", flow.dump()},
                            {"toolsConfigId", nullptr},
                            {"updateTime", now - kDay},
                            {"createTime", now - 9 * kDay}},
                           owner, merchant));
    drafts.push_back(owned({{"id", 9002},
                            {"name", "睡眠日记整理"},
                            {"subName", nullptr},
                            {"intro", "把一周睡眠日记整理成表格"},
                            {"status", 1},
                            {"authorId", owner},
                            {"twinId", -1},
                            {"minutes", 5},
                            {"img", ""},
                            {"language", 1},
                            {"json", flow.dump()},
                            {"toolsConfigId", nullptr},
                            {"updateTime", now - 3 * kDay},
                            {"createTime", now - 7 * kDay}},
                           owner, merchant));
    return drafts;
}

Json praxisSample(const QString& merchant) {
    const std::string m = framework::toStdString(merchant);
    Json resources = Json::array();
    resources.push_back({{"resourceId", "praxis-drug-sertraline"},
                         {"resourceType", "drug"},
                         {"name", "舍曲林"},
                         {"aliases", Json::array({"左洛复"})},
                         {"tags", Json::array({"SSRI", "抗抑郁"})},
                         {"scope", {{"department", "精神科"}}},
                         {"payloadJson", {{"dose", "50 mg qd 起始"}}},
                         {"evidence", Json::array({{{"type", "guideline"}, {"title", "抑郁障碍防治指南"}}})},
                         {"currentVersion", 2},
                         {"lifecycleStatus", "published"},
                         {"reviewStatus", "approved"},
                         {"updatedAt", "2026-11-20T08:00:00Z"},
                         {"libraryId", "lib-clinic"},
                         {"merchant", m}});
    resources.push_back({{"resourceId", "praxis-exam-phq9"},
                         {"resourceType", "exam"},
                         {"name", "PHQ-9 筛查"},
                         {"tags", Json::array({"量表"})},
                         {"payload", {{"items", 9}}},
                         {"resourceVersion", 1},
                         {"updatedAt", "2026-12-01T08:00:00Z"},
                         {"libraryId", "lib-clinic"},
                         {"merchant", m}});
    return Json{{"praxisResources", resources}, {"praxisReceipts", Json::array()}};
}

}  // namespace

Json workbenchSample(qint64 ownerId, const QString& merchant, qint64 nowMs) {
    Json sample = Json::object();
    sample["nextId"] = 20000;
    sample.update(kivoSample(ownerId, merchant, nowMs));
    sample["harness"] = harnessSample(merchant, nowMs);
    sample.update(studioSample(ownerId, merchant, nowMs));
    sample["sessions"] = sessionSample(ownerId, merchant, nowMs);
    sample["toolsJson"] = toolsSample(ownerId, merchant, nowMs);
    sample.update(praxisSample(merchant));
    return sample;
}

}  // namespace qd::test
