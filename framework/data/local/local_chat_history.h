#pragma once

#include <QString>

#include <optional>

namespace qd::framework {

class SqliteRow;

// One message of a local chat view's history, as stored in "chat_history_v1.db".
struct LocalChatHistory {
    std::optional<QString> id;
    std::optional<QString> jsonData;  // the whole message as JSON
    std::optional<int> type;
    qint64 createTime = 0;  // milliseconds since the epoch
    int status = 0;

    // A null createTime reads as the current time, a null status as 0. The chat keys (tableType,
    // modeType, tplId, keyId) must be integers where present but are not kept.
    static LocalChatHistory fromRow(const SqliteRow& row);

    friend bool operator==(const LocalChatHistory&, const LocalChatHistory&) = default;
};

}  // namespace qd::framework
