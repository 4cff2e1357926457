#include "models/messages/card_messages.h"

#include "framework/config/config.h"
#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

const RecordSchema<TextCardMessage>& TextCardMessage::schema() {
    using D = TextCardMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field<D>("returnable", &MessageBody::returnable),
        field<D>("nodeId", &MessageBody::nodeId),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("text", &D::text),
        field("content", &D::content),
        field("options", &D::options),
        field("showImg", &D::showImg),
        field("img", &D::img),
        field("imgWidth", &D::imgWidth),
        field("imgHeight", &D::imgHeight),
        field("ttsVoice", &D::ttsVoice),
    };
    return s;
}

TextCardMessage TextCardMessage::fromEngine(const QString& content, const QString& id, qint64 nodeId,
                                            const QList<OptionItem>& options, const QString& text,
                                            const QString& img, bool showImg) {
    TextCardMessage card;
    card.author = MessageUser::robot();
    card.content = content;
    card.id = id;
    card.nodeId = nodeId;
    card.options = options;
    card.text = text;
    card.img = img.isEmpty() ? Config::engineCardImageUrl : img;
    card.showImg = showImg;
    return card;
}

const RecordSchema<BreathMessage>& BreathMessage::schema() {
    using D = BreathMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::tplId<D>(),
        field("info", &D::info, Required),
    };
    return s;
}

const RecordSchema<DeviceSettingMessage>& DeviceSettingMessage::schema() {
    using D = DeviceSettingMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::tplId<D>(),
        field("info", &D::info, Required),
    };
    return s;
}

const RecordSchema<DataVisualMessage>& DataVisualMessage::schema() {
    using D = DataVisualMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        field("info", &D::info, Required),
        field("content", &D::content, Required),
    };
    return s;
}

const RecordSchema<ActivitiesMessage>& ActivitiesMessage::schema() {
    using D = ActivitiesMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("multiple", &D::multiple, Required),
        field("text", &D::text, Required),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<ActivityCreateMessage>& ActivityCreateMessage::schema() {
    using D = ActivityCreateMessage;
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
        field("text", &D::text),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<RestingMessage>& RestingMessage::schema() {
    using D = RestingMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),   mf::timestamp<D>(),
        mf::id<D>(),       mf::sendObj<D>(),
        mf::type<D>(),     mf::nodeId<D>({}),
        mf::chatId<D>(),   mf::tplId<D>(),
        mf::widgetId<D>(), field("info", &D::info, Required),
    };
    return s;
}

const RecordSchema<PsyReportMessage>& PsyReportMessage::schema() {
    using D = PsyReportMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::tplId<D>(),
        field("info", &D::info, Required),
        field("marks", &D::marks, Required),
    };
    return s;
}

const RecordSchema<RedirectActionMessage>& RedirectActionMessage::schema() {
    using D = RedirectActionMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        field("page", &D::page, Required),
        field("navigateTo", &D::navigateTo, Required),
        field("navigateBack", &D::navigateBack, Required),
    };
    return s;
}

}  // namespace qd::models
