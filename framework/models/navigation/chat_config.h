#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// A chat configuration of the item-configuration API.
struct ChatConfig {
    qint64 id = 0;
    QString name;
    std::optional<QString> subName;
    QString img;
    std::optional<int> type;
    std::optional<QString> tenant;
    std::optional<QString> merchant;
    std::optional<QString> intro;

    static const RecordSchema<ChatConfig>& schema();
};

}  // namespace qd::framework
