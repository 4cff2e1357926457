#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace qd::models {

// A keyword recognised in a subject's chat. Its type is always 2. It keeps its own `userId` and
// `chatId` (these hide the base ones, which stay -1 and 0); the writer emits exactly nine keys.
struct StatRecognizeSimple : framework::UserData {
    qint64 userId = 0;
    qint64 chatId = 0;
    QString keyword;
    qint64 level = 0;  // 1 to 7, shown by colour

    StatRecognizeSimple();

    static const framework::RecordSchema<StatRecognizeSimple>& schema();
    framework::Json toJson() const override;

    // By level: 1 red, 2 orange, 3 amber, 4 green, 5 blue, 6 indigo, 7 purple, else grey.
    QColor color() const override;
    // "yyyy-MM-dd HH:mm" in local time, "/" for a time of 0 or less.
    QString createTimeStr() const;
};

using StatRecognizeSimplePtr = std::shared_ptr<const StatRecognizeSimple>;

}  // namespace qd::models
