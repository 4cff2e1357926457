#pragma once

#include "framework/core/json.h"
#include "framework/core/record.h"
#include "framework/data/api/base_api.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

#include <initializer_list>

namespace qd::framework {
class AppLogSink;
class DioClient;
class Endpoint;
}  // namespace qd::framework

// Small readers and path helpers shared by the workbench clients (harness, assistant workspaces,
// sessions, studio, tools documents, praxis administration).
namespace qd::models::api_support {

// A record read strictly by its field list: a wrong shape is a JsonError.
template <class T>
T recordOf(const framework::Json& data) {
    return framework::fromJson<T>(data);
}

// An object as it stands; anything else (null, a list, a number, a text) an empty object.
framework::Json mapOrEmpty(const framework::Json& value);
// An object as it stands; anything else none.
std::optional<framework::Json> mapOrNull(const framework::Json& value);

// One path segment made from outside text, percent-encoded as one URI component, so that a "/",
// "?", "#" or "%" in it cannot change which path or query the request names. "." and ".." would walk
// the path (URLs fold them even when encoded): framework::Error.
QString pathSegment(const QString& text);

// The endpoint's address followed by "/" and each integer in decimal.
QString withSegments(const framework::Endpoint& endpoint, std::initializer_list<qint64> segments);

// Whether the failure is the envelope's code 200 without data: the backend has no record.
bool isWithoutData(const std::exception_ptr& failure);

// The in-application log of the client's HTTP client, for recording failures.
framework::AppLogSink* appLogOf(const framework::DioClient& dio);

// The "data" member of a reply envelope, null when absent; a JsonError when the body is not an
// object.
framework::Json dataMember(const framework::Json& body);

// Awaits `reply` and reads the whole reply body with `read`; records and rethrows any failure.
template <class T, class Read>
QCoro::Task<T> readReplyBy(std::shared_ptr<framework::DioClient> dio, QCoro::Task<framework::Json> reply,
                           Read read) {
    std::exception_ptr failure;
    try {
        const framework::Json body = co_await std::move(reply);
        co_return read(body);
    } catch (...) {
        failure = std::current_exception();
    }
    framework::BaseAPI::recordError(appLogOf(*dio), failure);
    std::rethrow_exception(failure);
}

// As BaseAPI::decoded, with a reader of "data" that may carry state (a clock, a run count).
template <class T, class Read>
QCoro::Task<T> decodedBy(std::shared_ptr<framework::DioClient> dio, QCoro::Task<framework::Json> reply,
                         Read read) {
    return readReplyBy<T>(
        std::move(dio), std::move(reply),
        [read = std::move(read)](const framework::Json& body) { return read(dataMember(body)); });
}

// As decodedBy, for the calls whose envelope may carry a null "data": that gives none (without
// recording a failure); anything else goes to `read`.
template <class T, class Read>
QCoro::Task<std::optional<T>> decodedOrNone(std::shared_ptr<framework::DioClient> dio,
                                            QCoro::Task<framework::Json> reply, Read read) {
    std::exception_ptr failure;
    try {
        const framework::Json body = co_await std::move(reply);
        const framework::Json data = dataMember(body);
        if (data.is_null()) {
            co_return std::nullopt;
        }
        co_return std::optional<T>(read(data));
    } catch (...) {
        failure = std::current_exception();
    }
    if (isWithoutData(failure)) {
        co_return std::nullopt;
    }
    framework::BaseAPI::recordError(appLogOf(*dio), failure);
    std::rethrow_exception(failure);
}

}  // namespace qd::models::api_support
