#include "framework/models/navigation/option_item.h"

namespace qd::framework {

const RecordSchema<QAnswerItem>& QAnswerItem::schema() {
    static const RecordSchema<QAnswerItem> s{
        field("text", &QAnswerItem::text, Required),
        field("score", &QAnswerItem::score, Required),
    };
    return s;
}

const RecordSchema<OptionItem>& OptionItem::schema() {
    static const RecordSchema<OptionItem> s{
        field("text", &OptionItem::text),         field("subtext", &OptionItem::subtext),
        field("type", &OptionItem::type),         field("key", &OptionItem::key),
        field("value", &OptionItem::value),       field("action", &OptionItem::action),
        field("icon", &OptionItem::icon),         field("dimId", &OptionItem::dimId),
        field("required", &OptionItem::required), field("options", &OptionItem::options),
    };
    return s;
}

QString OptionItem::displayText() const {
    if (text && !text->isEmpty()) {
        return *text;
    }
    if (subtext && !subtext->isEmpty()) {
        return *subtext;
    }
    return QStringLiteral("继续");
}

}  // namespace qd::framework
