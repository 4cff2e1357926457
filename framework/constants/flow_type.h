#pragma once

#include <QString>

namespace qd::framework {

// Kinds of conversation flows.
class FlowType {
public:
    FlowType() = delete;

    // The kind's display name; type 39 is told apart by its sub-type. "未知" for other types.
    static QString toName(int type, int subType);
};

}  // namespace qd::framework
