#include "models/api/reply_shapes.h"

#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/core/json_path.h"
#include "framework/data/network/crv_dio_exception.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"

#include <QUrl>

namespace qd::models::api_support {

using framework::Json;

Json mapOrEmpty(const Json& value) {
    return value.is_object() ? value : Json::object();
}

std::optional<Json> mapOrNull(const Json& value) {
    return value.is_object() ? std::optional<Json>(value) : std::nullopt;
}

QString pathSegment(const QString& text) {
    // The URL rules fold "." and ".." into the path even when encoded ("%2E" reads as "."): such a
    // segment would name another endpoint.
    if (text == u"." || text == u"..") {
        throw framework::Error(QStringLiteral("\"%1\" is not a valid path argument").arg(text));
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString withSegments(const framework::Endpoint& endpoint, std::initializer_list<qint64> segments) {
    QString url = endpoint.url();
    for (const qint64 segment : segments) {
        url += u'/' + QString::number(segment);
    }
    return url;
}

bool isWithoutData(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const framework::CrvDioException& error) {
        return error.isWithoutData();
    } catch (...) {
        return false;
    }
}

Json dataMember(const Json& body) {
    if (!body.is_object()) {
        framework::JsonPath().failType("an object", body);
    }
    const auto data = body.find("data");
    return data == body.end() ? Json() : *data;
}

framework::AppLogSink* appLogOf(const framework::DioClient& dio) {
    return dio.http() ? dio.http()->appLog() : nullptr;
}

}  // namespace qd::models::api_support
