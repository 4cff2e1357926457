#pragma once

#include "framework/core/json.h"
#include "framework/core/record.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <initializer_list>
#include <variant>

// What the record clients share: the path arguments appended to an address and the readings of a
// reply's "data" (record, list, text, JSON text). The guard of a reply read whole and the log of a
// client are reply_shapes.h's.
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

// "data" as an integer; a JsonError for any other kind.
qint64 integerData(const framework::Json& data);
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

}  // namespace qd::models::api
