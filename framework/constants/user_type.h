#pragma once

#include <QString>

namespace qd::framework {

// Account types. Logins from this application send type 100 (expert).
class UserType {
public:
    UserType() = delete;

    // The display name shown on account cards; "未知" for other codes.
    static QString toName(int code);
};

}  // namespace qd::framework
