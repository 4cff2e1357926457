#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace qd::tessary {

// One typed part of a chat message, beside its text. The system produces file parts only; the
// other kinds come back from stored sessions as JSON and are kept as they were.
class MessagePart {
public:
    virtual ~MessagePart() = default;
    virtual QString type() const = 0;
    // A JSON object, or none.
    virtual std::optional<framework::Json> metadata() const = 0;
    virtual framework::Json toJson() const = 0;

    // A stored part decoded by its "type": "file" gives a FilePart, any other text a JsonPart;
    // none for a value that is not an object with a text "type".
    static std::shared_ptr<const MessagePart> fromJson(const framework::Json& value);
};

using MessagePartPtr = std::shared_ptr<const MessagePart>;

// A file attached to a message.
class FilePart : public MessagePart {
public:
    QString id;
    QString messageId;
    QDateTime createdAt;
    // No file part carries one; written as null.
    std::optional<QDateTime> updatedAt;
    bool isSynthetic = false;
    // The attachment record as stored with the message.
    framework::Json metadataMap = framework::Json::object();
    QString filename;
    std::optional<QString> url;
    QString mime;
    std::optional<qint64> size;

    QString type() const override { return QStringLiteral("file"); }
    std::optional<framework::Json> metadata() const override { return metadataMap; }
    // "id", "type", "messageId", "createdAt", "updatedAt", "isSynthetic", "filename", "url", "mime",
    // "size", then "metadata" when not empty.
    framework::Json toJson() const override;
    // Tolerant: missing or mistyped keys take the defaults.
    static FilePart fromJson(const framework::Json& value);
};

// A part of any other kind, kept as its JSON object.
class JsonPart : public MessagePart {
public:
    JsonPart(QString type, framework::Json json) : type_(std::move(type)), json_(std::move(json)) {}

    QString type() const override { return type_; }
    std::optional<framework::Json> metadata() const override;
    framework::Json toJson() const override { return json_; }
    const framework::Json& json() const { return json_; }

private:
    QString type_;
    framework::Json json_;
};

}  // namespace qd::tessary
