#include "models/messages/flow_messages.h"

#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

const RecordSchema<StartMessage>& StartMessage::schema() {
    using D = StartMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("info", &D::info, Required),
        custom<D>(
            "flowInfo",
            [](const Json& value, D& message, const JsonPath& path) {
                if (value.is_null()) {
                    message.flowInfo.reset();
                    return;
                }
                auto flow = std::make_shared<ChatFlowInfo>();
                JsonCodec<ChatFlowInfo>::read(value, *flow, path);
                message.flowInfo = std::move(flow);
            },
            [](const D& message) {
                return message.flowInfo ? framework::toJson(*message.flowInfo) : Json();
            }),
    };
    return s;
}

namespace {

// Document and audio cards: author, id, mode, nodeId, info.
template <class D>
const RecordSchema<D>& mediaCardSchema() {
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        field<D>("mode", &D::mode, Required),
        mf::nodeId<D>(),
        field<D>("info", &D::info, Required),
    };
    return s;
}

}  // namespace

const RecordSchema<PdfInfoMessage>& PdfInfoMessage::schema() {
    return mediaCardSchema<PdfInfoMessage>();
}

const RecordSchema<AudioInfoMessage>& AudioInfoMessage::schema() {
    return mediaCardSchema<AudioInfoMessage>();
}

const RecordSchema<VideoInfoMessage>& VideoInfoMessage::schema() {
    using D = VideoInfoMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),   mf::id<D>(),
        mf::chatId<D>(),   mf::tplId<D>(),
        mf::widgetId<D>(), field<D>("mode", &D::mode, Required),
        mf::nodeId<D>(),   field<D>("info", &D::info, Required),
    };
    return s;
}

}  // namespace qd::models
