#include "framework/data/network/socket_data.h"

namespace qd::framework {

SocketData::SocketData(int cmd, int type, Json json)
    : cmd_(cmd), type_(type), json_(std::make_shared<const Json>(std::move(json))) {}

SocketData::SocketData(int cmd, int type, std::shared_ptr<const Json> json)
    : cmd_(cmd), type_(type), json_(std::move(json)) {}

const Json& SocketData::json() const {
    static const Json kNull;
    return json_ ? *json_ : kNull;
}

bool SocketData::operator==(const SocketData& other) const {
    return cmd_ == other.cmd_ && type_ == other.type_ && (json_ == other.json_ || json() == other.json());
}

}  // namespace qd::framework
