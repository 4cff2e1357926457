#include "models/api/api_call.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/json_path.h"
#include "models/api/reply_shapes.h"

namespace qd::models::api {

using framework::Json;

QString joinPath(QString url, std::initializer_list<PathArg> args) {
    for (const PathArg& arg : args) {
        url.append(u'/');
        if (const auto* number = std::get_if<qint64>(&arg)) {
            url.append(QString::number(*number));
        } else {
            url.append(api_support::pathSegment(std::get<QString>(arg)));
        }
    }
    return url;
}

void requireObjectList(const Json& data) {
    const framework::JsonPath root;
    if (!data.is_array()) {
        root.failType("an array", data);
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (!data[i].is_object()) {
            framework::JsonPath(root, i).failType("an object", data[i]);
        }
    }
}

qint64 integerData(const Json& data) {
    if (!data.is_number_integer()) {
        framework::JsonPath().failType("an integer", data);
    }
    return data.get<qint64>();
}

QString textData(const Json& data) {
    if (!data.is_string()) {
        framework::JsonPath().failType("a string", data);
    }
    return framework::toQString(data.get_ref<const std::string&>());
}

Json jsonTextData(const Json& data) {
    const QByteArray text = textData(data).toUtf8();
    framework::JsonParseFailure failure;
    Json decoded = framework::parseJson(QByteArrayView(text), &failure);
    if (decoded.is_discarded()) {
        throw framework::Error(QStringLiteral("FormatException: %1").arg(failure.describe()));
    }
    if (!decoded.is_object()) {
        framework::JsonPath().failType("an object", decoded);
    }
    return decoded;
}

QString successData(const Json& /*data*/) {
    return QStringLiteral("Success");
}

}  // namespace qd::models::api
