#include "models/item/category_item_data.h"

namespace qd::models {

using framework::field;
using framework::Required;

namespace {

// A value that is not a text shows as its JSON.
QString valueText(const framework::Json& value) {
    if (value.is_null()) {
        return {};
    }
    return value.is_string() ? framework::toQString(value.get<std::string>())
                             : framework::toQString(value.dump());
}

}  // namespace

const framework::RecordSchema<CategoryItemData>& CategoryItemData::schema() {
    using R = CategoryItemData;
    static const framework::RecordSchema<R> s{
        field("nodeId", &R::nodeId, Required), field("icon", &R::icon, Required), field("text", &R::text),
        field("key", &R::key, Required),       field("label", &R::label),         field("value", &R::value),
    };
    return s;
}

QString CategoryItemData::content() const {
    if (label && !label->isEmpty() && (value.is_null() || *label != valueText(value))) {
        return *label;
    }
    return valueText(value);
}

QString CategoryItemData::valueFirst() const {
    const QString valueAsText = valueText(value);
    const bool differsFromLabel = !label || *label != valueAsText;
    if (!value.is_null() && !valueAsText.isEmpty() && differsFromLabel) {
        return isTime(label) ? content() : valueAsText;
    }
    return label.value_or(QString());
}

bool CategoryItemData::isTime(const std::optional<QString>& text) {
    return text && text->contains(QLatin1Char(':')) && text->size() >= 5 && text->size() <= 8;
}

}  // namespace qd::models
