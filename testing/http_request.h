#pragma once

#include "framework/core/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <utility>

namespace qd::test {

// Header fields in the order and spelling they were sent.
using HttpHeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One part of a multipart/form-data body.
struct MultipartPart {
    QString name;
    QString fileName;        // null for a plain field, set (possibly empty) for a file part
    QByteArray contentType;  // empty when the part names none
    HttpHeaderList headers;
    QByteArray body;

    bool isFile() const { return !fileName.isNull(); }
};

// A request as a peer received it. Header lookups ignore case.
struct HttpRequest {
    QByteArray method;
    QByteArray target;  // request target as sent, e.g. "/api/v1/files?id=3"
    QString path;       // decoded path of the target without the query (peers may rebase it)
    QUrlQuery query;
    QByteArray version;  // "HTTP/1.1"
    HttpHeaderList headers;
    QByteArray body;           // already de-chunked
    quint64 connectionId = 0;  // serial of the TCP connection within its server, from 1

    bool hasHeader(QByteArrayView name) const;
    // First value of the header, or an empty array when absent.
    QByteArray header(QByteArrayView name) const;
    QList<QByteArray> headerValues(QByteArrayView name) const;

    // The body parsed as JSON; throws framework::JsonError when it is not JSON.
    framework::Json json() const;

    // The parts of a multipart/form-data body in order; throws framework::Error when the
    // content type is not multipart or the body is malformed.
    QList<MultipartPart> multipartParts() const;
};

// Value of one parameter of a header such as `multipart/form-data; boundary="x"` (unquoted),
// or a null array when absent.
QByteArray headerParameter(QByteArrayView headerValue, QByteArrayView parameter);

}  // namespace qd::test
