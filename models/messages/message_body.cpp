#include "models/messages/message_body.h"

#include "models/messages/choice_messages.h"
#include "models/messages/media_messages.h"
#include "models/messages/message_fields.h"
#include "models/messages/text_messages.h"

#include <QHash>

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

const RecordSchema<MessageUser>& MessageUser::schema() {
    static const RecordSchema<MessageUser> s{
        field("nickName", &MessageUser::nickName),
        field("id", &MessageUser::id, Required),
        field("imageUrl", &MessageUser::imageUrl),
        field("sendObj", &MessageUser::sendObj),
    };
    return s;
}

MessageUser MessageUser::robot() {
    return MessageUser{QString(), -1, QString(), 1};
}

const RecordSchema<UnsupportedMessage>& UnsupportedMessage::schema() {
    using D = UnsupportedMessage;
    static const RecordSchema<D> s{
        mf::author<D>(), mf::timestamp<D>(), mf::id<D>(), mf::sendObj<D>(), mf::type<D>(),
    };
    return s;
}

namespace {

using Reader = MessagePtr (*)(const Json&);

template <class D>
MessagePtr read(const Json& json) {
    return std::make_shared<D>(framework::fromJson<D>(json));
}

const QHash<qint64, Reader>& historyReaders() {
    static const QHash<qint64, Reader> table{
        {7, &read<ImageMessage>},      {8, &read<GifMessage>},          {100, &read<TextMessage>},
        {130, &read<MarkdownMessage>}, {132, &read<StreamTextMessage>}, {146, &read<StreamReasonMessage>},
        {200, &read<OptionsMessage>},  {203, &read<InputMessage>},      {400, &read<CardTextMessage>},
    };
    return table;
}

}  // namespace

MessagePtr MessageBody::fromJson(const Json& json) {
    const JsonPath root;
    if (!json.is_object()) {
        root.failType("an object", json);
    }
    const JsonPath typePath(root, "type");
    const auto it = json.find("type");
    if (it == json.end()) {
        typePath.failMissing();
    }
    if (!it->is_number_integer() && !it->is_number_unsigned()) {
        typePath.failType("an integer", *it);
    }
    qint64 code = 0;
    JsonCodec<qint64>::read(*it, code, typePath);
    const Reader reader = historyReaders().value(code, &read<UnsupportedMessage>);
    return reader(json);
}

}  // namespace qd::models
