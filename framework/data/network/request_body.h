#pragma once

#include "framework/core/json.h"

#include <QByteArray>
#include <QString>

namespace qd::framework {

// What a request sends: nothing, a JSON value (maps, lists and records' JSON forms), a text sent as
// it is, or one file as a multipart form. The form is built anew for every send, so a request
// that is repeated after a token refresh sends the file again.
class RequestBody {
public:
    enum class Kind { None, Json, Text, MultipartFile };

    RequestBody() = default;
    RequestBody(Json json) : kind_(Kind::Json), json_(std::move(json)) {}
    RequestBody(QString text) : kind_(Kind::Text), text_(std::move(text)) {}
    // The upload form: the file under "file", then "fileName", "path" and "Content-Type".
    static RequestBody multipartFile(QString filePath, QByteArray boundary);

    Kind kind() const { return kind_; }
    const Json& json() const { return json_; }
    const QString& text() const { return text_; }
    const QString& filePath() const { return text_; }
    const QByteArray& boundary() const { return boundary_; }

    // The name under which a file is uploaded: the last segment of its path, backslashes read as
    // slashes ("C:\\data\\a.wav" -> "a.wav").
    static QString uploadFileName(const QString& filePath);

    // The bytes of a JSON or text body (compact JSON, UTF-8); empty for the other kinds.
    QByteArray encoded() const;

private:
    Kind kind_ = Kind::None;
    Json json_;
    QString text_;
    QByteArray boundary_;
};

}  // namespace qd::framework
