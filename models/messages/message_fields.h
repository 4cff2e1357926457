#pragma once

#include "models/messages/message_body.h"

// The envelope keys, read by the shared rules: "author" and "id" required; "type" keeps the
// record's code when absent or null; "returnable" and "nodeId" required where read; the other ids
// -1 when absent or null.
namespace qd::models::message_fields {

using framework::field;
using framework::Required;

template <class D>
auto author() {
    return field<D>("author", &MessageBody::author, Required);
}
template <class D>
auto timestamp() {
    return field<D>("timestamp", &MessageBody::timestamp);
}
template <class D>
auto id() {
    return field<D>("id", &MessageBody::id, Required);
}
template <class D>
auto sendObj() {
    return field<D>("sendObj", &MessageBody::sendObj);
}
template <class D>
auto type() {
    return framework::custom<D>(
        "type",
        [](const framework::Json& value, D& message, const framework::JsonPath& path) {
            if (!value.is_null()) {
                framework::JsonCodec<qint64>::read(value, message.type.emplace(), path);
            }
        },
        [](const D& message) { return framework::toJson(message.type); });
}
template <class D>
auto returnable() {
    return field<D>("returnable", &MessageBody::returnable, Required);
}
template <class D>
auto nodeId(framework::FieldFlags flags = Required) {
    return field<D>("nodeId", &MessageBody::nodeId, flags);
}
template <class D>
auto chatId() {
    return field<D>("chatId", &MessageBody::chatId);
}
template <class D>
auto tplId() {
    return field<D>("tplId", &MessageBody::tplId);
}
template <class D>
auto widgetId() {
    return field<D>("widgetId", &MessageBody::widgetId);
}

}  // namespace qd::models::message_fields
