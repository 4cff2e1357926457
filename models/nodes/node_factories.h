#pragma once

#include "models/nodes/base_node_data.h"

#include <QString>
#include <QtGlobal>

// The three ways node data is built from JSON by its integer "nodeType". A "nodeType" that is not
// a JSON integer (209.0, "209", null) fails with JsonError in the studio and flow factories.
namespace qd::models {

// Studio templates, summary "info" and collection items: agent, media and journey codes; any other
// code gives a plain BaseNodeData. Throws JsonError.
NodeDataPtr studioNodeData(const framework::Json& json);

// The nodes of a flow graph: question, exercise, report and navigation codes; null for an absent
// "nodeType" or a code outside the table. Throws JsonError.
NodeDataPtr flowNodeData(const framework::Json& json);

// A matrix cell: the eight codes a cell may hold (the code is the cell's own, already read); null
// for any other. Throws JsonError.
NodeDataPtr matrixCellNodeData(qint64 nodeType, const framework::Json& json);

// The codes the flow factory knows.
bool isFlowNodeType(qint64 nodeType);

}  // namespace qd::models
