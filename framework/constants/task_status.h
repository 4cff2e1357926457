#pragma once

#include <QString>

namespace qd::framework {

// States of a research task.
class TaskStatus {
public:
    TaskStatus() = delete;

    // The state's name for 0..6, "未知" otherwise.
    static QString toName(int code);
};

}  // namespace qd::framework
