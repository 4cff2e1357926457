#pragma once

#include <QColor>
#include <QString>

namespace qd::framework {

// Account states. Only 1 (normal) and 7 (on trial) may enter the application.
class UserStatus {
public:
    UserStatus() = delete;

    // The display name shown on account cards; "未知" for other codes.
    static QString toName(int code);
    // The tag colour: orange at 40 % opacity for states awaiting review, grey at 40 % for
    // blocked ones, grey at 10 % otherwise.
    static QColor toColor(int code);
};

}  // namespace qd::framework
