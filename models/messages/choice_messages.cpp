#include "models/messages/choice_messages.h"

#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

const RecordSchema<OptionsMessage>& OptionsMessage::schema() {
    using D = OptionsMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("value", &D::value),
        field("multiple", &D::multiple, Required),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<InputMessage>& InputMessage::schema() {
    using D = InputMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("info", &D::info, Required),
        field("options", &D::options),
        field("revert", &D::revert),
    };
    return s;
}

const RecordSchema<CardInputMessage>& CardInputMessage::schema() {
    using D = CardInputMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("info", &D::info),
        field("text", &D::text),
        field("input", &D::input),
        field("placeholder", &D::placeholder),
        field("max", &D::max),
        field("options", &D::options),
        field("preCategories", &D::preCategories),
    };
    return s;
}

const RecordSchema<SummaryMessage>& SummaryMessage::schema() {
    using D = SummaryMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        custom<D>(
            "info",
            [](const Json& value, D& message, const JsonPath& path) {
                if (value.is_null()) {
                    path.failType("an object", value);
                }
                JsonCodec<NodeDataPtr>::read(value, message.info, path);
            },
            [](const D& message) { return framework::toJson(message.info); }, Required),
        field("categories", &D::categories, Required),
        field("options", &D::options),
    };
    return s;
}

const RecordSchema<AlertDialogMessage>& AlertDialogMessage::schema() {
    using D = AlertDialogMessage;
    static const RecordSchema<D> s{
        field("options", &D::options, Required),
        field("text", &D::text, Required),
        field("style", &D::style, Required),
    };
    return s;
}

}  // namespace qd::models
