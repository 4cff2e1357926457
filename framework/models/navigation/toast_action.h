#pragma once

#include "framework/core/record.h"

#include <QString>

namespace qd::framework {

// A notification the server pushes over the websocket.
struct ToastAction {
    QString title;
    QString icon;

    static const RecordSchema<ToastAction>& schema();
};

}  // namespace qd::framework
