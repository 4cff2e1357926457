#pragma once

#include "models/nodes/base_node_data.h"
#include "models/nodes/matrix_item_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The node data of the calendar, matrix and collection cards.
namespace qd::models {

class CalendarNodeData : public NodeData<CalendarNodeData> {
public:
    static const framework::RecordSchema<CalendarNodeData>& schema();
};

// A grid of sub-questions.
class MatrixNodeData : public NodeData<MatrixNodeData> {
public:
    QList<MatrixItemData> items;
    qint64 layoutMode = 0;  // 0: side navigation on desktop from four cells, 1: never
    bool isShowOcr = false;
    QString agentName;

    static const framework::RecordSchema<MatrixNodeData>& schema();
};

// Texts, videos and inputs answered by typing or voice. Items of codes 101, 107 and 201 (compared
// as numbers) get their own classes; the rest go to the studio factory.
class CollNodeData : public NodeData<CollNodeData> {
public:
    QList<NodeDataPtr> items;
    qint64 vadTimeout = 2;
    bool llmEnabled = false;

    static const framework::RecordSchema<CollNodeData>& schema();
};

}  // namespace qd::models
