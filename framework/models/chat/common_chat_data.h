#pragma once

#include "framework/core/record.h"
#include "framework/models/chat/chat_data.h"

#include <QtGlobal>

#include <optional>

namespace qd::framework {

// The general payload of a chat join; it writes every base key.
struct CommonChatData : ChatData {
    // What the caller gives; write it with designated initialisers in this order.
    struct Fields {
        qint64 groupId = -1;
        std::optional<qint64> nodeId = std::nullopt;
        qint64 parentId = -1;
        std::optional<int> productLine = std::nullopt;
        qint64 revertId = -1;
        qint64 revertNodeId = -1;
        int revertType = -1;
        qint64 targetId = -1;
        Json params = Json::object();
        qint64 twinId = -1;
    };

    CommonChatData() = default;
    explicit CommonChatData(const Fields& fields);

    static const RecordSchema<CommonChatData>& schema();
    Json toJson() const override;
};

}  // namespace qd::framework
