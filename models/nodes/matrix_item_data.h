#pragma once

#include "models/nodes/base_node_data.h"

#include <QString>
#include <QtGlobal>

// One cell of a matrix question; its node data is built on first use and kept.
namespace qd::models {

struct MatrixItemData {
    QString text;
    qint64 nodeType = 0;
    framework::Json nodeData;  // as read; null when absent

    static const framework::RecordSchema<MatrixItemData>& schema();

    // The cell's node data by its code, or null for a code no cell may hold (tried again on the
    // next call). Throws JsonError when the data does not read.
    NodeDataPtr info() const;

private:
    mutable NodeDataPtr info_;
};

}  // namespace qd::models
