#pragma once

#include "framework/core/json.h"

#include <QMetaType>

#include <memory>

namespace qd::framework {

// What one websocket message carries on the event bus ("onSocketMsg_<node>" and
// "onSocketMsg_<node>_<chatId>"): the command, the body type (1 for the backend's JSON text, -1 for
// messages the local flow engine makes) and the decoded body, usually an object.
//
// The body is immutable and shared, so that the events of one frame and every listener's copy of
// the argument see one value without copying bodies of many kilobytes.
class SocketData {
public:
    SocketData() = default;
    SocketData(int cmd, int type, Json json);
    SocketData(int cmd, int type, std::shared_ptr<const Json> json);

    int cmd() const { return cmd_; }
    int type() const { return type_; }
    // Null when no body was given.
    const Json& json() const;

    bool operator==(const SocketData& other) const;

private:
    int cmd_ = 0;
    int type_ = 0;
    std::shared_ptr<const Json> json_;
};

}  // namespace qd::framework

Q_DECLARE_METATYPE(qd::framework::SocketData)
