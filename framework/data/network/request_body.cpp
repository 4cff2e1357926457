#include "framework/data/network/request_body.h"

namespace qd::framework {

RequestBody RequestBody::multipartFile(QString filePath, QByteArray boundary) {
    RequestBody body;
    body.kind_ = Kind::MultipartFile;
    body.text_ = std::move(filePath);
    body.boundary_ = std::move(boundary);
    return body;
}

QString RequestBody::uploadFileName(const QString& filePath) {
    QString path = filePath;
    path.replace(u'\\', u'/');
    return path.section(u'/', -1);
}

QByteArray RequestBody::encoded() const {
    switch (kind_) {
        case Kind::Json: {
            const std::string text = json_.dump(-1, ' ', false, Json::error_handler_t::replace);
            return QByteArray(text.data(), qsizetype(text.size()));
        }
        case Kind::Text:
            return text_.toUtf8();
        case Kind::None:
        case Kind::MultipartFile:
            break;
    }
    return {};
}

}  // namespace qd::framework
