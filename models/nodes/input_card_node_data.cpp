#include "models/nodes/input_card_node_data.h"

#include "models/nodes/agent_node_data.h"
#include "models/nodes/control_node_data.h"
#include "models/nodes/node_factories.h"
#include "models/nodes/node_fields.h"
#include "models/nodes/question_node_data.h"

namespace qd::models {

using namespace framework;
namespace nf = node_fields;

namespace {

NodeDataPtr collectionItem(const Json& item, const JsonPath& path) {
    if (!item.is_object()) {
        path.failType("an object", item);
    }
    const auto type = item.find("nodeType");
    if (type != item.end() && type->is_number()) {
        const double code = type->get<double>();
        if (code == 101) {
            return std::make_shared<TextNodeData>(framework::fromJson<TextNodeData>(item));
        }
        if (code == 107) {
            return std::make_shared<VideoInfoData>(framework::fromJson<VideoInfoData>(item));
        }
        if (code == 201) {
            return std::make_shared<InputNodeData>(framework::fromJson<InputNodeData>(item));
        }
    }
    return studioNodeData(item);
}

}  // namespace

const RecordSchema<CalendarNodeData>& CalendarNodeData::schema() {
    using D = CalendarNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>()};
    return s;
}

const RecordSchema<MatrixNodeData>& MatrixNodeData::schema() {
    using D = MatrixNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("items", &D::items, Required),
        field("layoutMode", &D::layoutMode),
        field("isShowOcr", &D::isShowOcr),
        field("agentName", &D::agentName),
    };
    return s;
}

const RecordSchema<CollNodeData>& CollNodeData::schema() {
    using D = CollNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        custom<D>(
            "items",
            [](const Json& value, D& node, const JsonPath& path) {
                if (!value.is_array()) {
                    path.failType("an array", value);
                }
                node.items.clear();
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const JsonPath itemPath(path, i);
                    try {
                        node.items.append(collectionItem(value[i], itemPath));
                    } catch (const JsonError& error) {
                        itemPath.fail(error.message());
                    }
                }
            },
            [](const D& node) {
                Json list = Json::array();
                for (const NodeDataPtr& item : node.items) {
                    list.push_back(item->toJson());
                }
                return list;
            },
            Required),
        field("vadTimeout", &D::vadTimeout),
        field("llmEnabled", &D::llmEnabled),
    };
    return s;
}

}  // namespace qd::models
