#pragma once

#include "framework/core/json.h"

#include <QtGlobal>

#include <map>
#include <vector>

// Small flow graphs for the flow and engine tests: nodes with their data and their "chatNext"
// links; "chatPre" is filled from the links.
namespace qd::models::test {

using framework::Json;

struct FlowNode {
    qint64 id;
    Json data;
    std::vector<qint64> next;
};

inline Json flowJson(const std::vector<FlowNode>& nodes) {
    std::map<qint64, std::vector<qint64>> pre;
    for (const FlowNode& node : nodes) {
        for (qint64 next : node.next) {
            pre[next].push_back(node.id);
        }
    }
    const auto connections = [](const std::vector<qint64>& ids) {
        Json list = Json::array();
        for (qint64 id : ids) {
            list.push_back(Json{{"node", id}});
        }
        return Json{{"connections", list}};
    };
    Json graph = Json::object();
    for (const FlowNode& node : nodes) {
        Json object{{"id", node.id}, {"name", "n"}, {"label", "l"}, {"data", node.data}};
        object["inputs"] = pre.count(node.id) ? Json{{"chatPre", connections(pre[node.id])}} : Json();
        object["outputs"] = Json{{"chatNext", connections(node.next)}, {"funNext", nullptr}};
        graph[std::to_string(node.id)] = object;
    }
    return Json{{"id", "flow"}, {"nodes", graph}};
}

inline Json base(qint64 id, qint64 type, const char* text) {
    return Json{{"text", text}, {"nodeId", id}, {"nodeType", type}};
}
inline Json startData(qint64 id) {
    Json data = base(id, 115, "start");
    data["executeMode"] = 2;
    return data;
}
inline Json textData(qint64 id) {
    return base(id, 101, "hello");
}
inline Json radioData(qint64 id) {
    Json data = base(id, 209, "how often?");
    data["jsonId"] = 1;
    data["dimId"] = id % 2 ? "odd" : "even";
    data["options"] = Json::array({Json{{"nodeId", 1}, {"text", "never"}, {"score", 0}},
                                   Json{{"nodeId", 2}, {"text", "often"}, {"score", 2}}});
    return data;
}
inline Json guideData(qint64 id, const char* text) {
    return base(id, 334, text);
}
inline Json settleData(qint64 id) {
    Json data = base(id, 308, "");
    data["dims"] = Json::array();
    return data;
}
inline Json dimsReportData(qint64 id) {
    Json data = base(id, 351, "");
    data["jsonId"] = 1;
    data["img"] = "";
    data["dims"] = Json::array();
    return data;
}
inline Json finishData(qint64 id) {
    return base(id, 328, "");
}
inline Json endData(qint64 id) {
    return base(id, 116, "thanks");
}
inline Json categoryData(qint64 id, qint64 index) {
    Json data = base(id, 327, "");
    data["text"] = "c" + std::to_string(id);
    data["fixedNodeId"] = id * 10;
    data["index"] = index;
    return data;
}
inline Json answerText(qint64 nodeId, const char* dimId, double score) {
    return Json{{"nodeId", nodeId}, {"dimId", dimId}, {"score", score}};
}

}  // namespace qd::models::test
