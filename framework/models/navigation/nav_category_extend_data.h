#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// A file attached to a content item.
struct NavExtendFileData {
    int type = 0;
    QString url;
    QString name;
    int isDownloadable = 0;  // 0 or 1 as delivered

    static const RecordSchema<NavExtendFileData>& schema();
};

// The extension of a navigation content item.
struct NavCategoryExtendData {
    qint64 nodeId = 0;
    int nodeType = 0;
    QString text;
    QString img;
    std::optional<QString> intro;
    std::optional<int> stars;
    std::optional<QList<NavExtendFileData>> files;
    std::optional<QString> memory;
    std::optional<qint64> jsonId;
    std::optional<int> tableType;
    std::optional<int> contentType;
    std::optional<int> modeType;
    std::optional<int> flowType;

    static const RecordSchema<NavCategoryExtendData>& schema();
};

}  // namespace qd::framework
