#include "models/api/api_call.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/json_path.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/http_client.h"

#include <QUrl>

namespace qd::models::api {

using framework::Json;

QString joinPath(QString url, std::initializer_list<PathArg> args) {
    for (const PathArg& arg : args) {
        url.append(u'/');
        if (const auto* number = std::get_if<qint64>(&arg)) {
            url.append(QString::number(*number));
        } else {
            const QString& text = std::get<QString>(arg);
            // The URL rules fold "." and ".." into the path even when encoded: such a segment
            // would reach another endpoint.
            if (text == u"." || text == u"..") {
                throw framework::Error(QStringLiteral("\"%1\" is not a valid path argument").arg(text));
            }
            url.append(QString::fromLatin1(QUrl::toPercentEncoding(text)));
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

void recordFailure(const framework::DioClient& dio, const std::exception_ptr& failure) {
    framework::BaseAPI::recordError(dio.http() ? dio.http()->appLog() : nullptr, failure);
}

void appendAppLog(const framework::DioClient& dio, const QString& line) {
    if (dio.http() && dio.http()->appLog() != nullptr) {
        dio.http()->appLog()->appendLog(line);
    }
}

}  // namespace qd::models::api
