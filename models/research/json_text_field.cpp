#include "models/research/json_text_field.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"

namespace qd::models {

framework::Json parseJsonTextField(const QString& text, const char* field) {
    framework::JsonParseFailure failure;
    framework::Json parsed = framework::parseJson(QByteArrayView(text.toUtf8()), &failure);
    if (parsed.is_discarded()) {
        const QString key = QString::fromLatin1(field);
        throw framework::JsonError(key + QStringLiteral(": ") + failure.describe(), key);
    }
    return parsed;
}

}  // namespace qd::models
