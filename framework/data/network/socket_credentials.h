#pragma once

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {

// Where the websocket nets read the session from: the account preferences. The preference helper
// keeps the token in the secure credential store, so the reads may suspend. Both are read afresh
// for every command.
class SocketCredentials {
public:
    virtual ~SocketCredentials() = default;

    // The stored session token; none when nothing is stored.
    virtual QCoro::Task<std::optional<QString>> authToken() = 0;
    // The stored account id; -1 when none is stored.
    virtual QCoro::Task<qint64> userId() = 0;
};

}  // namespace qd::framework
