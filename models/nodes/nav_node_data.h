#pragma once

#include "models/nodes/base_node_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The nodes of a navigation flow: categories and the questionnaire and tool entries under them.
namespace qd::models {

// 327: a category of a navigation flow. `categoryList` (not written) holds the node data of the
// nodes that follow it up to the next category.
class NavCategoryNodeData : public NodeData<NavCategoryNodeData> {
public:
    qint64 fixedNodeId = 0;
    qint64 index = 0;
    QList<NodeDataPtr> categoryList;

    static const framework::RecordSchema<NavCategoryNodeData>& schema();
};

// The shared fields of the navigation entries.
template <class D>
class BaseNavNodeData : public NodeData<D> {
public:
    std::optional<qint64> jsonId;
    std::optional<QString> img;
    std::optional<qint64> tableType;
    qint64 navType = 0;
    qint64 modeType = 0;
    std::optional<qint64> contentType;
    std::optional<QString> intro;
    std::optional<QString> minutes;
    qint64 stars = 0;
};

// 330: a questionnaire entry.
class NavQuizNodeData : public BaseNavNodeData<NavQuizNodeData> {
public:
    static const framework::RecordSchema<NavQuizNodeData>& schema();
};

// 326: a tool entry.
class NavToolsNodeData : public BaseNavNodeData<NavToolsNodeData> {
public:
    static const framework::RecordSchema<NavToolsNodeData>& schema();
};

}  // namespace qd::models
