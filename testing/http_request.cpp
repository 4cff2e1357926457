#include "testing/http_request.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"

namespace qd::test {

namespace {

using framework::Error;

bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray unquote(QByteArray value) {
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
        value = value.mid(1, value.size() - 2);
        value.replace("\\\"", "\"");
        value.replace("\\\\", "\\");
    }
    return value;
}

// Splits on `;` outside double quotes.
QList<QByteArray> splitParameters(QByteArrayView value) {
    QList<QByteArray> items;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"' && (i == 0 || value[i - 1] != '\\')) {
            quoted = !quoted;
        }
        if (c == ';' && !quoted) {
            items.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    items.append(current.trimmed());
    return items;
}

HttpHeaderList parsePartHeaders(QByteArrayView block) {
    HttpHeaderList headers;
    for (const QByteArray& line : block.toByteArray().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        const qsizetype colon = trimmed.indexOf(':');
        if (colon <= 0) {
            throw Error(QStringLiteral("malformed multipart part header"));
        }
        headers.emplaceBack(trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed());
    }
    return headers;
}

QByteArray findHeader(const HttpHeaderList& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) {
            return value;
        }
    }
    return {};
}

}  // namespace

QByteArray headerParameter(QByteArrayView headerValue, QByteArrayView parameter) {
    const QList<QByteArray> items = splitParameters(headerValue);
    for (qsizetype i = 1; i < items.size(); ++i) {
        const qsizetype eq = items[i].indexOf('=');
        if (eq > 0 && sameName(items[i].left(eq).trimmed(), parameter)) {
            const QByteArray value = unquote(items[i].mid(eq + 1));
            return value.isNull() ? QByteArray("", 0) : value;  // present but empty is not absent
        }
    }
    return {};
}

bool HttpRequest::hasHeader(QByteArrayView name) const {
    for (const auto& header : headers) {
        if (sameName(header.first, name)) {
            return true;
        }
    }
    return false;
}

QByteArray HttpRequest::header(QByteArrayView name) const {
    return findHeader(headers, name);
}

QList<QByteArray> HttpRequest::headerValues(QByteArrayView name) const {
    QList<QByteArray> values;
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) {
            values.append(value);
        }
    }
    return values;
}

framework::Json HttpRequest::json() const {
    auto parsed = framework::parseJson(QByteArrayView(body));
    if (parsed.is_discarded()) {
        throw framework::JsonError(QStringLiteral("request body is not JSON"));
    }
    return parsed;
}

QList<MultipartPart> HttpRequest::multipartParts() const {
    const QByteArray contentType = header("Content-Type");
    if (!contentType.trimmed().toLower().startsWith("multipart/")) {
        throw Error(QStringLiteral("request is not multipart"));
    }
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty()) {
        throw Error(QStringLiteral("multipart request without boundary"));
    }
    const QByteArray delimiter = "--" + boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;

    qsizetype pos = 0;
    if (body.startsWith(delimiter)) {
        pos = delimiter.size();
    } else {
        pos = body.indexOf(nextDelimiter);  // skips a preamble
        if (pos < 0) {
            throw Error(QStringLiteral("multipart body without opening boundary"));
        }
        pos += nextDelimiter.size();
    }

    QList<MultipartPart> parts;
    while (true) {
        if (body.mid(pos, 2) == "--") {
            return parts;  // closing delimiter
        }
        const qsizetype lineEnd = body.indexOf("\r\n", pos);
        if (lineEnd < 0) {
            throw Error(QStringLiteral("multipart body ends inside a delimiter line"));
        }
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", lineEnd);
        const qsizetype partEnd = body.indexOf(nextDelimiter, lineEnd);
        if (partEnd < 0) {
            throw Error(QStringLiteral("multipart body without closing boundary"));
        }
        MultipartPart part;
        qsizetype contentStart = lineEnd + 2;
        if (body.mid(lineEnd, 4) == "\r\n\r\n") {
            contentStart = lineEnd + 4;  // a part without headers
        } else if (headersEnd >= 0 && headersEnd < partEnd) {
            part.headers =
                parsePartHeaders(QByteArrayView(body).sliced(lineEnd + 2, headersEnd - lineEnd - 2));
            contentStart = headersEnd + 4;
        } else {
            throw Error(QStringLiteral("multipart part without header end"));
        }
        part.body = body.mid(contentStart, partEnd - contentStart);
        part.contentType = findHeader(part.headers, "Content-Type");
        const QByteArray disposition = findHeader(part.headers, "Content-Disposition");
        part.name = QString::fromUtf8(headerParameter(disposition, "name"));
        const QByteArray fileName = headerParameter(disposition, "filename");
        if (!fileName.isNull()) {
            part.fileName = QString::fromUtf8(fileName);
        }
        parts.append(std::move(part));
        pos = partEnd + nextDelimiter.size();
    }
}

}  // namespace qd::test
