#include "framework/models/chat/chat_data.h"

#include "framework/models/common/map_text.h"

namespace qd::framework {

QString ChatData::toJsonText() const {
    return toQString(toJson().dump());
}

QString ChatData::toMapText() const {
    return mapText(toJson());
}

}  // namespace qd::framework
