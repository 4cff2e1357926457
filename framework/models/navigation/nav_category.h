#pragma once

#include "framework/core/record.h"
#include "framework/models/navigation/nav_content_node_data.h"
#include "framework/models/navigation/option_item.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::framework {

// A navigation category and its content items.
struct NavCategory {
    qint64 nodeId = 0;
    QString text;
    int index = 0;
    int nodeType = 0;
    QList<NavContentNodeData> list;
    QList<NavContentNodeData> showList;
    QList<OptionItem> options;

    static const RecordSchema<NavCategory>& schema();
};

}  // namespace qd::framework
