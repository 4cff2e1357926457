#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// The payload that places a server conversation in its research context. Built in code; each
// kind writes its own keys and callers pass the result on as text.
struct ChatData {
    virtual ~ChatData() = default;

    std::optional<qint64> nodeId;
    std::optional<int> contentType;
    std::optional<int> productLine;
    qint64 groupId = -1;
    qint64 taskId = -1;
    qint64 parentId = -1;
    qint64 targetId = -1;  // the subject's user id where the subject screens build the payload
    qint64 twinId = -1;
    qint64 revertId = -1;
    int revertType = -1;
    qint64 revertNodeId = -1;
    qint64 journeyId = -1;
    qint64 dataId = -1;
    qint64 widgetId = -1;  // chat card id
    int language = 1;
    Json params = Json::object();  // extra parameters, keys in insertion order

    virtual Json toJson() const = 0;
    // Compact JSON text.
    QString toJsonText() const;
    // The plain map text (keys and values unquoted) some callers pass instead of JSON.
    QString toMapText() const;

protected:
    ChatData() = default;
    ChatData(const ChatData&) = default;
    ChatData(ChatData&&) = default;
    ChatData& operator=(const ChatData&) = default;
    ChatData& operator=(ChatData&&) = default;
};

}  // namespace qd::framework
