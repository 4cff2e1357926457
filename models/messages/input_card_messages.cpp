#include "models/messages/input_card_messages.h"

#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

namespace {

template <class D>
const RecordSchema<D>& infoCardSchema() {
    static const RecordSchema<D> s{
        mf::author<D>(),     mf::id<D>(),     mf::type<D>(),
        mf::returnable<D>(), mf::nodeId<D>(), field<D>("info", &D::info, Required),
    };
    return s;
}

}  // namespace

const RecordSchema<SliderMessage>& SliderMessage::schema() {
    using D = SliderMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("info", &D::info, Required),
        field("content", &D::content, Required),
    };
    return s;
}

const RecordSchema<DatepickerMessage>& DatepickerMessage::schema() {
    using D = DatepickerMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        field("info", &D::info, Required),
        field("content", &D::content, Required),
    };
    return s;
}

const RecordSchema<CalendarMessage>& CalendarMessage::schema() {
    return infoCardSchema<CalendarMessage>();
}

const RecordSchema<MatrixMessage>& MatrixMessage::schema() {
    return infoCardSchema<MatrixMessage>();
}

const RecordSchema<CollMessage>& CollMessage::schema() {
    return infoCardSchema<CollMessage>();
}

}  // namespace qd::models
