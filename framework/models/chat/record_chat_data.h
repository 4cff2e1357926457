#pragma once

#include "framework/core/record.h"
#include "framework/models/chat/chat_data.h"

#include <QtGlobal>

namespace qd::framework {

// The payload of a recording trigger from a hospital record; writes only its three keys.
struct RecordChatData : ChatData {
    qint64 tableId = -1;  // the hospital record
    int tableType = -1;   // its table

    RecordChatData() = default;
    RecordChatData(qint64 tableId, int tableType) : tableId(tableId), tableType(tableType) {}

    static const RecordSchema<RecordChatData>& schema();
    Json toJson() const override;
};

}  // namespace qd::framework
