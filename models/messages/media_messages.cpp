#include "models/messages/media_messages.h"

#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

namespace {

template <class D>
const RecordSchema<D>& pictureSchema(const char* addressKey) {
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field<D>("name", &D::name, Required),
        custom<D>(
            "size",
            [](const Json& value, D& message, const JsonPath& path) {
                if (!value.is_number()) {
                    path.failType("a number", value);
                }
                message.size = value;
            },
            [](const D& message) { return message.size; }, Required),
        field<D>(addressKey, &D::address, Required),
        field<D>("width", &D::width),
        field<D>("height", &D::height),
        field<D>("base64", &D::base64),
        field<D>("mediaType", &D::mediaType),
    };
    return s;
}

}  // namespace

const RecordSchema<ImageMessage>& ImageMessage::schema() {
    return pictureSchema<ImageMessage>("uri");
}

const RecordSchema<GifMessage>& GifMessage::schema() {
    return pictureSchema<GifMessage>("url");
}

const RecordSchema<AudioRecorderMessage>& AudioRecorderMessage::schema() {
    using D = AudioRecorderMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("stream", &D::stream, Required),
        field("recordId", &D::recordId, Required),
    };
    return s;
}

const RecordSchema<RecordsMessage>& RecordsMessage::schema() {
    using D = RecordsMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("records", &D::records, Required),
    };
    return s;
}

const RecordSchema<UploadStreamData>& UploadStreamData::schema() {
    using D = UploadStreamData;
    static const RecordSchema<D> s{
        field("type", &D::type, Required),
        field("text", &D::text, Required),
        field("url", &D::url, Required),
        field("base64", &D::base64, Required),
        field("mediaType", &D::mediaType, Required),
    };
    return s;
}

}  // namespace qd::models
