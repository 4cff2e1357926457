#pragma once

#include "framework/core/record.h"
#include "framework/models/navigation/nav_category_extend_data.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// One content item of navigation.
struct NavContentNodeData {
    qint64 nodeId = 0;
    qint64 fixedNodeId = 0;
    int nodeType = 0;
    QString text;
    QString img;
    std::optional<int> tableType;  // the record table the content belongs to
    int navType = 0;
    int modeType = 0;
    std::optional<int> contentType;
    std::optional<qint64> jsonId;
    std::optional<qint64> tmpId;
    std::optional<QString> intro;
    std::optional<QString> minutes;
    // With age, gender, virtualType and virtualId: the virtual person of the content.
    std::optional<QString> virtualName;
    std::optional<int> age;
    std::optional<int> gender;
    std::optional<int> virtualType;
    std::optional<qint64> virtualId;
    QString path;
    int eventType = 1;
    QString prompt;
    int elementKind = 132;
    int stars = 0;
    int language = 1;  // edition number
    std::optional<NavCategoryExtendData> extend;
    // Not part of JSON: whether the agent studio's resource grid shows the item as active.
    bool selected = false;

    static const RecordSchema<NavContentNodeData>& schema();

    // The flow kind of `tableType`; 0 when it has none.
    int flowType() const;
};

}  // namespace qd::framework
