#pragma once

#include "framework/core/record.h"
#include "models/nodes/base_node_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A node of a studio template's node list: {"id", "text", "info"}. "text" falls back to "label"
// when missing or null.
struct StudioNodeInfo {
    qint64 id = 0;
    QString text;
    NodeDataPtr info;

    static const framework::RecordSchema<StudioNodeInfo>& schema();
    static StudioNodeInfo fromJson(const framework::Json& json);
};

}  // namespace qd::models
