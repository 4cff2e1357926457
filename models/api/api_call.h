#pragma once

#include "framework/core/json.h"
#include "framework/core/record.h"
#include "framework/data/api/base_api.h"
#include "framework/data/network/dio_client.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <variant>

// What the backend clients share: the path arguments appended to an address, the readings of a
// reply's "data" (record, list, text, integer, JSON text) and the guard around a call whose reply
// is read as a whole body.
namespace qd::models::api {

// One path argument: integers in decimal, texts percent-encoded as one segment, so that "/", "?",
// "#" and "%" in outside text stay inside their segment. A text "." or ".." would walk the path
// (URLs fold them even when encoded): framework::Error.
using PathArg = std::variant<qint64, QString>;

// `url` followed by "/" and each argument in turn.
QString joinPath(QString url, std::initializer_list<PathArg> args);

// The send and receive time-outs of the wearable record uploads.
inline constexpr std::chrono::seconds kUploadTimeout{120};

// "data" read as a record by its field list; a JsonError when it is not an object or a key is
// missing or of the wrong kind.
template <class T>
T recordData(const framework::Json& data) {
    return framework::fromJson<T>(data);
}

// "data" read as a list: it must be an array whose elements are objects, each read by its record
// reader; one bad element fails the whole list.
void requireObjectList(const framework::Json& data);
template <class T>
QList<T> listData(const framework::Json& data) {
    requireObjectList(data);
    return framework::fromJson<QList<T>>(data);
}
template <class T, T (*read)(const framework::Json&)>
QList<T> listDataWith(const framework::Json& data) {
    requireObjectList(data);
    QList<T> list;
    list.reserve(qsizetype(data.size()));
    for (const framework::Json& element : data) {
        list.append(read(element));
    }
    return list;
}

// "data" as a text; a JsonError for any other kind.
QString textData(const framework::Json& data);
// "data" as a JSON text holding an object, decoded through the depth-capped parse: a JsonError when
// "data" is not a text, a format error (framework::Error) when the text is not a JSON object.
framework::Json jsonTextData(const framework::Json& data);
template <class T>
T jsonTextRecord(const framework::Json& data) {
    return framework::fromJson<T>(jsonTextData(data));
}
// The fixed answer of the calls that do not read their reply.
QString successData(const framework::Json& data);

// Records a failure with BaseAPI::onError's rules.
void recordFailure(const framework::DioClient& dio, const std::exception_ptr& failure);
// Appends a line to the application's log text, when the client has one.
void appendAppLog(const framework::DioClient& dio, const QString& line);

// Awaits `reply` and reads the whole reply body with `read`; any failure is recorded with
// BaseAPI::onError's rules and rethrown unchanged.
template <class T>
QCoro::Task<T> guardedBody(std::shared_ptr<framework::DioClient> dio, QCoro::Task<framework::Json> reply,
                           std::function<T(const framework::Json& body)> read) {
    std::exception_ptr failure;
    try {
        const framework::Json body = co_await std::move(reply);
        co_return read(body);
    } catch (...) {
        failure = std::current_exception();
    }
    recordFailure(*dio, failure);
    std::rethrow_exception(failure);
}


}  // namespace qd::models::api
