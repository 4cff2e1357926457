#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// Chat messages: one envelope (`MessageBody`) and a record per kind, told apart by an integer
// "type" code that several kinds share (the receiver picks the reader by code and socket
// command). Each record reads and writes its own subset of the envelope keys.
namespace qd::models {

// The author of a message.
struct MessageUser {
    std::optional<QString> nickName;
    qint64 id = 0;
    std::optional<QString> imageUrl;
    std::optional<qint64> sendObj;

    static const framework::RecordSchema<MessageUser>& schema();
    friend bool operator==(const MessageUser&, const MessageUser&) = default;

    // The local flow engine's author: empty name and picture, id -1, sendObj 1.
    static MessageUser robot();
};

class MessageBody;
using MessagePtr = std::shared_ptr<MessageBody>;

class MessageBody {
public:
    // Socket command under which the local engine publishes a message.
    static constexpr int kDefaultCmd = 11133;

    virtual ~MessageBody() = default;

    MessageUser author;
    std::optional<qint64> timestamp;
    QString id;
    std::optional<qint64> sendObj;
    std::optional<qint64> type;  // the record's default code unless read
    bool returnable = false;
    qint64 nodeId = -1;
    qint64 chatId = -1;
    qint64 tplId = -1;
    qint64 widgetId = -1;

    virtual framework::Json toJson() const = 0;
    virtual MessagePtr clone() const = 0;
    virtual int cmd() const { return kDefaultCmd; }

    // The chat history's factory: the nine kinds the history keeps by their exact "type" (which
    // must be a JSON integer); any other code gives an UnsupportedMessage keeping the code.
    // Throws JsonError.
    static MessagePtr fromJson(const framework::Json& json);

protected:
    MessageBody() = default;
    MessageBody(const MessageBody&) = default;
    MessageBody& operator=(const MessageBody&) = default;
};

// Records that neither read nor write a code.
inline constexpr int kNoTypeCode = -1;

// Gives a message record its default code, writer, copy and value equality (over `props()`,
// the record's equality fields, where it declares them).
template <class D, int Code>
class Message : public MessageBody {
public:
    static constexpr int kTypeCode = Code;

    Message() {
        if constexpr (Code != kNoTypeCode) {
            type = Code;
        }
    }
    framework::Json toJson() const override { return D::schema().write(static_cast<const D&>(*this)); }
    MessagePtr clone() const override { return std::make_shared<D>(static_cast<const D&>(*this)); }

    friend bool operator==(const D& a, const D& b) requires requires { a.props(); }
    { return a.props() == b.props(); }
};

// For codes no history kind has.
class UnsupportedMessage : public Message<UnsupportedMessage, 0> {
public:
    static const framework::RecordSchema<UnsupportedMessage>& schema();
};

}  // namespace qd::models
