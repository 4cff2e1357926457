#include "framework/models/chat/record_chat_data.h"

namespace qd::framework {

const RecordSchema<RecordChatData>& RecordChatData::schema() {
    using R = RecordChatData;
    static const RecordSchema<R> s{
        field<R>("contentType", &R::contentType),
        field<R>("tableId", &R::tableId),
        field<R>("tableType", &R::tableType),
    };
    return s;
}

Json RecordChatData::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::framework
