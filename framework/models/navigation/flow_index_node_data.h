#pragma once

#include "framework/core/record.h"
#include "framework/models/navigation/option_item.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// One entry of a flow index (the account's permissions list them by group).
struct FlowIndexNodeData {
    qint64 nodeId = 0;
    int nodeType = 0;
    int recordType = -1;
    std::optional<int> flowType;
    std::optional<int> subType;
    qint64 jsonId = 0;
    int group = 0;
    QString key;
    QString text;
    QString img;
    std::optional<QString> description;
    std::optional<QList<OptionItem>> options;

    static const RecordSchema<FlowIndexNodeData>& schema();
};

}  // namespace qd::framework
