#include "framework/data/local/local_chat_history.h"

#include "framework/data/local/local_row_fields.h"

#include <QDateTime>

namespace qd::framework {

LocalChatHistory LocalChatHistory::fromRow(const SqliteRow& row) {
    using namespace local_rows;
    for (const char* column : {"tableType", "modeType", "tplId", "keyId"}) {
        optionalInt64(row, column);
    }
    LocalChatHistory item;
    item.id = optionalText(row, "id");
    item.jsonData = optionalText(row, "jsonData");
    item.type = optionalInt(row, "type");
    item.createTime = optionalInt64(row, "createTime").value_or(QDateTime::currentMSecsSinceEpoch());
    item.status = optionalInt(row, "status").value_or(0);
    return item;
}

}  // namespace qd::framework
