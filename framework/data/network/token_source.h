#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {

// Where the REST client reads the session token of the current environment before every request.
// The preference helper implements it; the client holds it for the whole process.
class TokenSource {
public:
    virtual ~TokenSource() = default;

    // The stored token; none when nothing is stored. An empty token is a stored value.
    virtual QCoro::Task<std::optional<QString>> authToken() = 0;
    virtual QCoro::Task<bool> saveAuthToken(QString token) = 0;
};

}  // namespace qd::framework
