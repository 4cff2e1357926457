#include "testing/standin/standin_nav_flow.h"

#include "framework/models/navigation/nav_category.h"

#include <map>
#include <vector>

namespace qd::test {

using framework::Json;

namespace {

constexpr qint64 kSectionType = 327;
constexpr qint64 kQuizType = 330;
constexpr qint64 kToolsType = 326;
constexpr qint64 kTextType = 101;

Json section(qint64 id, const char* text, qint64 index) {
    return Json{{"text", text},
                {"nodeId", id},
                {"nodeType", kSectionType},
                {"fixedNodeId", id * 10},
                {"index", index}};
}

Json entry(qint64 id, qint64 type, const char* text, qint64 contentType, const char* minutes, qint64 stars,
           qint64 jsonId) {
    return Json{{"text", text},     {"nodeId", id},       {"nodeType", type},
                {"jsonId", jsonId}, {"img", ""},          {"tableType", 4},
                {"navType", 1},     {"modeType", 0},      {"contentType", contentType},
                {"intro", ""},      {"minutes", minutes}, {"stars", stars}};
}

struct GraphNode {
    qint64 id;
    Json data;
};

// The nodes chained one after the other by "chatNext", in order.
Json chain(const std::vector<GraphNode>& nodes) {
    Json graph = Json::object();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto link = [](qint64 id) { return Json{{"connections", Json::array({Json{{"node", id}}})}}; };
        Json node{{"id", nodes[i].id}, {"name", "nav"}, {"label", "nav"}, {"data", nodes[i].data}};
        node["inputs"] = i == 0 ? Json() : Json{{"chatPre", link(nodes[i - 1].id)}};
        node["outputs"] = Json{
            {"chatNext", i + 1 < nodes.size() ? link(nodes[i + 1].id) : Json{{"connections", Json::array()}}},
            {"funNext", nullptr}};
        graph[std::to_string(nodes[i].id)] = node;
    }
    return graph;
}

Json catalogueEntry(qint64 id, int type, const char* text, int contentType, const char* minutes, int stars) {
    framework::NavContentNodeData entry;
    entry.nodeId = id;
    entry.fixedNodeId = id;
    entry.nodeType = type;
    entry.text = QString::fromUtf8(text);
    entry.tableType = 4;
    entry.contentType = contentType;
    entry.jsonId = id;
    entry.minutes = QString::fromUtf8(minutes);
    entry.stars = stars;
    return framework::toJson(entry);
}

}  // namespace

Json standInNavFlowText() {
    const Json flow{
        {"id", "nav-2"},
        {"nodes",
         chain({
             {1, section(1, "第一周：评估", 0)},
             {2, entry(2, kQuizType, "PHQ-9 抑郁筛查", 5, "5", 4, 71)},
             {3, entry(3, kQuizType, "匹兹堡睡眠质量指数", 5, "10", 3, 72)},
             {4, Json{{"text", "欢迎回来，本周请完成以下评估"}, {"nodeId", 4}, {"nodeType", kTextType}}},
             {5, section(5, "第二周：练习", 1)},
             {6, entry(6, kToolsType, "呼吸训练", 10, "3", 5, 91)},
             {7, entry(7, kToolsType, "情绪日记", 11, "8", 0, 92)},
             {8, section(8, "第三周：回顾", 2)},
         })},
        {"chatFlowType", 26},
    };
    return flow.dump();
}

Json standInNavCatalogue() {
    const auto category = [](qint64 nodeId, const char* text, int index, int nodeType) {
        framework::NavCategory category;
        category.nodeId = nodeId;
        category.text = QString::fromUtf8(text);
        category.index = index;
        category.nodeType = nodeType;
        return framework::toJson(category);
    };
    Json quizzes = category(11, "情绪评估", 0, kQuizType);
    quizzes["list"] = Json::array({catalogueEntry(1101, kQuizType, "PHQ-9 抑郁筛查", 5, "5", 4),
                                   catalogueEntry(1102, kQuizType, "广泛性焦虑量表 GAD-7", 5, "4", 4),
                                   catalogueEntry(1103, kQuizType, "匹兹堡睡眠质量指数", 5, "10", 3)});
    Json tools = category(12, "睡眠管理", 1, kToolsType);
    tools["list"] = Json::array({catalogueEntry(1201, kToolsType, "呼吸训练", 10, "3", 5),
                                 catalogueEntry(1202, kToolsType, "助眠白噪音", 3, "20", 4)});
    return Json::array({quizzes, tools});
}

}  // namespace qd::test
